#!/usr/bin/env bash
# The program as `cmake --install` leaves it in a prefix: it answers --help,
# --version and a wrong argument from there, `man` finds its page once the
# prefix's bin/ is on PATH, and the install manifest removes what was put.
#   usage: installed.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

faults=0
fault() { echo "$*"; faults=1; }
program=$prefix/bin/dictionary
page=$prefix/share/man/man1/dictionary.1
[ -x "$program" ] || fault "no $program"
[ -f "$page" ] || fault "no $page"

first=$("$program" --help | head -1)
[ "$first" = "Usage: dictionary [-- | --help | --version]" ] || fault "--help begins: $first"
[ "$("$program" --version)" = "dictionary $version" ] || fault "--version: $("$program" --version)"
# Standard input is a file shared with `cat`, which then gets all of it
# only if the refused program read none.
printf '1\nsun star n\n2\n' >"$work/session"
status=0
{ "$program" foo >"$work/foo.out" 2>"$work/foo.err" || status=$?; cat >"$work/left"; } <"$work/session"
[ "$status" = 2 ] || fault "dictionary foo: status $status"
cmp -s "$work/session" "$work/left" || fault "dictionary foo read its input"
[ ! -s "$work/foo.out" ] || fault "dictionary foo printed: $(cat "$work/foo.out")"
grep -qx "dictionary: unrecognized argument 'foo'" "$work/foo.err" ||
  fault "dictionary foo said: $(cat "$work/foo.err")"

# The page, formatted by man as a reader gets it; and found by name through
# PATH, as man-db looks for PREFIX/share/man beside each PREFIX/bin.
MANWIDTH=80 man -l "$page" >"$work/page.txt" 2>"$work/page.err" || fault "man -l failed: $(cat "$work/page.err")"
grep -q "dictionary - a console dictionary of words and their meanings" "$work/page.txt" ||
  fault "man -l did not show the page's NAME"
found=$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w dictionary 2>&1) || true
[ "$found" = "$page" ] || fault "man -w dictionary, with $prefix/bin on PATH: $found"

# Removing what was installed, as the README says.
xargs rm <"$build/install_manifest.txt"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fault "left after removal: $left"

[ $faults = 0 ] && echo "installed, answered, its page read, and removed"
exit $faults
