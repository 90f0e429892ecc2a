#!/usr/bin/env bash
# Configures the project afresh as on a machine without GoogleTest, Python
# or libedit (nothing found through pkg-config or in the system's folders),
# then builds, runs and installs the program from it.
#   usage: build_without_test_tools.sh SOURCE_DIR WORK_DIR [CXX_COMPILER]
set -euo pipefail
source=$1
work=$2
compiler=${3:-c++}
rm -rf "$work"
mkdir -p "$work"

cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
  -DDICTIONARY_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON "-DCMAKE_IGNORE_PREFIX_PATH=/usr;/usr/local;/" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
grep -qx -- "-- Tests left out: GoogleTest and Python 3 not found" "$work/configure.log" ||
  { echo "configuring did not say that the tests are left out:"; cat "$work/configure.log"; exit 1; }
grep -qx -- "-- Line editing left out: libedit not found" "$work/configure.log" ||
  { echo "configuring did not say that line editing is left out:"; cat "$work/configure.log"; exit 1; }

cmake --build "$work/build" --target dictionary -j 2 >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

printed=$(printf '1\nsun star n\n1\n5\n2\n' | "$work/prefix/bin/dictionary")
case $printed in
  *"sun->star "*) echo "built, installed and ran without the test tools and libedit" ;;
  *) echo "the installed program printed: $printed"; exit 1 ;;
esac
