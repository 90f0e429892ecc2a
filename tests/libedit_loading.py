#!/usr/bin/env python3
"""libedit is loaded only where a line is about to be edited at a terminal.

A session read from a file or a pipe, a terminal with TERM=dumb (the key
reader) and a terminal whose output goes to a file never load it: the run
pays nothing for a line editor it does not start. At a terminal where the
editor starts (TERM=xterm, a UTF-8 locale), a program built with it loads
it, which shows that the check sees the library when it is there. The
dynamic linker lists the files it loads (LD_DEBUG=files) into a file of
its own, so the program's output is left alone.

usage: libedit_loading.py PROGRAM HAS_EDITOR (1 or 0)
"""
import glob
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

import capped

SESSION = b"1\nsun star n\n1\n5\n2\n"
CHOICE = b"Enter your Choice :"
END_OF_INPUT = b"\x04"  # Ctrl-D on an empty line, to the editor and to the key reader alike


def traced(work, name, env=None):
    """The environment that has the dynamic linker list the files it loads
    into WORK/NAME.PID, with `env` added."""
    return dict(os.environ, LD_DEBUG="files", LD_DEBUG_OUTPUT=os.path.join(work, name),
                **(env or {}))


def loaded(work, name):
    """The lines of the dynamic linker's list for the run `name` that say a file was loaded."""
    lists = glob.glob(os.path.join(work, name + ".*"))
    if len(lists) != 1:
        raise AssertionError(f"{name}: {len(lists)} lists of loaded files, not 1")
    with open(lists[0], errors="replace") as listed:
        return [line for line in listed if "file=" in line]


def at_terminal(program, env, stdout_file=None):
    """Runs the program with standard input (and standard output, unless
    `stdout_file` is given) on a new pseudo-terminal; once it asks for a
    choice, or after a second when its output goes to the file, ends its
    input with Ctrl-D. Returns its exit status."""
    master, slave = pty.openpty()
    output = open(stdout_file, "wb") if stdout_file else slave
    try:
        child = subprocess.Popen([program], stdin=slave, stdout=output, stderr=slave, env=env,
                                 start_new_session=True)
    finally:
        os.close(slave)
        if stdout_file:
            output.close()
    shown = b""
    sent = False
    started = time.monotonic()
    try:
        while child.poll() is None:
            if time.monotonic() - started > 30:
                child.kill()
                raise AssertionError(f"the program did not end; it showed {shown[-200:]!r}")
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                try:
                    shown += os.read(master, 4096)
                except OSError:
                    pass
                if len(shown) > capped.CAP:
                    child.kill()
                    raise capped.Runaway(f"the program showed more than {capped.CAP} bytes")
            if not sent and (CHOICE in shown or (stdout_file and time.monotonic() - started > 1)):
                os.write(master, END_OF_INPUT)
                sent = True
        return child.wait()
    finally:
        os.close(master)


def main(program, has_editor):
    work = tempfile.mkdtemp(prefix="dictionary-loading-")
    try:
        return checked(program, has_editor, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def checked(program, has_editor, work):
    faults = []

    def check(name, status, expect_libedit):
        if status != 0:
            faults.append(f"{name}: exit status {status}")
            return
        libedit = [line.strip() for line in loaded(work, name) if "libedit" in line]
        if expect_libedit and not libedit:
            faults.append(f"{name}: libedit was not loaded")
        if not expect_libedit and libedit:
            faults.append(f"{name}: libedit was loaded: {libedit[0]}")

    with tempfile.TemporaryFile() as session:
        session.write(SESSION)
        session.seek(0)
        ran = capped.run([program], stdin=session, stdout=subprocess.DEVNULL,
                             env=traced(work, "file"), timeout=60)
    check("file", ran.returncode, False)
    ran = capped.run([program], input=SESSION, stdout=subprocess.PIPE,
                         env=traced(work, "pipe"), timeout=60)
    check("pipe", ran.returncode, False)

    utf8 = {"LC_ALL": "C.UTF-8"}
    check("dumb", at_terminal(program, traced(work, "dumb", dict(utf8, TERM="dumb"))), False)
    check("output_to_file",
          at_terminal(program, traced(work, "output_to_file", dict(utf8, TERM="xterm")),
                      os.path.join(work, "output")), False)
    check("editor", at_terminal(program, traced(work, "editor", dict(utf8, TERM="xterm"))),
          has_editor)

    for fault in faults:
        print(fault)
    if not faults:
        print("libedit loaded only where the editor starts, at a terminal"
              if has_editor else "libedit never loaded")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2] == "1"))
