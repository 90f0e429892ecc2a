#!/usr/bin/env bash
# Makes the packages as the README says, from a fresh configure of the
# package preset, and checks them: the .deb holds /usr/bin/dictionary,
# stripped, without its .comment section and hardened (bind now, fortified
# functions), its manual page and changelog gzipped with -9n, and the
# machine-readable copyright file with the licence, all owned by root;
# lintian, where it is installed, finds nothing to say at its pedantic
# level but information; its
# control fields name the package, the program's version, this machine's
# architecture, where dpkg-shlibdeps is found the shared libraries the
# program links, and libedit's package when the build has the line editor
# (the program opens libedit only to edit a line, so that tool cannot find
# it); extracted with
# dpkg -x into a scratch root, the program runs from there. The .tar.gz
# beside it holds the same files.
#   usage: package.sh SOURCE_DIR WORK_DIR VERSION [CXX_COMPILER]
set -euo pipefail
source=$1
work=$2
version=$3
compiler=${4:-c++}
rm -rf "$work"
mkdir -p "$work"
build=$work/build

cmake -S "$source" --preset package -B "$build" -DCMAKE_CXX_COMPILER="$compiler" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
(cd "$build" && cpack) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }

faults=0
fault() { echo "$*"; faults=1; }
arch=$(dpkg --print-architecture)
deb=$build/dictionary_${version}_$arch.deb
tgz=$build/dictionary-$version-Linux.tar.gz
[ -f "$deb" ] || { echo "no $deb:"; ls "$build"; exit 1; }
[ -f "$tgz" ] || fault "no $tgz"

# Contents: the two files and the folders that lead to them, nothing else.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort >"$work/contents"
cat >"$work/expected" <<'LIST'
-rw-r--r-- root/root ./usr/share/man/man1/dictionary.1.gz
-rw-r--r-- root/root ./usr/share/doc/dictionary/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/dictionary/copyright
-rwxr-xr-x root/root ./usr/bin/dictionary
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/dictionary/
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
LIST
sort -o "$work/expected" "$work/expected"
if ! diff "$work/expected" "$work/contents" >"$work/contents.diff"; then
  fault "the package's contents differ:"
  cat "$work/contents.diff"
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dictionary ] || fault "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fault "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fault "Architecture: $(field Architecture)"
[ "$(field Maintainer)" = "The dictionary authors <dictionary@example.org>" ] ||
  fault "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fault "no Description"
depends=$(field Depends)
if command -v dpkg-shlibdeps >/dev/null; then
  for library in libc6 libstdc++6; do
    case $depends in *"$library ("*) ;; *) fault "Depends has no versioned $library: $depends" ;; esac
  done
fi
if ! grep -q "Line editing left out" "$work/configure.log"; then
  case ", $depends," in
    *", libedit2,"* | *", libedit2 ("*) ;;
    *) fault "the program has the line editor; Depends does not name libedit2: $depends" ;;
  esac
fi

# Extracted into a scratch root, the program runs from there, stripped, and
# its page is the page, compressed without a name or a time stamp.
root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/dictionary
[ "$("$program" --version)" = "dictionary $version" ] || fault "--version: $("$program" --version)"
printed=$(printf '1\nsun star n\n1\n5\n2\n' | "$program")
case $printed in *"sun->star "*) ;; *) fault "the extracted program printed: $printed" ;; esac
if readelf -S --wide "$program" | grep -q '\.symtab'; then fault "/usr/bin/dictionary is not stripped"; fi
sections=$(readelf -S --wide "$program")
dynamic=$(readelf -d "$program")
symbols=$(readelf --dyn-syms --wide "$program")
if grep -q '\.comment' <<<"$sections"; then fault "/usr/bin/dictionary keeps .comment"; fi
grep -q 'FLAGS.*\bNOW\b' <<<"$dynamic" || fault "/usr/bin/dictionary is not linked with -z now"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fault "/usr/bin/dictionary calls no fortified function"
doc=$root/usr/share/doc/dictionary
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
  fault "the copyright file is not in the machine-readable format"
grep -q '^ Permission is hereby granted, free of charge' "$doc/copyright" ||
  fault "the copyright file does not hold the licence"
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^dictionary ($version) " ||
  fault "the changelog does not begin with this version: $(gzip -dc "$doc/changelog.gz" | head -1)"
gzip -dc "$root/usr/share/man/man1/dictionary.1.gz" | cmp -s - "$source/docs/dictionary.1" ||
  fault "the packed manual page is not docs/dictionary.1"
header=$(od -A n -t x1 -N 8 "$root/usr/share/man/man1/dictionary.1.gz" | tr -d ' ')
[ "$header" = 1f8b080000000000 ] || fault "the manual page's gzip header keeps a name or a time: $header"

# lintian, where it is installed, at its pedantic level: no error, no
# warning, nothing but information ("running with root privileges" aside).
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || fault "lintian failed:"
  if grep -Ev '^(I|N|P): |^running with root privileges' "$work/lintian.log" | grep -q .; then
    fault "lintian says:"
  fi
  grep -Ev '^running with root privileges' "$work/lintian.log" | grep -E '^[EWX]:' || true
fi

# The .tar.gz: the same files under one folder.
tar -tzf "$tgz" | grep -v '/$' | sort >"$work/tgz"
printf '%s\n' "dictionary-$version-Linux/bin/dictionary" \
  "dictionary-$version-Linux/share/doc/dictionary/changelog.gz" \
  "dictionary-$version-Linux/share/doc/dictionary/copyright" \
  "dictionary-$version-Linux/share/man/man1/dictionary.1.gz" >"$work/tgz.expected"
diff "$work/tgz.expected" "$work/tgz" || fault "the .tar.gz holds other files"

[ $faults = 0 ] && echo "packaged: $(basename "$deb") ($depends) and $(basename "$tgz")"
exit $faults
