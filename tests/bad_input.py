#!/usr/bin/env python3
"""Awkward input on standard input and awkward standard output, each with
what it must get. Small cases are checked byte for byte against the
reference model of the dialogue; large ones against output built here.

usage: bad_input.py PROGRAM
"""
import os
import random
import signal
import subprocess
import sys
import threading
import time

import capped

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
import dialogue  # noqa: E402
from dialogue import MENU, CONTINUE  # noqa: E402

CREATE_PAIR = (b"INSERT THE WORD: \nENTER THE MEANING OF THE WORD: \n"
               b"WOULD YOU LIKE TO CONTINUE(y/n) :")
LIST_ALL = b"\n1\n5\n1\n6\n1\n7\n1\n8\n1\n9\n2\n"

# Sessions whose printed bytes the model gives.
MODELLED = {
    "one-byte words and meanings": b"1\na b y c d Y e f n" + LIST_ALL,
    "NUL bytes in words and meanings": b"1\nn\x00ul z\x00 y \x00 \x00\x00 y n\x00 x n" + LIST_ALL,
    "bytes above 127 and invalid UTF-8": b"1\n\xc3\xa9t\xc3\xa9 summer y \xff\xfe bad y \x80 lone y caf\xe9 latin1 n"
                                         + b"\n1\n4\n\xff\xfe\n1\n3\n\x80 new" + LIST_ALL,
    "Windows line ends": b"1\r\nm\r\nM\r\ny\r\nc\r\nC\r\nn\r\n1\r\n3\r\nc\r\nCC\r\n1\r\n4\r\nm\r\n1\r\n5\r\n2\r\n",
    "runs of blanks, tabs and line breaks": b"  \t\n\n1 \t \n m\t\t\tM \n\n\n y \v\f c  C  n" + b"   \n\t1\n  5 \n\n1 2",
    "choice +5": b"1 m M n 1 +5 2",
    "choice 007": b"1 m M n 1 007 2",
    "choice -0": b"-0 1 5 2",
    "choice 5abc": b"1 m M n 1 5abc",
    "choice 99999999999": b"99999999999 1 2 w m 1 5 2",
    "choice --1": b"--1 1 5 2",
    "choice -2147483648 and 2147483648": b"-2147483648 1 2147483648 1 2",
    "a lone sign as the last thing typed": b"1 m M n 1 -",
    "a continue answer that is a NUL byte": b"0 \x00 1",
    "an empty input": b"",
    "only whitespace": b" \n\t\r\n ",
    "a UTF-8 byte-order mark at the start": b"\xef\xbb\xbf1\nm M n\n1\n5\n2\n",
    "a byte-order mark only: the input is empty": b"\xef\xbb\xbf",
    "two byte-order marks: the second is a token": b"\xef\xbb\xbf\xef\xbb\xbf1 1 5 2",
    "the start of a mark: not skipped": b"\xef\xbb1 1 5 2",
    "a byte-order mark after the start is part of a token": b"1 \xef\xbb\xbfw m n 1 5 1 4 w 1 4 \xef\xbb\xbfw 1 5 2",
}


def run(program, typed, **options):
    return capped.run([program], input=typed, capture_output=True, timeout=300, **options)


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def modelled(program, typed):
    expected, status = dialogue.run(typed)
    got = run(program, typed)
    expect(got.returncode == status, f"status {got.returncode}")
    expect(got.stdout == expected, f"printed {got.stdout[-200:]!r}, expected {expected[-200:]!r}")


def huge_word_and_meaning(program):
    word = b"W" * (10 << 20)
    # random bytes, folded onto sixteen that are not whitespace
    meaning = random.Random(1).randbytes(10 << 20).translate(bytes(b"abcdefgh\x80\xff\x00ABCDE"[n % 16] for n in range(256)))
    got = run(program, b"1\n" + word + b" " + meaning + b"\nn\n1\n5\n2\n")
    expect(got.returncode == 0, f"status {got.returncode}")
    expect(got.stdout == MENU + CREATE_PAIR + CONTINUE + MENU + word + b"->" + meaning + b" " + CONTINUE,
           "listing of the 10 MB pair differs")


def million_pairs(program):
    count = 1000000
    words = [b"w%07d" % n for n in range(count)]
    random.Random(2).shuffle(words)
    typed = b"1\n" + b"".join(w + b" m" + w[1:] + b" y\n" for w in words[:-1]) + words[-1] + b" m" + words[-1][1:] + b" n\n1\n5\n2\n"
    listing = b"".join(w + b"->m" + w[1:] + b" " for w in sorted(words))
    expected = MENU + CREATE_PAIR * count + CONTINUE + MENU + listing + CONTINUE
    got = run(program, typed, cap=2 * len(expected))
    expect(got.returncode == 0, f"status {got.returncode}")
    expect(got.stdout == expected, "the session of a million pairs printed something else")


def endless_input_into(program, redirect, ignore_sigpipe=False, pass_fds=()):
    """Types choices forever into the program, its standard output redirected
    by the shell words `redirect`; the program must notice and end. Returns
    its status (negative for a signal, as subprocess gives it) and what it
    printed on standard error."""
    ignore = "trap '' PIPE; " if ignore_sigpipe else ""
    child = subprocess.Popen(["sh", "-c", f'{ignore}exec "$0" {redirect}', program],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             pass_fds=pass_fds)

    def type_forever():
        try:
            while True:
                child.stdin.write(b"0\n1\n" * 4096)
        except (BrokenPipeError, ValueError, OSError):
            pass

    threading.Thread(target=type_forever, daemon=True).start()
    try:
        status = child.wait(timeout=60)
    except subprocess.TimeoutExpired:
        child.kill()
        raise AssertionError("did not end")
    return status, child.stderr.read()


def ends_with_failure(got, message):
    status, stderr = got
    expect(status == 1, f"status {status}, expected 1; {stderr[-300:]!r}")
    expect(stderr == b"dictionary: " + message + b"\n", f"standard error {stderr[-300:]!r}")


def output_closed(program):
    ends_with_failure(endless_input_into(program, ">&-"), b"write error: Bad file descriptor")


def output_full(program):
    if not os.path.exists("/dev/full"):
        return
    ends_with_failure(endless_input_into(program, ">/dev/full"), b"write error: No space left on device")


def reader_gone(program, ignore_sigpipe):
    """Standard output is a pipe whose reader has left (a reader that reads
    nothing and exits)."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        return endless_input_into(program, f">&{write_end}", ignore_sigpipe, (write_end,))
    finally:
        os.close(write_end)


def reader_gone_signal(program):
    # The signal this raises, at its default, ends the program as it ends
    # every filter.
    status, stderr = reader_gone(program, ignore_sigpipe=False)
    expect(status == -signal.SIGPIPE, f"status {status}, expected the signal SIGPIPE; {stderr[-300:]!r}")


def reader_gone_signal_ignored(program):
    ends_with_failure(reader_gone(program, ignore_sigpipe=True), b"write error: Broken pipe")


def reader_leaves_during_drawing(program):
    """With SIGPIPE ignored, a reader that takes the first megabyte of a huge
    drawing and leaves: the drawing stops at once and the run ends."""
    count = 20000  # the drawing of this sorted chain is about 1.4 GB
    typed = b"1\n" + b"".join(b"w%06d m y\n" % n for n in range(count - 1)) + b"last m n\n1\n9\n2\n"
    child = subprocess.Popen(["sh", "-c", "trap '' PIPE; exec \"$0\"", program],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    threading.Thread(target=lambda: (child.stdin.write(typed), child.stdin.close()), daemon=True).start()
    taken = 0
    while taken < 1 << 20:
        block = child.stdout.read1(1 << 16)
        expect(block, "the output ended before the first megabyte")
        taken += len(block)
    child.stdout.close()
    try:
        status = child.wait(timeout=120)
    except subprocess.TimeoutExpired:
        child.kill()
        raise AssertionError("did not end after its reader left")
    ends_with_failure((status, child.stderr.read()), b"write error: Broken pipe")


def unreadable_input(program, redirect, message):
    """Standard input that cannot be read ends the run like the end of input,
    with status 1 and a message for the failure."""
    got = capped.run(["sh", "-c", f'exec "$0" {redirect}', program], capture_output=True, timeout=60)
    ends_with_failure((got.returncode, got.stderr), message)
    expect(got.stdout == MENU + b"\n", f"printed {got.stdout!r}")


def descriptors_that_do_not_block(program):
    """Standard input and output are pipes that do not block, as a launcher
    may leave them: input comes late and output is taken slowly, so reads
    and writes find them not ready; the program waits, and the session is
    as any other."""
    words = [b"w%05d" % n for n in range(3000)]
    random.Random(3).shuffle(words)
    typed = b"1\n" + b"".join(w + b" m y\n" for w in words) + b"last m n\n1\n9\n2\n"
    expected, status = dialogue.run(typed)
    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    os.set_blocking(in_read, False)
    os.set_blocking(out_write, False)
    child = subprocess.Popen([program], stdin=in_read, stdout=out_write, stderr=subprocess.PIPE)
    os.close(in_read)
    os.close(out_write)

    def type_late():
        time.sleep(0.2)
        try:
            with open(in_write, "wb") as pipe:
                pipe.write(typed)
        except BrokenPipeError:
            pass  # the program ended early: the check below says so

    threading.Thread(target=type_late, daemon=True).start()
    printed = bytearray()
    with open(out_read, "rb") as pipe:
        time.sleep(0.5)
        for block in iter(lambda: pipe.read(1 << 14), b""):
            printed += block
            if len(printed) > 2 * len(expected):
                child.kill()
                child.wait()
                raise capped.Runaway(f"printed more than {2 * len(expected)} bytes: a runaway")
            time.sleep(0.001)
    got = child.wait(timeout=300), child.stderr.read()
    expect(got == (status, b""), f"status and standard error {got[0]}, {got[1][-300:]!r}")
    expect(bytes(printed) == expected, f"printed {bytes(printed[-200:])!r}")


CHECKS = {
    "a 10 MB word with a 10 MB meaning": huge_word_and_meaning,
    "a session of 1,000,000 pairs": million_pairs,
    "standard output closed": output_closed,
    "standard output full": output_full,
    "standard output a pipe whose reader has left": reader_gone_signal,
    "the same, with SIGPIPE ignored": reader_gone_signal_ignored,
    "a reader that leaves during a huge drawing, SIGPIPE ignored": reader_leaves_during_drawing,
    "standard input and output that do not block": descriptors_that_do_not_block,
    "standard input closed": lambda program: unreadable_input(program, "<&-", b"read error: Bad file descriptor"),
    "standard input a folder": lambda program: unreadable_input(program, "</", b"read error: Is a directory"),
}


def main(modelled_cases=None, checks=None):
    """Runs every case, the modelled sessions and the checks (this file's
    own unless given), against the program named on the command line."""
    program = os.path.abspath(sys.argv[1])
    faults = 0
    cases = [(name, lambda t=typed: modelled(program, t))
             for name, typed in (MODELLED if modelled_cases is None else modelled_cases).items()]
    cases += [(name, lambda c=check: c(program))
              for name, check in (CHECKS if checks is None else checks).items()]
    for name, case in cases:
        started = time.monotonic()
        try:
            case()
            print(f"ok    {name} ({time.monotonic() - started:.1f} s)")
        except (AssertionError, subprocess.TimeoutExpired) as fault:
            faults += 1
            print(f"FAULT {name}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
