#!/usr/bin/env python3
"""The core reaches the operating system only through src/platform/, and
compiler builtins only through src/builtins.h: no other file of src/
includes a header outside the C++ standard library and the program's own,
but the line editor's table of libedit's calls, which includes libedit's
own header, and none names a builtin.

usage: core_includes.py SOURCE_FOLDER
"""
import os
import re
import sys

STANDARD = set("""algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono
cinttypes climits clocale cmath compare complex condition_variable csetjmp csignal cstdarg cstddef
cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem
forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
limits list locale map memory memory_resource mutex new numeric optional ostream queue random ratio
regex scoped_allocator set shared_mutex sstream stack stdexcept streambuf string string_view
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version""".split())
# Where the system, or a compiler's own headers, may be included.
ALLOWED = ("platform/", "builtins.h")
# The one other header each of these files may include.
LIBRARY = {"editor/libedit_calls.h": "histedit.h"}


def main(source):
    src = os.path.join(source, "src")
    faults = []
    checked = 0
    for folder, _, names in os.walk(src):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            if not name.endswith((".h", ".cpp")) or relative.startswith(ALLOWED):
                continue
            checked += 1
            with open(path, encoding="utf-8") as file:
                text = file.read()
            for header in re.findall(r'^\s*#\s*include\s*<([^>]+)>', text, re.MULTILINE):
                if header not in STANDARD and header != LIBRARY.get(relative):
                    faults.append(f"src/{relative} includes <{header}>")
            if re.search(r"\b__builtin_\w+", text):
                faults.append(f"src/{relative} names a compiler builtin")
    for fault in faults:
        print(fault)
    if faults or checked == 0:
        return 1
    print(f"{checked} files of the core include only the standard library and their own headers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
