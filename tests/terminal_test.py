#!/usr/bin/env python3
"""The program at a real terminal, under tmux.

prompts:    typed into as a person would, with the line editor on (a UTF-8
            locale, no locale set) and off (TERM=dumb): each prompt must be on
            the screen before the keys that answer it are sent.
controls:   stored bytes that could act on the terminal (escape sequences, C1
            controls, bytes that are not UTF-8) are shown by the display rule
            of the terminal's character set (UTF-8, the C locale counting as
            UTF-8, and ISO-8859-1); piped, they are printed as stored.
keys:       a table of keys typed, the line shown and the word stored
            (Ctrl-V before a key that is dropped among them, and keys that
            send escape sequences during Ctrl-R's search).
tab:        Tab where nothing is completed does nothing, at the menu and at
            choice 2's word, while a tab piped is a blank between two tokens.
history:    Up and Down step through the lines typed in this run.
completion: Tab at the two prompts that ask for a stored word; the list in
            columns, and the question before more than 100.
endings:    Ctrl-D on an empty line, Ctrl-C, other signals that end a program
            and the answer 2 end the run with the terminal's modes as they
            were before it.
suspend:    after Ctrl-Z and fg, after Ctrl-L and after a resize, the prompt
            and the line typed so far are shown again.
redraws:    ... and so is a prompt that ends in a line break (the menu's), at
            Ctrl-L, fg and after the list of completions, and a prompt that
            the output buffer's hand-over cut in two is shown whole.
resize_redraw: a resize to fewer columns than the prompt and the line take,
            and back, leaves one copy of them on the screen.
paste:      5,000 lines pasted at once, one of them 10,000 bytes long and
            one with C1 controls and bytes that are not UTF-8, are all stored whole.
out_of_memory: memory running out as Tab completes a word ends the run as
            memory running out does elsewhere, with the modes put back.
resize:     a resize while the program waits to write a long list of
            completions to a terminal that is not reading loses none of it.
editor_off: with TERM=dumb, unset or unknown, under ISO-8859-1, and with
            output to a file, keys are stored as bytes as they always were,
            and nothing is written on standard error but, with output to a
            file, that the terminal's line buffer cut a line.
libedit_unusable: a program whose libedit cannot be opened, or lacks a
            function the editor calls, reads the usual terminal with the key
            reader, as where the editor is off.
no_locale:  with no locale set, LC_ALL=C or LC_ALL=POSIX, the editor is on
            and UTF-8 typed is kept and shown.
long_line:  where the editor is off at a terminal, a pasted word of 20,000
            bytes is stored whole, and Backspace, Ctrl-U, Ctrl-W, Ctrl-D and
            Enter work, with the terminal's modes as before.
reader_endings: with the editor off, Ctrl-C, SIGTERM, Ctrl-Z and fg leave
            the terminal's modes as they were; after fg the prompt (the
            menu's, which ends in a line break, too) and the line are shown
            again.

usage: terminal_test.py PROGRAM SCENARIO
"""
import os
import pty
import resource
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import capped

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
from dialogue import MENU  # noqa: E402

SERVER = ""  # the socket of the tmux server of the terminal started last
SHELL = 0  # the process id of what that terminal started
STARTED = 0  # how many have been started
MENU_LINES = [line.rstrip() for line in MENU.decode().split("\n")[2:-1]]  # from "1." to the choice prompt
CONTINUE = " ENTER  1 TO CONTINUE AND 2 TO EXIT"
UTF8 = "C.UTF-8"  # a UTF-8 locale that every glibc system has
WORK = tempfile.mkdtemp(prefix="dictionary-terminal-")


def tmux(*words, check=True):
    if not SERVER:
        return None
    return capped.run(["tmux", "-S", SERVER, "-f", "/dev/null", *words],
                          capture_output=True, text=True, check=check)


def screen():
    """The lines on the screen, lines wrapped at its width joined, trailing
    blanks and empty lines at the end removed."""
    shown = tmux("capture-pane", "-p", "-J", "-t", "session").stdout.rstrip("\n").split("\n")
    shown = [line.rstrip() for line in shown]
    while shown and not shown[-1]:
        shown.pop()
    return shown


def start(command, width=100):
    """Starts `command` in a new terminal, on a tmux server of its own whose
    socket is in the test's folder, which goes with it at the end (tmux
    leaves the socket file behind after kill-server)."""
    global SERVER, SHELL, STARTED
    tmux("kill-server", check=False)
    STARTED += 1
    SERVER = os.path.join(WORK, f"tmux-{STARTED}")
    env = dict(os.environ, TERM="xterm")
    subprocess.run(["tmux", "-S", SERVER, "-f", "/dev/null", "-u", "new-session", "-d",
                    "-s", "session", "-x", str(width), "-y", "60", command], check=True, env=env)
    SHELL = int(tmux("display-message", "-p", "-t", "session", "#{pane_pid}").stdout)


def forget_modes():
    """Removes the terminal's modes saved by the run before."""
    for name in ("before", "after"):
        if os.path.exists(f"{WORK}/{name}"):
            os.remove(f"{WORK}/{name}")


def run(program, locale=UTF8, prefix="", suffix="", width=100):
    """Starts the program at the terminal under `locale` (None: no locale
    set), with the terminal's modes saved before and after it and its exit
    status shown as status=N. The shell that runs it survives Ctrl-C (a trap
    of its own, which the program does not inherit)."""
    forget_modes()
    setting = "-u LC_ALL -u LC_CTYPE -u LANG" if locale is None else f"LC_ALL={locale}"
    # Files it writes are held to 64 MiB: a program that writes without end
    # is stopped there.
    script = (f"trap ':' INT; ulimit -f 65536; stty -g > {WORK}/before; "
              f"{prefix} env {setting} {shlex.quote(program)} {suffix}; "
              f"echo status=$?; stty -g > {WORK}/after; sleep 60")
    start(f"bash --norc --noprofile -c {shlex.quote(script)}", width)


def keys(*names):
    """Sends keys by their tmux names (Enter, Left, C-u, ...)."""
    tmux("send-keys", "-t", "session", *names)


def text(typed):
    tmux("send-keys", "-t", "session", "-l", typed)


def line(typed):
    text(typed)
    keys("Enter")


def wait_until(condition, deadline_seconds=10):
    """Waits until `condition()` holds; False if it never does. Meanwhile
    what runs in the terminal is held to capped.MEMORY_KIB."""
    deadline = time.monotonic() + deadline_seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        if SHELL:
            held_in_memory(SHELL, "what runs in the terminal")
        time.sleep(0.02)
    return True


def held_in_memory(pid, what):
    """Fails when the process `pid` and its children hold more than capped.MEMORY_KIB."""
    try:
        capped.check_memory(pid, what)
    except capped.Runaway as runaway:
        print(runaway)
        raise Failed()


def wait_for(expected, deadline_seconds=10):
    """Waits until the screen ends with the lines `expected`; False if it never does."""
    if wait_until(lambda: screen()[-len(expected):] == expected, deadline_seconds):
        return True
    ends = [shown_line[:200] for shown_line in screen()[-len(expected) - 2:]]
    print(f"waited for {[wanted[:200] for wanted in expected]!r}; the screen ends {ends!r}")
    return False


class Failed(Exception):
    pass


def expect(expected, deadline_seconds=10):
    if not wait_for(expected, deadline_seconds):
        raise Failed()


def suspend_then_resume(shown):
    """Ctrl-Z at the program, which the interactive shell reports stopped,
    then fg: the program is back, its screen ending in the lines `shown`."""
    keys("C-z")
    expect(["$"])
    if not any("Stopped" in line_shown for line_shown in screen()):
        print(f"the program did not stop: {screen()[-3:]!r}")
        raise Failed()
    line("fg")
    expect(shown)


def latin1():
    """A locale whose character set is ISO-8859-1, made for the test with
    glibc's localedef: (the prefix that lets the program find it, its name),
    or None where it cannot be made."""
    folder = os.path.join(WORK, "locales")
    if not os.path.isdir(os.path.join(folder, "latin1")):
        os.makedirs(folder, exist_ok=True)
        try:
            capped.run(["localedef", "-i", "POSIX", "-f", "ISO-8859-1",
                            os.path.join(folder, "latin1")], capture_output=True)
        except FileNotFoundError:
            pass
    found = capped.run(["locale", "charmap"], capture_output=True, text=True,
                           env=dict(os.environ, LOCPATH=folder, LC_ALL="latin1"))
    if found.stdout.strip() != "ISO-8859-1":
        print("(no ISO-8859-1 locale could be made: its cases are left out)")
        return None
    return f"LOCPATH={shlex.quote(folder)}", "latin1"


def no_errors(name="errors"):
    """Fails unless the file `name`, where standard error went, is empty."""
    with open(os.path.join(WORK, name), "rb") as errors:
        written = errors.read()
    if written:
        print(f"standard error holds {written[:300]!r}")
        raise Failed()


def saved_modes(name):
    """The terminal's modes saved in the file `name`, once the shell has written them."""
    deadline = time.monotonic() + 10
    while True:
        try:
            with open(f"{WORK}/{name}") as saved:
                modes = saved.read()
            if modes.endswith("\n") or time.monotonic() > deadline:
                return modes
        except FileNotFoundError:
            if time.monotonic() > deadline:
                return ""
        time.sleep(0.02)


def modes_unchanged():
    saved, restored = saved_modes("before"), saved_modes("after")
    if saved != restored:
        print(f"stty -g before: {saved.strip()}\nstty -g after:  {restored.strip()}")
        raise Failed()


def create(pairs, type_word=line):
    """Builds a dictionary with choice 1 from (word, meaning) pairs typed one
    token per line, each word by type_word(word), which ends it with Enter,
    and goes on to the menu."""
    expect(MENU_LINES)
    line("1")
    for index, (word, meaning) in enumerate(pairs):
        expect(["INSERT THE WORD:"])
        type_word(word)
        expect(["ENTER THE MEANING OF THE WORD:"])
        line(meaning)
        expect(["WOULD YOU LIKE TO CONTINUE(y/n) :"])
        line("y" if index + 1 < len(pairs) else "n")
    expect([CONTINUE])
    line("1")


def listing():
    """Chooses the in-order listing and returns its line from the screen."""
    expect(MENU_LINES)
    line("5")
    expect([CONTINUE])
    return screen()[-2]


# ---- prompts ---------------------------------------------------------------

# (what the screen must show last, then the line to type); the screen is
# compared with trailing blanks removed, as tmux shows it.
STEPS = [
    (MENU_LINES, "1"),
    (["INSERT THE WORD:"], "sun"),
    (["ENTER THE MEANING OF THE WORD:"], "star"),
    (["WOULD YOU LIKE TO CONTINUE(y/n) :"], "y"),
    (["INSERT THE WORD:"], "moon"),
    (["ENTER THE MEANING OF THE WORD:"], "satellite"),
    (["WOULD YOU LIKE TO CONTINUE(y/n) :"], "n"),
    ([CONTINUE], "1"),
    (MENU_LINES, "2"),
    (["ENTER YOUR WORD:"], "comet"),
    (["ENTER THE MEANING OF THE WORD:"], "ice"),
    (["WORD HAS BEEN ADDED IN THE DICTIONARY", "", CONTINUE], "1"),
    (MENU_LINES, "4"),
    (["ENTER THE WORD YOU WANT TO DELETE:"], "moon"),
    ([CONTINUE], "1"),
    (MENU_LINES, "5"),
    (["comet->ice sun->star", CONTINUE], "2"),
]


def prompts(program):
    for prefix, locale in (("", UTF8), ("", None), ("TERM=dumb", UTF8)):
        run(program, locale, prefix=prefix)
        for expected, typed in STEPS:
            if not wait_for(expected):
                print(f"(with {prefix} LC_ALL={locale}, before typing {typed!r})")
                raise Failed()
            line(typed)
        expect(["status=0"])
        modes_unchanged()  # after the answer 2
    print(f"{len(STEPS)} prompts were on the screen before their answers, with the editor on and off")


# ---- controls --------------------------------------------------------------

ARROWS = b"emu\x1b[D\x1b[Dx"          # what typing emu, two left arrows and x stores without an editor
RETITLE = b"\x1b]2;PWNED\x1b\\"       # asks the terminal to change its title
C1 = b"\xc2\x9b" + b"2J"              # the one-character CSI, then "clear the screen"
HIDDEN = b"ca\xc2\x9dt"               # looks like cat where C1 controls are invisible
NOT_UTF8 = b"\xff\xfeok"
PAIRS = [(ARROWS, b"bird"), (RETITLE, b"title"), (C1, b"csi"), (HIDDEN, b"osc"), (NOT_UTF8, b"bad")]
SESSION = (b"1\n" + b" y\n".join(word + b" " + meaning for word, meaning in PAIRS) + b" n\n1\n5\n2\n")


def controls(program):
    typed = os.path.join(WORK, "controls.in")
    with open(typed, "wb") as session:
        session.write(SESSION)
    piped = capped.run([program], stdin=open(typed, "rb"), capture_output=True).stdout
    stored = b" ".join(word + b"->" + meaning for word, meaning in sorted(PAIRS)) + b" "
    if stored not in piped:
        print(f"piped, the listing is not the stored bytes: {piped[-160:]!r}")
        raise Failed()
    as_utf8 = "^[]2;PWNED^[\\->title ca<U+009D>t->osc emu^[[D^[[Dx->bird <U+009B>2J->csi <FF><FE>ok->bad"
    # The C locale counts as UTF-8; under ISO-8859-1 only 0x80 to 0x9F are
    # not shown as they are, and tmux draws nothing for the bytes that are not UTF-8.
    as_latin1 = "^[]2;PWNED^[\\->title ca<9D>t->osc emu^[[D^[[Dx->bird <9B>2J->csi ok->bad"
    shown = [("", UTF8, as_utf8), ("", "C", as_utf8), ("", None, as_utf8)]
    if latin1():
        shown.append((*latin1(), as_latin1))
    for prefix, locale, listed in shown:
        run(program, locale, prefix=prefix, suffix=f"< {shlex.quote(typed)}", width=200)
        expect([listed, CONTINUE + " status=0"])  # the answer 2 is read from the file, not typed
        title = tmux("display-message", "-p", "-t", "session", "#{pane_title}").stdout.strip()
        if "PWNED" in title:
            print(f"the terminal's title was changed to {title!r}")
            raise Failed()
    print("stored bytes were shown by the rule of each character set at the terminal, "
          "and sent as stored when piped")


# ---- keys ------------------------------------------------------------------

def searched(*presses, shown):
    """Two rows of KEY_CASES: one that types search, then one where Ctrl-R
    and ar find it, the cursor on its a, before `presses`."""
    return [(["'search'"], "search", "search"), (["C-r", "'ar'", *presses], shown, shown)]


# (keys, the line shown before Enter, the word stored): each key is a tmux key
# name, ('text') typed as it is, or H: and the bytes sent in hex.
KEY_CASES = [
    (["'ab'", "Left", "'X'"], "aXb", "aXb"),
    (["'abc'", "BSpace"], "ab", "ab"),
    (["'bc'", "Home", "'a'", "End", "'d'"], "abcd", "abcd"),
    (["'bc'", "C-a", "'a'", "C-e", "'d'"], "abcd", "abcd"),
    (["'abc'", "Left", "Left", "Right", "DC"], "ab", "ab"),
    (["'abc'", "Home", "C-d"], "bc", "bc"),                     # Ctrl-D within a line deletes
    (["'junk word'", "Left", "Left", "Left", "Left", "C-u"], "word", "word"),
    (["'keepcut'", "Left", "Left", "Left", "C-k"], "keep", "keep"),
    (["'ab cd'", "C-w", "BSpace"], "ab", "ab"),                 # only the word before the cursor
    (["'hélo'", "Left", "'l'"], "héllo", "héllo"),             # one character, two bytes
    (["'日本語'", "Left", "BSpace"], "日語", "日語"),           # three bytes each
    (["'ñandú'", "Left", "Left", "BSpace", "End", "'s'"], "ñadús", "ñadús"),
    (["'x'", "C-l"], "x", "x"),
    # C1 controls typed as UTF-8 are characters, not editing commands (the
    # editor shows U+0080 + n as ^ and U+00C0 + n).
    (["'a'", "H:c2 9b", "'b'"], "a^\u00dbb", "a<U+009B>b"),
    (["'foobar'", "H:c2 88", "H:c2 85", "H:c2 9f", "Left", "'z'"], "foobar^\u00c8^\u00c5z^\u00df",
     "foobar<U+0088><U+0085>z<U+009F>"),
    # A byte that can begin no character is shown before the next key.
    (["'a'", "H:ff"], "a\\U+DCFF", "a<FF>"),
    (["'a'", "H:f5"], "a\\U+DCF5", "a<F5>"),
    # Ctrl-W: the word is what the program reads, anything but blanks.
    (["'ab c/d:e'", "C-w", "BSpace"], "ab", "ab"),
    (["'ab c'", "H:ff", "'d'", "C-w", "BSpace"], "ab", "ab"),
    (["'ab cd  '", "C-w", "BSpace"], "ab", "ab"),
    # Keys that do nothing here store nothing; Ctrl and Alt with the arrows move by words.
    (["'a'", "PPage", "'b'", "NPage", "F1", "F5", "IC", "S-Right", "'c'"], "abc", "abc"),
    # Ctrl-V takes the next key as it is, but a key that is dropped ends it
    # with nothing pending: the Backspace after it deletes.
    (["'ab'", "C-v", "PPage", "BSpace"], "a", "a"),
    (["'ab'", "C-v", "F1", "'c'"], "abc", "abc"),
    (["'ab'", "C-v", "IC", "BSpace", "'d'"], "ad", "ad"),
    (["'a'", "C-v", "C-a", "'b'"], "a^Ab", "a^Ab"),
    (["'bc'", "C-Left", "'a'", "C-Right", "'d'"], "abcd", "abcd"),
    (["'bc'", "M-Left", "'a'", "M-Right", "'d'"], "abcd", "abcd"),
    # Alt-b, Alt-f, Alt-d and Alt-Backspace, by the words the program reads.
    (["'ab c/d'", "M-b", "C-u"], "c/d", "c/d"),
    (["'a/b c'", "C-a", "M-f", "C-k"], "a/b", "a/b"),
    (["'a/b c'", "C-a", "M-d", "DC"], "c", "c"),
    (["'ab c/d'", "M-BSpace", "BSpace"], "ab", "ab"),
    # Tab where no stored word is asked for does nothing: no tab in the word.
    (["'a'", "Tab", "'b'"], "ab", "ab"),
    (["'a'", "Tab", "Tab", "'b'", "Tab"], "ab", "ab"),
    # Esc with any other key does nothing: no command line, no repeat count,
    # no change of case; the Esc key alone drops nothing typed after it.
    (["'ab'", "M-x", "'c'"], "abc", "abc"),
    (["'ab'", "Escape", "pause", "'x'", "'c'"], "abxc", "abxc"),
    (["'ab'", "M-3", "'c'"], "abc", "abc"),
    (["'ab'", "Escape", "pause", "'5'", "'c'"], "ab5c", "ab5c"),
    (["'ab'", "C-a", "M-u", "'c'"], "cab", "cab"),
    # Alt with Up and Down does nothing, in xterm's form and in rxvt's (Esc
    # before the arrow's own sequence, CSI or SS3); Alt with Left and Right
    # moves by words in both. An Esc typed just before an escape sequence
    # drops it whole, as an Esc typed just before Alt with a letter drops
    # both; Esc Esc alone drops the two Esc.
    (["'ab'", "M-Up", "M-Down", "'c'"], "abc", "abc"),
    (["'ab'", "H:1b 1b 5b 41", "'c'"], "abc", "abc"),
    (["'ab'", "H:1b 1b 4f 42", "'c'"], "abc", "abc"),
    (["'bc'", "H:1b 1b 5b 44", "'a'", "H:1b 1b 4f 43", "'d'"], "abcd", "abcd"),
    (["'ab'", "Escape", "pause 0.03", "Left"], "ab", "ab"),
    (["'ab'", "Escape", "pause 0.03", "PPage", "'c'"], "abc", "abc"),
    (["'ab'", "H:1b 1b 1b 5b 41", "'c'"], "abc", "abc"),
    (["'ab'", "H:1b 1b", "pause", "'c'"], "abc", "abc"),
    (["'ab'", "H:1b 1b 64", "'c'"], "abc", "abc"),
    (["'ab'", "C-a", "H:1b 1b 66", "'c'"], "cab", "cab"),
    # Ctrl-V then the Esc key stores the Esc; what is typed after it is typed.
    (["'ab'", "C-v", "Escape", "pause", "'[31mcd'"], "ab^[[31mcd", "ab^[[31mcd"),
    (["'ab'", "C-v", "Escape", "pause", "Escape", "pause", "'z'"], "ab^[z", "ab^[z"),
    # Keys of emacs mode left out do nothing.
    (["'ab'", "C-t", "C-x", "C-x", "'c'"], "abc", "abc"),
    # A key that sends an escape sequence ends Ctrl-R's search, then acts on
    # the line found as on any line, typing nothing of its sequence; a key
    # that is dropped, and the Esc key alone, leave the search on (for arc).
    *searched("Right", "'X'", shown="seaXrch"),
    *searched("Left", "'X'", shown="sXearch"),
    (["'one'"], "one", "one"),
    *searched("Up", "'X'", shown="oneX"),  # the line before the one found
    *searched("Down", "'X'", shown="X"),  # the line being typed
    *searched("Home", "'X'", shown="Xsearch"),
    *searched("End", "'X'", shown="searchX"),
    *searched("DC", "'X'", shown="seXrch"),
    *searched("C-Left", "'X'", shown="Xsearch"),
    *searched("M-d", "'X'", shown="seX"),
    *searched("PPage", "'c'", "End", "'X'", shown="searchX"),
    *searched("Escape", "pause", "'c'", "End", "'X'", shown="searchX"),
]


def send(sequence):
    """Sends each key; "pause" waits half a second, as a person does between
    keys, and "pause S" S seconds."""
    for key in sequence:
        if key.startswith("pause"):
            time.sleep(float(key[len("pause"):] or 0.5))
        elif key.startswith("'"):
            text(key[1:-1])
        elif key.startswith("H:"):
            tmux("send-keys", "-t", "session", "-H", *key[2:].split())
        else:
            keys(key)


def keys_table(program):
    def type_word(case):
        sequence, shown, _ = case
        send(sequence)
        if not wait_for([shown]):
            print(f"(after {sequence!r})")
            raise Failed()
        keys("Enter")

    run(program)
    create([(case, f"m{index}") for index, case in enumerate(KEY_CASES)], type_word)
    listed = listing().split(" ")
    for index, (sequence, _, stored) in enumerate(KEY_CASES):
        if f"{stored}->m{index}" not in listed:
            print(f"{sequence!r} did not store {stored!r}: the listing is {listed!r}")
            raise Failed()
    line("2")
    expect(["status=0"])
    print(f"{len(KEY_CASES)} ways of editing a line showed and stored what was meant")


def tab(program):
    # At the menu and at choice 2's word, neither of which completes, Tab
    # types nothing: the word is one token, and a meaning is asked for.
    run(program)
    expect(MENU_LINES)
    keys("Tab")
    text("2")
    expect([CHOICE, "2"])
    keys("Enter")
    expect(["ENTER YOUR WORD:"])
    text("a")
    keys("Tab")
    text("b")
    expect(["ENTER YOUR WORD:", "ab"])
    keys("Enter")
    expect(["ENTER THE MEANING OF THE WORD:"])
    line("m")
    expect(["WORD HAS BEEN ADDED IN THE DICTIONARY", "", CONTINUE])
    line("1")
    if listing() != "ab->m":
        print(f"a Tab b at choice 2 listed {screen()[-2]!r}, not ab->m")
        raise Failed()
    line("2")
    expect(["status=0"])
    # Piped, a tab is a blank between two tokens, as it always was: the word
    # a with the meaning b.
    session = b"2\na\tb\n1\n5\n2\n"
    piped = capped.run([program], input=session, capture_output=True).stdout
    blank = capped.run([program], input=session.replace(b"\t", b" "), capture_output=True).stdout
    if piped != blank or b"\na->b \n" not in piped:
        print(f"piped, a tab did not part two tokens: {piped[-200:]!r}")
        raise Failed()
    print("Tab where nothing is completed did nothing, and piped parted two tokens")


# ---- history ---------------------------------------------------------------

def recalled(prompt, *presses, shown):
    """At `prompt`, presses the keys and expects the line `shown` below it."""
    keys(*presses)
    expect([prompt, shown])


def history(program):
    home = os.path.join(WORK, "home")
    os.mkdir(home)
    run(program, prefix=f"HOME={shlex.quote(home)}")
    expect(MENU_LINES)
    line("1")
    for word, meaning in (("sun", "star"), ("moon", "satellite")):
        expect(["INSERT THE WORD:"])
        line(word)
        expect(["ENTER THE MEANING OF THE WORD:"])
        line(meaning)
        expect(["WOULD YOU LIKE TO CONTINUE(y/n) :"])
        line("y")
    # Words recall words, meanings meanings; the answer y is not recorded.
    recalled("INSERT THE WORD:", "Up", shown="moon")
    recalled("INSERT THE WORD:", "Up", shown="sun")
    keys("C-e")
    line("2")
    recalled("ENTER THE MEANING OF THE WORD:", "Up", shown="satellite")
    keys("Up", "Enter")
    expect(["WOULD YOU LIKE TO CONTINUE(y/n) :"])
    keys("Up", "Up")  # nothing recorded here: the line stays empty
    time.sleep(0.3)
    line("n")
    expect([CONTINUE])
    line("1")
    expect(MENU_LINES)
    line("5")
    expect(["moon->satellite sun->star sun2->star", CONTINUE])
    line("1")
    # The menu recalls its choices, not the continue answers 1.
    recalled(" Enter your Choice :", "Up", shown="5")
    recalled(" Enter your Choice :", "Up", shown="1")
    recalled(" Enter your Choice :", "Down", shown="5")
    keys("C-u")
    line("3")
    # The word prompts of choices 1 to 4 share one history.
    recalled("ENTER THE WORD YOU WANT TO UPDATE:", "Up", shown="sun2")
    keys("Enter")
    # Ctrl-R searches the prompt's own: "s" finds the meaning star, given
    # last, not the word sun2 typed after it.
    expect(["ENTER THE MEANING OF THE WORD:"])
    keys("C-r")
    text("s")
    expect(["star", "bck:s"])
    keys("Enter")
    expect(["UPDATE THE MEANING OF THE WORD:", "", CONTINUE])
    line("1")
    expect(MENU_LINES)
    line("5")
    expect(["moon->satellite sun->star sun2->star", CONTINUE])
    line("2")
    expect(["status=0"])
    if os.listdir(home):
        print(f"the run left files in its home folder: {os.listdir(home)!r}")
        raise Failed()
    print("Up, Down and Ctrl-R recalled what was typed at prompts of the same kind, "
          "the one-character answers were not recorded, and no file kept them")


# ---- empty_enter -----------------------------------------------------------

def empty_enter(program):
    for prefix in ("", "TERM=dumb"):  # with the editor, and with the key reader
        run(program, prefix=prefix)
        expect(MENU_LINES)
        keys("Enter")
        expect([" Enter your Choice :", "", " Enter your Choice :"])
        line("  ")  # blanks are no answer either
        expect([" Enter your Choice :", "", " Enter your Choice :", "",
                " Enter your Choice :"])
        line("2")
        expect(["ENTER YOUR WORD:"])
        keys("Enter")
        expect(["ENTER YOUR WORD:", "", "ENTER YOUR WORD:"])
        line("sun")
        expect(["ENTER THE MEANING OF THE WORD:"])
        line("star")
        expect([CONTINUE])
        line("1")
        expect(MENU_LINES)
        line("4")
        expect(["ENTER THE WORD YOU WANT TO DELETE:"])
        keys("Enter")
        expect(["ENTER THE WORD YOU WANT TO DELETE:", "ENTER THE WORD YOU WANT TO DELETE:"])
        line("sun")
        expect(["NODE HAS BEEN DELETED", "", CONTINUE])
        keys("Enter")
        expect([CONTINUE, CONTINUE])
        line("2")
        expect(["status=0"])
    print("an empty Enter showed the prompt again on the new line, with and without the editor")


# ---- completion ------------------------------------------------------------

WORDS = [("apple", "a"), ("apricot", "b"), ("banana", "c"), ("cherry", "d"), ("chestnut", "e"),
         ("apple", "f"), ("thé", "g"), ("thè", "h")] + [(f"w{n:03}", "x") for n in range(150)]
UPDATE = "ENTER THE WORD YOU WANT TO UPDATE:"
DELETE = "ENTER THE WORD YOU WANT TO DELETE:"


def bell_rung():
    """True once the program has rung the bell (tmux flags it in a window no one looks at)."""
    return tmux("display-message", "-p", "-t", "session", "#{window_bell_flag}").stdout.strip() == "1"


def choose(choice, prompt):
    """At the menu: picks `choice` and waits for its first prompt."""
    expect(MENU_LINES)
    line(choice)
    expect([prompt])


def deleted():
    """Enter on the word to delete: it is deleted, and the run goes on."""
    keys("Enter")
    expect(["NODE HAS BEEN DELETED", "", CONTINUE])
    line("1")


def completion(program):
    run(program)
    expect(MENU_LINES)
    line("1")
    # The pairs typed as one line each; several tokens on a line wait for the next read.
    for index, (word, meaning) in enumerate(WORDS):
        line(f"{word} {meaning} {'y' if index + 1 < len(WORDS) else 'n'}")
    expect([CONTINUE], 20)
    line("1")
    # At update: one match completes the word.
    choose("3", UPDATE)
    text("ban")
    keys("Tab")
    expect([UPDATE, "banana"])
    keys("Enter")
    expect(["ENTER THE MEANING OF THE WORD:"])
    line("fruit")
    expect(["UPDATE THE MEANING OF THE WORD:", "", CONTINUE])
    line("1")
    # At delete: several matches extend to what they share, a second Tab
    # lists them, and the prompt with the line follows.
    choose("4", DELETE)
    text("zz")  # no match: the line stays as it is, and the bell rings
    if bell_rung():
        print("the bell rang before Tab")
        raise Failed()
    keys("Tab")
    expect([DELETE + " zz"])
    if not wait_until(bell_rung):
        print("Tab with no match did not ring the bell")
        raise Failed()
    keys("C-u")
    text("c")
    keys("Tab")
    expect([DELETE + " che"])
    keys("Tab")
    expect([DELETE + " che", "cherry    chestnut", DELETE + " che"])
    text("s")
    keys("Tab")
    expect([DELETE + " chestnut"])
    deleted()
    # A repeated word is listed once. The list is in columns across the
    # terminal (100 wide: 16 of 6), in order down the columns; more than 100
    # matches are listed only when the person says so.
    choose("4", DELETE)
    text("ap")
    keys("Tab", "Tab")
    expect([DELETE + " ap", "apple    apricot", DELETE + " ap"])
    keys("C-u")
    text("w")
    keys("Tab", "Tab")
    expect([DELETE + " w", "Display all 150 possibilities? (y or n)"])
    text("xn")  # x answers nothing (the bell rings) and goes nowhere; n lists none
    expect([DELETE + " w", "Display all 150 possibilities? (y or n)", DELETE + " w"])
    keys("Tab")
    expect(["Display all 150 possibilities? (y or n)"])
    text("y")
    rows = [
        "  ".join(f"w{n:03}" for n in range(row, 150, 10)) for row in range(10)]
    expect(["Display all 150 possibilities? (y or n)"] + rows + [DELETE + " w"])
    text("14")
    keys("Tab", "Tab")
    expect([DELETE + " w14", "  ".join(f"w14{n}" for n in range(10)), DELETE + " w14"])
    text("9")
    keys("Tab")
    expect([DELETE + " w149"])
    deleted()
    # What several matches share is extended to whole characters only:
    # thé and thè share the first byte of é and è.
    choose("4", DELETE)
    text("t")
    keys("Tab")
    expect([DELETE + " th"])
    text("é")
    deleted()
    # Tab elsewhere completes nothing: at the word to add it is typed as it is.
    choose("2", "ENTER YOUR WORD:")
    text("cher")
    keys("Tab")
    keys("Enter")
    expect(["ENTER THE MEANING OF THE WORD:"])
    line("new")
    expect(["WORD HAS BEEN ADDED IN THE DICTIONARY", "", CONTINUE])
    line("1")
    listed = listing().split(" ")
    expected = ["apple->f", "apple->a", "apricot->b", "banana->fruit", "cher->new", "cherry->d",
                "thè->h", "w000->x"]
    if listed[:8] != expected or "chestnut->e" in listed or "w149->x" in listed:
        print(f"the listing begins {listed[:8]!r}")
        raise Failed()
    line("2")
    expect(["status=0"])
    print("Tab completed stored words at update and delete, and nothing elsewhere")


# ---- endings ---------------------------------------------------------------

def endings(program):
    # Ctrl-D on an empty line: the normal end of input, one line break, nothing shown.
    for prompt, prepare in ((MENU_LINES, []), ([DELETE], ["4"]), (["INSERT THE WORD:"], ["1"])):
        run(program)
        for typed in prepare:
            expect(MENU_LINES)
            line(typed)
        expect(prompt)
        keys("C-d")
        # The line break ends the editor's line: empty after a prompt that ends one.
        expect(prompt + ([] if prompt == [DELETE] else [""]) + ["status=0"])
        modes_unchanged()
    # Ctrl-C while a line is edited, and while the program is between lines.
    run(program)
    expect(MENU_LINES)
    text("12")
    expect([" Enter your Choice :", "12"])  # Ctrl-C throws away what is not yet read
    keys("C-c")
    expect([" Enter your Choice :", "12status=130"])
    modes_unchanged()
    run(program)
    expect(MENU_LINES)
    line("5")
    expect([CONTINUE])
    keys("C-c")
    expect([CONTINUE + " status=130"])
    modes_unchanged()
    # Other signals that end a program, sent while a line is edited: the
    # program ends by the signal, with the modes put back.
    for ending in (signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGALRM):
        run(program)
        expect(MENU_LINES)
        text("12")
        expect([" Enter your Choice :", "12"])
        os.kill(program_pid(), ending)
        ended = f"status={128 + ending}"
        if not wait_until(lambda: any(shown.endswith(ended) for shown in screen())):
            print(f"after {ending.name} no line ends {ended!r}: the screen ends {screen()[-3:]!r}")
            raise Failed()
        modes_unchanged()
    # The answer 2.
    run(program)
    expect(MENU_LINES)
    line("5")
    expect([CONTINUE])
    line("2")
    expect([CONTINUE + " 2", "status=0"])
    modes_unchanged()
    if any("^D" in shown or "^C" in shown for shown in screen()):
        print(f"a control was shown: {screen()!r}")
        raise Failed()
    print("Ctrl-D, Ctrl-C, SIGTERM, SIGHUP, SIGUSR1, SIGALRM and the answer 2 ended the run with "
          "the terminal's modes as before")


# ---- suspend ---------------------------------------------------------------

def interactive_shell():
    """Starts an interactive shell, for job control, and saves the
    terminal's modes from it; the program is then started from the shell."""
    forget_modes()
    start("env PS1='$ ' bash --norc --noprofile -i")
    expect(["$"])
    line(f"stty -g > {WORK}/before")
    expect(["$"])


def back_to_the_shell():
    """Answers 2 at the continue prompt: the program ends with status 0 and
    the terminal's modes are as the shell had them before."""
    line("2")
    expect(["$"])
    line(f"echo status=$?; stty -g > {WORK}/after")
    expect(["status=0", "$"])
    modes_unchanged()


def suspend(program):
    # An interactive shell, for job control. The program is the job itself,
    # as when a person starts it, so the shell waits for the program's own
    # stop: it is not told of the stop before the modes are put back.
    interactive_shell()
    line(f"env LC_ALL={UTF8} {shlex.quote(program)}")
    expect(MENU_LINES)
    line("4")
    expect([DELETE])
    # Ctrl-Z throws away what is typed and not yet read, as at any
    # terminal: the line is seen whole before it.
    text("ab")
    expect([DELETE + " ab"])
    suspend_then_resume([DELETE + " ab"])
    text("c")
    keys("C-l")
    if not wait_until(lambda: screen() == [DELETE + " abc"]):
        print(f"after Ctrl-L the screen is {screen()!r}")
        raise Failed()
    tmux("resize-window", "-t", "session", "-x", "60", "-y", "30")
    expect([DELETE + " abc"])
    text("d")
    expect([DELETE + " abcd"])
    keys("Enter")
    expect(["WORD COULD NOT BE FOUND", "", CONTINUE])
    back_to_the_shell()
    print("the prompt and the line were shown again after Ctrl-Z and fg, Ctrl-L and a resize")


# ---- redraws ---------------------------------------------------------------

CHOICE = MENU_LINES[-1]  # " Enter your Choice :", a prompt that ends in a line break


def paste_text(data):
    """Pastes `data` (bytes) into the terminal at once, as a person pastes."""
    pasted = os.path.join(WORK, "pasted")
    with open(pasted, "wb") as held:
        held.write(data)
    tmux("load-buffer", "-b", "pasted", pasted)
    tmux("paste-buffer", "-d", "-b", "pasted", "-t", "session")


def redraws(program):
    # After Ctrl-L, Ctrl-Z and fg, and the list of completions, the prompt is
    # shown above the line, where it ends in a line break too; and whole, where
    # the output buffer cut it in two.
    interactive_shell()
    line(f"env LC_ALL={UTF8} {shlex.quote(program)}")
    expect(MENU_LINES)
    text("1")
    expect([CHOICE, "1"])
    keys("C-l")
    if not wait_until(lambda: screen() == [CHOICE, "1"]):
        print(f"after Ctrl-L at the menu the screen is {screen()!r}")
        raise Failed()
    suspend_then_resume([CHOICE, "1"])
    keys("Enter")
    # A listing line that ends just short of the 256 KiB output buffer, so
    # that the continue prompt after it straddles the buffer's hand-over.
    long_word = "w" * ((256 << 10) - 36 - len("car->b cat->a ") - len("->m "))
    expect(["INSERT THE WORD:"])
    paste_text(f"cat a y\ncar b y\n{long_word} m n\n".encode())
    expect([CONTINUE], 20)
    line("1")
    expect(MENU_LINES)
    line("5")
    expect([CONTINUE], 20)
    text("x")
    keys("C-l")
    if not wait_until(lambda: screen() == [CONTINUE + " x"]):
        print(f"after Ctrl-L at the continue prompt the screen is {screen()[-3:]!r}")
        raise Failed()
    keys("BSpace")
    line("1")
    # The list of completions at a prompt that ends in a line break.
    expect(MENU_LINES)
    line("3")
    expect([UPDATE])
    text("ca")
    keys("Tab", "Tab")

    def listed_then_asked_again():
        shown = screen()
        if shown[-2:] != [UPDATE, "ca"] or UPDATE not in shown[:-2]:
            return False
        asked = max(n for n in range(len(shown) - 2) if shown[n] == UPDATE)  # before the list
        return shown[asked + 1] == "ca" and " ".join(shown[asked + 2:-2]).split() == ["car", "cat"]
    if not wait_until(listed_then_asked_again):
        print(f"after the list the screen ends {screen()[-5:]!r}")
        raise Failed()
    text("t")
    keys("Enter")
    expect(["ENTER THE MEANING OF THE WORD:"])
    line("x")
    expect([CONTINUE])
    back_to_the_shell()
    print("the prompt was shown above the line after Ctrl-L, Ctrl-Z and fg and the list of "
          "completions, and whole where the output buffer cut it")


# ---- resize_redraw ---------------------------------------------------------

def resize_redraw(program):
    # A resize wraps the prompt and the line at the new width: they are drawn
    # again once, with nothing left of the copy drawn at the old width. The
    # terminal's own rewrapping shows one copy at once, before the program
    # has redrawn: a key typed after the resize is read only after the
    # redraw, so the screen is looked at once it shows that key.
    def once_after_resize(width, prompt, before, after, where):
        tmux("resize-window", "-t", "session", "-x", str(width), "-y", "60")
        for typed, line_shown in (("X", before + "X" + after), ("BSpace", before + after)):
            if typed == "BSpace":
                keys("BSpace")
            else:
                text(typed)
            expected = prompt + [line_shown]

            def drawn_once():
                shown = screen()
                return (shown[-len(expected):] == expected and
                        sum(shown_line.count(expected[0]) for shown_line in shown) == 1)
            if not wait_until(drawn_once):
                print(f"{where}, at {width} columns the screen ends {screen()[-4:]!r}")
                raise Failed()

    run(program, width=120)
    expect(MENU_LINES)
    text("5")
    expect([CHOICE, "5"])
    for width in (10, 120):  # the prompt above the line wraps too
        once_after_resize(width, [CHOICE], "5", "", "at the menu")
    keys("Enter")
    expect([CONTINUE])
    line("1")
    expect(MENU_LINES)
    line("4")
    expect([DELETE])
    typed = "".join(chr(ord("a") + n % 26) for n in range(70))
    text(typed)
    keys(*["Left"] * 20)  # the cursor on another row than the line's end, once wrapped
    expect([DELETE + " " + typed])
    for width in (50, 120, 30, 120):
        once_after_resize(width, [], DELETE + " " + typed[:50], typed[50:],
                          f"with {len(typed)} characters typed")
    keys("Enter")
    expect(["WORD COULD NOT BE FOUND", "", CONTINUE])
    line("2")
    expect(["status=0"])
    print(f"the prompt and a line of {len(typed)} characters were drawn once after each resize, "
          "to 50 and 30 columns and back to 120")


# ---- paste -----------------------------------------------------------------

PASTED = 5000
LONG = 2500  # the line whose meaning is 10,000 bytes
NOT_UTF8_AT = 100  # the line whose word and meaning hold C1 controls and bytes that are not UTF-8


def paste(program):
    pairs = [(b"w%04d" % n, b"L" * 10000 if n == LONG else b"m%04d" % n) for n in range(PASTED)]
    pairs[NOT_UTF8_AT] = (b"w0100\xff\xfe\xc2\x9b", b"m0100\xc2\x88\xc2")
    lines = [word + b" " + meaning + (b" y" if n + 1 < PASTED else b" n") for n, (word, meaning) in enumerate(pairs)]
    # Then, in the same paste, a long word to add that arrives while the
    # program is busy writing the level-order listing, not reading: it must
    # wait whole for the editor rather than meet the terminal's line buffer.
    added = b"A" * 10000
    lines += [b"1", b"8", b"1", b"2", added + b" added"]
    with open(os.path.join(WORK, "paste"), "wb") as pasted:
        pasted.write(b"\n".join(lines) + b"\n")
    output = os.path.join(WORK, "output")
    run(program)
    expect(MENU_LINES)
    line("1")
    expect(["INSERT THE WORD:"])
    tmux("load-buffer", "-b", "pasted", os.path.join(WORK, "paste"))
    tmux("pipe-pane", "-t", "session", "-o", f"cat > {shlex.quote(output)}")
    began = time.monotonic()
    tmux("paste-buffer", "-d", "-b", "pasted", "-t", "session")
    expect(["WORD HAS BEEN ADDED IN THE DICTIONARY", "", CONTINUE], 5)
    took = time.monotonic() - began
    line("1")
    expect(MENU_LINES)
    line("5")
    expect([CONTINUE], 20)
    line("2")
    expect(["status=0"])
    tmux("pipe-pane", "-t", "session")
    with open(output, "rb") as printed:
        shown = printed.read()
    start_at = shown.rfind(added + b"->")
    listed = shown[start_at:shown.find(b"\n", start_at)].split()
    expected = [added + b"->added"] + [word + b"->" + meaning for word, meaning in pairs]
    expected[1 + NOT_UTF8_AT] = b"w0100<FF><FE><U+009B>->m0100<U+0088><C2>"  # as shown
    if listed != expected:
        wrong = next((n for n, (a, b) in enumerate(zip(listed, expected)) if a != b), None)
        print(f"{len(listed)} pairs listed, {len(expected)} pasted; first difference at {wrong}")
        raise Failed()
    print(f"{PASTED} lines pasted, one of 10,000 bytes, one with C1 controls and bytes that are not UTF-8, "
          f"then a word of 10,000 bytes to add, were stored whole in {took:.2f} s")


# ---- out_of_memory --------------------------------------------------------

def program_pid():
    """The process id of the program, the one child of the shell in the terminal."""
    shell = tmux("display-message", "-p", "-t", "session", "#{pane_pid}").stdout.strip()
    children = capped.run(["ps", "-o", "pid=", "--ppid", shell], capture_output=True,
                              text=True).stdout.split()
    return int(children[0])


def out_of_memory(program):
    # A stored word of 4 MiB; then, at the prompt for the word to delete, the
    # program may take no more address space than it has, and Tab must copy
    # the word to complete it.
    run(program)
    expect(MENU_LINES)
    line("1")
    expect(["INSERT THE WORD:"])
    big = os.path.join(WORK, "big")
    with open(big, "wb") as pasted:
        pasted.write(b"b" * (4 << 20) + b" m n\n")
    tmux("load-buffer", "-b", "big", big)
    tmux("paste-buffer", "-d", "-b", "big", "-t", "session")
    expect([CONTINUE], 60)
    line("1")
    expect(MENU_LINES)
    line("4")
    expect([DELETE])
    pid = program_pid()
    with open(f"/proc/{pid}/status") as status:
        size = next(int(entry.split()[1]) for entry in status if entry.startswith("VmSize:"))
    resource.prlimit(pid, resource.RLIMIT_AS, (size * 1024, resource.RLIM_INFINITY))
    text("b")
    keys("Tab")
    expect([DELETE + " b", "dictionary: out of memory", "status=1"])
    modes_unchanged()
    print("memory running out at Tab ended the run with status 1 and the terminal's modes as before")


# ---- resize ---------------------------------------------------------------

def resize(program):
    # A terminal of the test's own (tmux reads all the time): it stops
    # reading while the program writes the list of 100 long completions, so
    # the program waits in a write, and is then signalled a resize, twice,
    # so that the second signal finds a write that has written nothing yet.
    words, length = 100, 5000
    pid, terminal = pty.fork()
    if pid == 0:
        os.execve(program, [program], dict(os.environ, TERM="xterm", LC_ALL=UTF8))
    os.set_blocking(terminal, False)
    shown = bytearray()

    closed = []  # the program has closed the terminal

    def read_shown(seconds):
        if not closed and select.select([terminal], [], [], seconds)[0]:
            try:
                shown.extend(os.read(terminal, 1 << 16))
                if len(shown) > capped.CAP:
                    print(f"the program showed more than {capped.CAP} bytes: a runaway")
                    raise Failed()
                held_in_memory(pid, "the program")
            except BlockingIOError:
                pass
            except OSError:  # EIO: no one has the terminal open any more
                closed.append(True)

    def until(condition, what, deadline_seconds=30):
        deadline = time.monotonic() + deadline_seconds
        while not condition():
            if time.monotonic() > deadline:
                print(f"waited for {what}; the terminal shows {bytes(shown[-200:])!r}")
                raise Failed()
            read_shown(0.02)

    def type_in(typed, then):
        # Writes only what the terminal takes at once, reading in between:
        # a blocking write could wait for the program to read while the
        # program waits for this test to read what it echoes.
        left = memoryview(typed)
        deadline = time.monotonic() + 30
        while left:
            if time.monotonic() > deadline:
                print(f"the program stopped reading with {len(left)} bytes still to type")
                raise Failed()
            writable = select.select([], [terminal], [], 0.02)[1]
            if writable:
                try:
                    left = left[os.write(terminal, left[:4096]):]
                except BlockingIOError:
                    pass
            read_shown(0)
        until(lambda: then in shown, repr(then))

    def waiting_write():
        """The arguments of the write the program waits in, or None."""
        with open(f"/proc/{pid}/syscall") as call:
            fields = call.read().split()
        return fields[:3] if fields[0] == "1" else None

    try:
        until(lambda: MENU_LINES[-1].encode() in shown, "the menu")
        type_in(b"1\n", b"INSERT THE WORD:")
        pairs = b" y\n".join(b"p%03d" % n + b"x" * length + b" m" for n in range(words))
        type_in(pairs + b" n\n", CONTINUE.encode())
        type_in(b"1\n", MENU_LINES[-1].encode())
        type_in(b"4\n", DELETE.encode())
        type_in(b"p\t", b"p0")
        del shown[:]
        os.write(terminal, b"\t")
        before = None
        for _ in range(2):
            deadline = time.monotonic() + 10
            while waiting_write() is None or waiting_write() == before:
                if time.monotonic() > deadline:
                    if waiting_write() is not None:
                        break  # a write restarted after the signal, as it should
                    print("the program did not wait to write the list")
                    raise Failed()
                time.sleep(0.005)
            before = waiting_write()
            os.kill(pid, signal.SIGWINCH)
        until(lambda: shown.count(b"\r\np0") >= words and shown.endswith(b"p0"),
              f"{words} completions, then the line again", 10)
        os.write(terminal, b"\x15\x04")  # Ctrl-U, then Ctrl-D on the empty line
        until(lambda: closed, "the program to end")
        _, status = os.waitpid(pid, 0)
        pid = 0
        if status != 0:
            print(f"the program ended with wait status {status}")
            raise Failed()
    finally:
        if pid:
            os.kill(pid, signal.SIGKILL)
        os.close(terminal)
    print(f"{words} completions of {length} bytes were all shown across two resizes")


# ---- editor_off ------------------------------------------------------------

def keys_stored_as_bytes(program, prefix, locale):
    """Runs the program at the terminal with `prefix` and `locale`: Left,
    typed in a word, is stored as the bytes it sends, with nothing written
    on standard error, as where the editor is off."""
    run(program, locale, prefix=prefix, suffix=f"2> {WORK}/errors")
    expect(MENU_LINES)
    line("1")
    expect(["INSERT THE WORD:"])
    text("ab")
    keys("Left")
    line("X")
    expect(["ENTER THE MEANING OF THE WORD:"])
    line("m n")
    expect([CONTINUE])
    line("1")
    if listing() != "ab^[[DX->m":
        print(f"with {prefix} LC_ALL={locale} the listing is {screen()[-2]!r}")
        raise Failed()
    line("2")
    expect(["status=0"])
    no_errors()


def editor_off(program):
    # TERM dumb or unset, or a locale that is not UTF-8: the keys reach the
    # program as bytes, as they always have.
    cases = [("TERM=dumb", UTF8), ("env -u TERM", UTF8), ("TERM=nosuchterm", UTF8)]
    if latin1():
        cases.append(latin1())
    for prefix, locale in cases:
        keys_stored_as_bytes(program, prefix, locale)
    # Output to a file: the same, and the file holds the stored bytes.
    # The terminal reads the line itself then, and a line that fills its
    # line buffer is said on standard error to be cut, perhaps.
    output = os.path.join(WORK, "listing")
    run(program, suffix=f"> {shlex.quote(output)} 2> {WORK}/errors")
    # Nothing shows on the screen to wait for; what is typed before the
    # program reads waits in the terminal.
    line("1")
    text("ab")
    keys("Left")
    line("X m y")

    def printed():
        with open(output, "rb") as listing_file:
            return listing_file.read()

    # The long line alone in the line buffer: the program has read the rest.
    if not wait_until(lambda: printed().count(b"INSERT THE WORD:") == 2):
        print(f"the program did not ask for the second word: {printed()[-100:]!r}")
        raise Failed()
    with open(os.path.join(WORK, "long"), "wb") as pasted:
        pasted.write(b"C" * 5000 + b"\n")
    tmux("load-buffer", "-b", "long", os.path.join(WORK, "long"))
    tmux("paste-buffer", "-d", "-b", "long", "-t", "session")
    line("cut n")
    line("1")
    line("5")
    line("2")
    expect(["status=0"])
    if (b"\n" + b"C" * 4095 + b"->cut ab\x1b[DX->m \n") not in printed():
        print("with output to a file the stored words are not the bytes typed, the long one cut")
        raise Failed()
    with open(os.path.join(WORK, "errors"), "rb") as errors:
        said = errors.read()
    if said != (b"dictionary: a typed line filled the terminal's line buffer of 4,095 bytes and "
                b"may have been cut there\n"):
        print(f"standard error holds {said[:300]!r}")
        raise Failed()
    print("with TERM dumb, unset or unknown (standard error left empty), under ISO-8859-1 and with "
          "output to a file (a line the terminal cut said on standard error), the editor was off")


# ---- libedit_unusable ------------------------------------------------------

def libedit_unusable(program):
    # A program whose libedit cannot be opened or lacks a function, at the
    # terminal where the editor would start: the key reader reads it, as in
    # a build without the editor, and nothing is said about the library.
    keys_stored_as_bytes(program, "", UTF8)
    modes_unchanged()
    print("where libedit could not be used, the key reader read the terminal, with standard "
          "error left empty and the terminal's modes as before")


# ---- no_locale -------------------------------------------------------------

def no_locale(program):
    # No locale set, or the C or POSIX locale: counted as UTF-8, so the
    # editor is on and what is typed in UTF-8 is kept and shown.
    for locale in (None, "C", "POSIX"):
        run(program, locale, suffix=f"2> {WORK}/errors")
        expect(MENU_LINES)
        line("1")
        expect(["INSERT THE WORD:"])
        send(["'ab'", "Left", "'X'"])
        expect(["INSERT THE WORD:", "aXb"])
        keys("Enter")
        expect(["ENTER THE MEANING OF THE WORD:"])
        send(["'日本語'", "Left", "BSpace", "'é'"])
        expect(["ENTER THE MEANING OF THE WORD:", "日é語"])
        keys("Enter")
        expect(["WOULD YOU LIKE TO CONTINUE(y/n) :"])
        line("y")
        expect(["INSERT THE WORD:"])
        line("café")
        expect(["ENTER THE MEANING OF THE WORD:"])
        line("n n")
        expect([CONTINUE])
        line("1")
        if listing() != "aXb->日é語 café->n":
            print(f"with LC_ALL={locale} the listing is {screen()[-2]!r}")
            raise Failed()
        line("2")
        expect(["status=0"])
        no_errors()
    print("with no locale set, and under the C and POSIX locales, the editor was on and UTF-8 "
          "typed was kept and shown")


# ---- long_line -------------------------------------------------------------

LONG_WORD = b"L" * 20000  # far past the 4,095 bytes of the terminal's line buffer


def reader_cases():
    """Where the editor is off at a terminal, as (prefix, locale); the last,
    the usual terminal, has the editor on unless the build is without it."""
    cases = [("TERM=dumb", UTF8), ("TERM=nosuchterm", UTF8)]
    if latin1():
        cases.append(latin1())
    return cases + [("", UTF8)]


def long_line(program):
    for prefix, locale in reader_cases():
        run(program, locale, prefix=prefix, suffix=f"2> {WORK}/errors")
        expect(MENU_LINES)
        line("1")
        expect(["INSERT THE WORD:"])
        with open(os.path.join(WORK, "long"), "wb") as pasted:
            pasted.write(LONG_WORD + b"\nlong\nn\n")
        output = os.path.join(WORK, "output")
        tmux("load-buffer", "-b", "long", os.path.join(WORK, "long"))
        tmux("pipe-pane", "-t", "session", "-o", f"cat > {shlex.quote(output)}")
        tmux("paste-buffer", "-d", "-b", "long", "-t", "session")
        expect([CONTINUE], 20)
        line("1")
        expect(MENU_LINES)
        line("2")
        expect(["ENTER YOUR WORD:"])
        for typed, shown in ((["'xy cd'", "C-w", "BSpace", "'z'"], "xyz"),
                             (["'junk'", "C-u", "'abc'", "C-d", "BSpace", "'d'"], "abd")):
            send(typed)
            if not wait_for([shown]):
                print(f"(with {prefix} LC_ALL={locale}, after {typed!r})")
                raise Failed()
            keys("Enter")
            if shown == "xyz":
                expect(["ENTER THE MEANING OF THE WORD:"])
        expect(["WORD HAS BEEN ADDED IN THE DICTIONARY", "", CONTINUE])
        line("1")
        expect(MENU_LINES)
        line("5")
        expect([CONTINUE], 20)
        keys("C-d")  # on an empty line: the end of input
        expect([CONTINUE, "status=0"])
        tmux("pipe-pane", "-t", "session")
        with open(output, "rb") as printed:
            shown = printed.read()
        at = shown.rfind(b"->long ")
        listed = shown[shown.rfind(b"\n", 0, at) + 1:shown.find(b"\n", at)].split()
        if [len(word) for word in listed] != [len(LONG_WORD) + 6, 8] or listed[1] != b"xyz->abd":
            print(f"with {prefix} LC_ALL={locale} the listing holds words of "
                  f"{[len(word) for word in listed]} bytes, begins {listed[0][:20]!r}")
            raise Failed()
        if listed[0] != LONG_WORD + b"->long":
            print(f"with {prefix} LC_ALL={locale} the long word is not the bytes pasted")
            raise Failed()
        modes_unchanged()
        no_errors()
    print(f"a pasted word of {len(LONG_WORD)} bytes was stored whole, and Backspace, Ctrl-U, Ctrl-W "
          "and Ctrl-D did what they do, with TERM dumb and unknown, under ISO-8859-1 and at the "
          "usual terminal")


# ---- reader_endings --------------------------------------------------------

def reader_endings(program):
    # Ctrl-C and another signal that ends the program, with the editor off.
    for ending in (signal.SIGINT, signal.SIGTERM):
        run(program, prefix="TERM=dumb")
        expect(MENU_LINES)
        text("12")
        expect([" Enter your Choice :", "12"])
        if ending == signal.SIGINT:
            keys("C-c")
        else:
            os.kill(program_pid(), ending)
        ended = f"status={128 + ending}"  # after the shell's word for the signal, if any
        if not wait_until(lambda: screen()[-1].endswith(ended) and
                          any(shown.startswith("12") for shown in screen()[-2:])):
            print(f"after {ending.name} the screen ends {screen()[-3:]!r}")
            raise Failed()
        modes_unchanged()
    # Ctrl-Z and fg, in an interactive shell as in the suspend scenario: the
    # prompt and the line typed so far are shown again, and kept, at the menu
    # and at a prompt on the line's own row.
    interactive_shell()
    line(f"TERM=dumb env LC_ALL={UTF8} {shlex.quote(program)}")
    expect(MENU_LINES)
    text("4")
    expect([CHOICE, "4"])
    suspend_then_resume([CHOICE, "4"])  # a prompt that ends in a line break, above the line
    keys("Enter")
    expect([DELETE])
    text("ab")
    expect([DELETE + " ab"])
    suspend_then_resume([DELETE + " ab"])
    line("c")
    expect(["WORD COULD NOT BE FOUND", "", CONTINUE])
    back_to_the_shell()
    print("with the editor off, Ctrl-C and SIGTERM ended the run and Ctrl-Z and fg stopped and "
          "continued it, with the terminal's modes as before")


SCENARIOS = {"prompts": prompts, "controls": controls, "keys": keys_table, "tab": tab, "history": history,
             "completion": completion, "endings": endings, "suspend": suspend, "paste": paste,
             "out_of_memory": out_of_memory, "resize": resize, "editor_off": editor_off,
             "libedit_unusable": libedit_unusable,
             "no_locale": no_locale, "long_line": long_line, "reader_endings": reader_endings,
             "redraws": redraws, "resize_redraw": resize_redraw, "empty_enter": empty_enter}


def main():
    program, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    try:
        SCENARIOS[scenario](program)
        return 0
    except Failed:
        return 1
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
