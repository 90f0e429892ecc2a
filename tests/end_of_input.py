#!/usr/bin/env python3
"""Cuts the input of every transcript at every byte and types each prefix into
the program. Every run must end promptly, print nothing on standard error
(where a sanitizer would report), and print exactly the bytes and exit with
exactly the status that the reference model of the dialogue gives for that
prefix.

usage: end_of_input.py PROGRAM TRANSCRIPT_DIR
"""
import concurrent.futures
import glob
import os
import subprocess
import sys

import capped

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
import dialogue  # noqa: E402


def first_difference(expected, printed):
    """The offset of the first byte where the two differ."""
    for at, (x, y) in enumerate(zip(expected, printed)):
        if x != y:
            return at
    return min(len(expected), len(printed))


def check(program, name, typed):
    expected, status = dialogue.run(typed)
    where = f"{name} cut at byte {len(typed)}"
    try:
        got = capped.run([program], input=typed, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return f"{where}: did not end"
    if got.stderr:
        return f"{where}: printed on standard error {got.stderr[-500:]!r}"
    if got.returncode != status:
        return f"{where}: status {got.returncode}, expected {status}"
    if got.stdout != expected:
        at = first_difference(expected, got.stdout)
        return (f"{where}: first difference at byte {at} of {len(expected)}: "
                f"expected {expected[at:at + 60]!r}, printed {got.stdout[at:at + 60]!r}")
    return None


def main():
    program, folder = sys.argv[1], sys.argv[2]
    jobs = []
    paths = glob.glob(os.path.join(folder, "*.in")) + glob.glob(os.path.join(folder, "*", "*.in"))
    for path in sorted(paths):
        data = open(path, "rb").read()
        name = os.path.relpath(path, folder)
        jobs += [(name, data[:cut]) for cut in range(len(data) + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        faults = [f for f in pool.map(lambda job: check(program, *job), jobs) if f]
    for fault in faults[:20]:
        print(fault)
    print(f"{len(jobs)} prefixes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
