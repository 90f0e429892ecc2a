#!/usr/bin/env bash
# Configuring finds for itself what the build machine's libedit is good for:
# - for Windows, from the MinGW-w64 compiler alone, with no toolchain file
#   and no option, the line editor is left out, and the build machine's
#   libedit.a is never read as the target's;
# - where the libedit found is a static library, its shared object name is
#   not read from it (it has none) and the system's usual name is used.
# usage: configure_elsewhere.sh SOURCE_FOLDER SCRATCH_FOLDER STATIC_LIBEDIT [MINGW_CXX]
set -euo pipefail
source=$1 scratch=$2 static_libedit=$3 mingw=${4:-}
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "$1; configure's output:" >&2; tail -20 "$2" >&2; exit 1; }

if [ -n "$mingw" ]; then
  log=$scratch/windows.log
  cmake -S "$source" -B "$scratch/windows" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER="$mingw" \
    -DDICTIONARY_TESTS=OFF -DDICTIONARY_BENCH=OFF >"$log" 2>&1 || fail "configuring for Windows failed" "$log"
  grep -q "Line editing left out" "$log" || fail "the line editor was not left out for Windows" "$log"
  echo "for Windows: configured, line editor left out"
fi

log=$scratch/static.log
cmake -S "$source" -B "$scratch/static" -DLIBEDIT_LIBRARY="$static_libedit" \
  -DDICTIONARY_TESTS=OFF -DDICTIONARY_BENCH=OFF >"$log" 2>&1 || fail "configuring with a static libedit failed" "$log"
grep -q 'DICTIONARY_LIBEDIT_FILE=\\"libedit.so.2\\"' "$scratch/static/CMakeFiles/dictionary.dir/flags.make" ||
  fail "with a static libedit, the editor does not open libedit.so.2" "$log"
echo "with a static libedit: configured, the editor opens libedit.so.2"
