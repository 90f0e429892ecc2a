#!/usr/bin/env python3
"""The .zip that CPack makes for Windows (the windows-package preset): in
one folder, dictionary.exe, README.txt with CR LF line ends and the licence,
if the project has one, and nothing else; the program needs no DLL but
Windows's own, and runs as unpacked, here under Wine.

usage: windows_package.py BUILD_FOLDER SOURCE_FOLDER
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import zipfile

WINE = shutil.which("wine64") or shutil.which("wine") or "/usr/lib/wine/wine64"
OBJDUMP = "x86_64-w64-mingw32-objdump"


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def main(build, source):
    build = os.path.abspath(build)  # Wine takes only an absolute prefix
    zips = glob.glob(os.path.join(build, "dictionary-*-win64.zip"))
    expect(len(zips) == 1, f"{len(zips)} .zip files in {build}")
    version = re.search(r"dictionary-(.*)-win64\.zip$", zips[0]).group(1)
    top = f"dictionary-{version}-win64/"
    wanted = {top + "dictionary.exe", top + "README.txt"}
    if os.path.exists(os.path.join(source, "LICENSE")):
        wanted.add(top + "LICENSE")
    with zipfile.ZipFile(zips[0]) as package:
        files = {name for name in package.namelist() if not name.endswith("/")}
        expect(files == wanted, f"the .zip holds {sorted(files)}, not {sorted(wanted)}")
        # Every line of the README ends in CR LF, and nowhere a bare CR or LF.
        readme = package.read(top + "README.txt")
        lines = readme.split(b"\r\n")
        expect(len(lines) > 10 and lines[-1] == b"" and not any(b"\r" in line or b"\n" in line
                                                                for line in lines),
               f"README.txt does not end every line in CR LF: {readme[:80]!r}")
        unpacked = os.path.join(build, "unpacked")
        shutil.rmtree(unpacked, ignore_errors=True)
        package.extractall(unpacked)
    program = os.path.join(unpacked, top, "dictionary.exe")

    # The C and C++ runtimes of MinGW are DLLs named lib*.dll; Windows's own
    # are not.
    headers = subprocess.run([OBJDUMP, "-p", program], capture_output=True, check=True).stdout
    dlls = re.findall(rb"DLL Name: (\S+)", headers)
    expect(dlls and not any(dll.lower().startswith(b"lib") for dll in dlls), f"imports {dlls}")

    # The prefix WINEPREFIX names, which tests/run-all shares, or one in the build folder.
    prefix = os.environ.get("WINEPREFIX") or os.path.join(build, "wine")
    environment = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    environment.pop("DISPLAY", None)
    printed = os.path.join(build, "version.txt")
    try:
        # Output to a file, not a pipe: Wine's server, which the first run
        # starts, would hold a pipe open after the program ends.
        with open(printed, "wb") as out:
            status = subprocess.run([WINE, program, "--version"], stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.DEVNULL, env=environment, timeout=120).returncode
    finally:
        subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-k"], env=environment,
                       stderr=subprocess.DEVNULL)
    with open(printed, "rb") as out:
        text = out.read()
    expect(status == 0 and text == f"dictionary {version}\n".encode(), f"--version: {status}, {text!r}")
    print(f"{os.path.basename(zips[0])}: {len(files)} files, imports {b', '.join(dlls).decode()}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
