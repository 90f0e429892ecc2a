#!/usr/bin/env python3
"""The program built for Windows, run under Wine: what Windows could change
in its standard streams. Piped input is read as bytes (the C library's text
mode would stop at Ctrl-Z), output is the same bytes as elsewhere, line
feeds alone, and failures give the same line and status. The cases are
bad_input.py's, but where Windows differs.

usage: windows_streams.py PROGRAM
"""
import sys

import bad_input

MODELLED = dict(bad_input.MODELLED)
MODELLED["Ctrl-Z in words and meanings, and after a line break"] = (
    b"1\na\x1ab \x1a y \x1a\r\n\x1a n\n1\n4\n\x1a\n1\n5\n2\n")

CHECKS = dict(bad_input.CHECKS)
# Windows has no SIGPIPE: writing to a pipe whose reader has left fails, as
# where the signal is ignored.
CHECKS["standard output a pipe whose reader has left"] = lambda program: bad_input.ends_with_failure(
    bad_input.reader_gone(program, ignore_sigpipe=False), b"write error: Broken pipe")
# A folder cannot be standard input on Windows, and Wine hands one over as a
# stream that cannot be read, so the message differs.
del CHECKS["standard input a folder"]


if __name__ == "__main__":
    sys.exit(bad_input.main(MODELLED, CHECKS))
