#!/usr/bin/env python3
"""The program at a real terminal, under tmux.

prompts:  typed into as a person would: each prompt must be on the screen
          before the keys that answer it are sent.
controls: words holding escape sequences (arrow keys, a request to retitle
          the terminal) are listed at the terminal in caret notation, and the
          terminal's title stays as it was; piped, the same session prints
          the bytes as stored.

usage: terminal_test.py PROGRAM prompts|controls
"""
import os
import subprocess
import sys
import tempfile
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


def start(command):
    env = dict(os.environ, TERM="xterm")
    subprocess.run(["tmux", "-L", SERVER, "-f", "/dev/null", "new-session", "-d", "-s", "session",
                    "-x", "100", "-y", "60", command], check=True, env=env)


def wait_for(expected, deadline_seconds=10):
    """Waits until the screen ends with `expected`; False if it never does."""
    deadline = time.monotonic() + deadline_seconds
    while True:
        shown_ok, shown = screen_ends_with(expected)
        if shown_ok:
            return True
        if time.monotonic() > deadline:
            print(f"waited for {expected!r}; the screen ends {shown!r}")
            return False
        time.sleep(0.05)


def prompts(program):
    start(f"exec '{program}'; sleep 30")
    for expected, keys in STEPS:
        if not wait_for(expected):
            print(f"(before typing {keys!r})")
            return 1
        tmux("send-keys", "-t", "session", "-l", keys)
        tmux("send-keys", "-t", "session", "Enter")
    print(f"{len(STEPS)} prompts were on the screen before their answers")
    return 0


ARROWS = b"emu\x1b[D\x1b[Dx"          # what typing emu, two left arrows and x stores
RETITLE = b"\x1b]2;PWNED\x1b\\"       # asks the terminal to change its title
SESSION = b"1\n" + ARROWS + b" bird y\n" + RETITLE + b" title n\n1\n5\n2\n"


def controls(program):
    with tempfile.NamedTemporaryFile(suffix=".in") as typed:
        typed.write(SESSION)
        typed.flush()
        piped = subprocess.run([program], stdin=open(typed.name, "rb"), capture_output=True).stdout
        listing = RETITLE + b"->title " + ARROWS + b"->bird "
        if listing not in piped:
            print(f"piped, the listing is not the stored bytes: {piped[-120:]!r}")
            return 1
        start(f"'{program}' < '{typed.name}'; sleep 30")
        shown = "^[]2;PWNED^[\\->title emu^[[D^[[Dx->bird"
        if not wait_for([shown, " ENTER  1 TO CONTINUE AND 2 TO EXIT"]):
            return 1
        title = tmux("display-message", "-p", "-t", "session", "#{pane_title}").stdout.strip()
        if "PWNED" in title:
            print(f"the terminal's title was changed to {title!r}")
            return 1
    print("control bytes were shown in caret notation at the terminal and sent as stored when piped")
    return 0


def main():
    program, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    try:
        return {"prompts": prompts, "controls": controls}[scenario](program)
    finally:
        tmux("kill-server", check=False)


if __name__ == "__main__":
    sys.exit(main())
