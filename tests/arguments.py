#!/usr/bin/env python3
"""The command line: --help and --version answered, anything else refused
with status 2, and in neither case a byte of standard input read. Without
an argument, and with only "--", which ends the options, the run goes on as
ever, reading its input.

Standard input is a file that the program shares with this script, so the
file's offset after the run shows whether the program read from it.

usage: arguments.py PROGRAM VERSION
"""
import os
import subprocess
import sys
import tempfile

import capped

SESSION = b"1\nsun star n\n1\n5\n2\n"
REFUSED = b"dictionary: unrecognized argument '%s'\nTry 'dictionary --help' for more information.\n"
HELP_FIRST_LINE = b"Usage: dictionary [-- | --help | --version]\n"


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def run_on_file(program, arguments, stdout=subprocess.PIPE):
    """Runs the program with SESSION as its standard input; returns the
    result and how many bytes of the input it read."""
    with tempfile.TemporaryFile() as session:
        session.write(SESSION)
        session.seek(0)
        got = capped.run([program, *arguments], stdin=session, stdout=stdout,
                             stderr=subprocess.PIPE, timeout=60)
        return got, os.lseek(session.fileno(), 0, os.SEEK_CUR)


def main(program, version):
    # args, what standard output must be (bytes, or a test of them),
    # standard error, status; none of these reads its input.
    cases = [
        (["--help"], lambda out: out.startswith(HELP_FIRST_LINE), b"", 0),
        (["--version"], b"dictionary %s\n" % version.encode(), b"", 0),
        (["foo"], b"", REFUSED % b"foo", 2),
        (["-x"], b"", REFUSED % b"-x", 2),
        (["--helpp"], b"", REFUSED % b"--helpp", 2),
        (["--hel"], b"", REFUSED % b"--hel", 2),
        (["-h"], b"", REFUSED % b"-h", 2),
        (["-"], b"", REFUSED % b"-", 2),
        # "--" ends the options: what follows it is refused as it is.
        (["--", "foo"], b"", REFUSED % b"foo", 2),
        (["--", "--help"], b"", REFUSED % b"--help", 2),
        (["--", "--"], b"", REFUSED % b"--", 2),
        (["---"], b"", REFUSED % b"---", 2),
        ([""], b"", REFUSED % b"", 2),
        (["--HELP"], b"", REFUSED % b"--HELP", 2),
        # The first argument decides.
        (["--version", "--help"], b"dictionary %s\n" % version.encode(), b"", 0),
        (["--help", "foo"], lambda out: out.startswith(HELP_FIRST_LINE), b"", 0),
        (["foo", "--help"], b"", REFUSED % b"foo", 2),
        # An argument cannot act on the terminal that shows the message.
        (["a\x1b]0;title\x07b"], b"", REFUSED % b"a^[]0;title^Gb", 2),
    ]
    faults = []
    for arguments, stdout, stderr, status in cases:
        got, consumed = run_on_file(program, arguments)
        fits = stdout(got.stdout) if callable(stdout) else got.stdout == stdout
        if not (fits and got.stderr == stderr and got.returncode == status and consumed == 0):
            faults.append(f"{arguments!r}: status {got.returncode}, read {consumed} bytes, "
                          f"printed {got.stdout[:200]!r}, on standard error {got.stderr!r}")

    # Without an argument, and with "--" alone, the session is read to its
    # end and prints the same: the offset check above can see a read.
    plain, consumed = run_on_file(program, [])
    if not (plain.returncode == 0 and b"sun->star " in plain.stdout and consumed == len(SESSION)):
        faults.append(f"no argument: status {plain.returncode}, read {consumed} of {len(SESSION)} bytes")
    got, consumed = run_on_file(program, ["--"])
    if (got.returncode, got.stdout, got.stderr, consumed) != (0, plain.stdout, b"", len(SESSION)):
        faults.append(f"'--': status {got.returncode}, read {consumed} of {len(SESSION)} bytes, "
                      f"printed {got.stdout[-80:]!r}, on standard error {got.stderr!r}")

    # With standard input closed, the answers are the same.
    for arguments, status in [(["--version"], 0), (["foo"], 2)]:
        got = capped.run([program, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=60, preexec_fn=lambda: os.close(0))
        if got.returncode != status:
            faults.append(f"{arguments!r} with standard input closed: status {got.returncode}")

    # Output that cannot be written is a failure, as it is for the menu.
    with open("/dev/full", "wb") as full:
        for arguments in (["--help"], ["--version"]):
            got, consumed = run_on_file(program, arguments, stdout=full)
            if (got.returncode, got.stderr, consumed) != (
                    1, b"dictionary: write error: No space left on device\n", 0):
                faults.append(f"{arguments!r} to a full disk: status {got.returncode}, "
                              f"{got.stderr!r}, read {consumed} bytes")

    # The help's example session runs as it is printed.
    help_text = capped.run([program, "--help"], capture_output=True, timeout=60).stdout
    examples = [line.strip() for line in help_text.decode().splitlines()
                if line.strip().endswith("| dictionary")]
    if len(examples) != 1:
        faults.append(f"the help shows {len(examples)} piped examples")
        examples = ["false"]
    path = os.path.dirname(os.path.abspath(program)) + os.pathsep + os.environ.get("PATH", "")
    got = capped.run(["sh", "-c", examples[0]], capture_output=True, timeout=60,
                         env=dict(os.environ, PATH=path))
    if got.returncode != 0 or b"sun->star " not in got.stdout:
        faults.append(f"the help's example {examples[0]!r}: status {got.returncode}")
    for words in (b"standard input", b"standard output", b"man dictionary"):
        if words not in help_text.replace(b"\n", b" "):
            faults.append(f"the help does not say {words!r}")

    for fault in faults:
        print(fault)
    expect(not faults, f"{len(faults)} faults")
    print(f"{len(cases)} command lines answered without reading the input")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
