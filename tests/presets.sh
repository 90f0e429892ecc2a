#!/usr/bin/env bash
# The build a user starts from the README shows compiler warnings without
# stopping at them, since a newer compiler may warn about something new; the
# developer presets, which tests/run-all uses, stop at them. Every build
# preset runs the compilers in parallel.
#   usage: presets.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# How the preset named $1 sets warnings as errors, configured on its own.
warnings_as_errors() {
  cmake -S "$source" --preset "$1" -B "$work/$1" -DDICTIONARY_TESTS=OFF -DDICTIONARY_BENCH=OFF \
    >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }
  sed -n 's/^CMAKE_COMPILE_WARNING_AS_ERROR:[A-Z]*=//p' "$work/$1/CMakeCache.txt"
}

faults=0
user_line=$(sed -n '/^```sh$/{n;p;q}' "$source/README.md")
case $user_line in
  "cmake --preset release "*) ;;
  *) echo "the README's first line does not configure the release preset: $user_line"; faults=1 ;;
esac
case $(warnings_as_errors release) in
  ON) echo "the release preset makes warnings errors"; faults=1 ;;
esac
for preset in dev sanitize; do
  [ "$(warnings_as_errors "$preset")" = ON ] || { echo "the $preset preset lets warnings pass"; faults=1; }
done
grep -q -- "--workflow --preset dev" "$source/tests/run-all" ||
  { echo "tests/run-all does not use the dev preset"; faults=1; }
# Every build preset runs the compilers in parallel.
serial=$(python3 -c 'import json, sys
print(" ".join(b["name"] for b in json.load(open(sys.argv[1]))["buildPresets"] if not b.get("jobs", 0) > 1))' \
  "$source/CMakePresets.json")
[ -z "$serial" ] || { echo "build presets that run one compiler at a time: $serial"; faults=1; }
[ $faults = 0 ] && echo "users see warnings; developers stop at them; every build preset runs compilers in parallel"
exit $faults
