#!/usr/bin/env python3
"""The program at a real terminal, under tmux, typed into as a person would:
each prompt must be on the screen before the keys that answer it are sent.

usage: terminal_test.py PROGRAM
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
from dialogue import MENU  # noqa: E402

SERVER = f"dictionary-terminal-test-{os.getpid()}"
MENU_LINES = [line.rstrip() for line in MENU.decode().split("\n")[2:-1]]  # from "1." to the choice prompt

# (what the screen must show last, then the keys to send); the screen is
# compared with trailing blanks removed, as tmux shows it.
STEPS = [
    (MENU_LINES, "1"),
    (["INSERT THE WORD:"], "sun"),
    (["ENTER THE MEANING OF THE WORD:"], "star"),
    (["WOULD YOU LIKE TO CONTINUE(y/n) :"], "y"),
    (["INSERT THE WORD:"], "moon"),
    (["ENTER THE MEANING OF THE WORD:"], "satellite"),
    (["WOULD YOU LIKE TO CONTINUE(y/n) :"], "n"),
    ([" ENTER  1 TO CONTINUE AND 2 TO EXIT"], "1"),
    (MENU_LINES, "2"),
    (["ENTER YOUR WORD:"], "comet"),
    (["ENTER THE MEANING OF THE WORD:"], "ice"),
    (["WORD HAS BEEN ADDED IN THE DICTIONARY", "", " ENTER  1 TO CONTINUE AND 2 TO EXIT"], "1"),
    (MENU_LINES, "4"),
    (["ENTER THE WORD YOU WANT TO DELETE:"], "moon"),
    ([" ENTER  1 TO CONTINUE AND 2 TO EXIT"], "1"),
    (MENU_LINES, "5"),
    (["comet->ice sun->star", " ENTER  1 TO CONTINUE AND 2 TO EXIT"], "2"),
]


def tmux(*words, check=True):
    return subprocess.run(["tmux", "-L", SERVER, "-f", "/dev/null", *words],
                          capture_output=True, text=True, check=check)


def screen_ends_with(lines):
    shown = tmux("capture-pane", "-p", "-t", "session").stdout.rstrip("\n").split("\n")
    shown = [line.rstrip() for line in shown]
    while shown and not shown[-1]:
        shown.pop()
    return shown[-len(lines):] == lines, shown[-len(lines) - 2:]


def main():
    program = os.path.abspath(sys.argv[1])
    env = dict(os.environ, TERM="xterm")
    subprocess.run(["tmux", "-L", SERVER, "-f", "/dev/null", "new-session", "-d", "-s", "session",
                    "-x", "100", "-y", "60", f"exec '{program}'; sleep 30"], check=True, env=env)
    try:
        for expected, keys in STEPS:
            deadline = time.monotonic() + 10
            while True:
                shown_ok, shown = screen_ends_with(expected)
                if shown_ok:
                    break
                if time.monotonic() > deadline:
                    print(f"waited for {expected!r} before typing {keys!r}; the screen ends {shown!r}")
                    return 1
                time.sleep(0.05)
            tmux("send-keys", "-t", "session", "-l", keys)
            tmux("send-keys", "-t", "session", "Enter")
        print(f"{len(STEPS)} prompts were on the screen before their answers")
        return 0
    finally:
        tmux("kill-server", check=False)


if __name__ == "__main__":
    sys.exit(main())
