#!/usr/bin/env python3
"""Cuts the input of every transcript at every byte and types each prefix into
the program. Every run must end promptly with status 0, print nothing on
standard error (where a sanitizer would report), and end with the single line
break printed at the end of input, unless a continue answer ended the run.

usage: end_of_input.py PROGRAM TRANSCRIPT_DIR
"""
import concurrent.futures
import glob
import os
import subprocess
import sys

CONTINUE = b"\n ENTER  1 TO CONTINUE AND 2 TO EXIT "


def check(program, name, typed):
    try:
        got = subprocess.run([program], input=typed, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return f"{name}, {len(typed)} bytes: did not end"
    if got.returncode != 0 or got.stderr:
        return f"{name}, {len(typed)} bytes: status {got.returncode}, {got.stderr[-500:]!r}"
    if not (got.stdout.endswith(b"\n") or got.stdout.endswith(CONTINUE)):
        return f"{name}, {len(typed)} bytes: output ends {got.stdout[-60:]!r}"
    return None


def main():
    program, folder = sys.argv[1], sys.argv[2]
    jobs = []
    for path in sorted(glob.glob(os.path.join(folder, "*.in"))):
        data = open(path, "rb").read()
        name = os.path.basename(path)
        jobs += [(name, data[:cut]) for cut in range(len(data) + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        faults = [f for f in pool.map(lambda job: check(program, *job), jobs) if f]
    for fault in faults[:20]:
        print(fault)
    print(f"{len(jobs)} prefixes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
