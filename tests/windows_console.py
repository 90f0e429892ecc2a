#!/usr/bin/env python3
"""The program built for Windows at a console: run under Wine at a real
terminal (tmux, on a socket of its own), where Wine gives it a console, as a
person would type into it. Wine's trace of the program's console calls
(its relay channel, narrowed to four functions) shows what the screen
cannot:
- the console path is taken: the program reads with ReadConsoleW and
  writes with WriteConsoleW;
- the output code page is 65001 (UTF-8) from before the first write until
  after the last, and the one found at the start is put back at the end;
- UTF-8 words typed and listed come out right, and Backspace takes a whole
  character;
- with the terminal's suspend key undefined (`stty susp undef`, else the
  terminal takes Ctrl-Z before Wine sees it), Ctrl-Z then Enter ends the
  input, with status 0, and a Ctrl-Z within a word is kept;
- Ctrl-C ends the run, as on Linux, and the code page is put back.

usage: windows_console.py WINE WINE_PREFIX PROGRAM
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

TRACED = "SetConsoleOutputCP;GetConsoleOutputCP;ReadConsoleW;WriteConsoleW"
UTF8, FOUND = 0xFDE9, 0x1B5  # 65001; 437, the code page of Wine's console
CAP = 1 << 20  # bytes of a trace: the runs here make a few kilobytes


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


class Terminal:
    """A tmux server of its own, with one window running a shell."""

    def __init__(self, folder, environment):
        self.socket = os.path.join(folder, "tmux")
        self.tmux(["-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "50", "sh"],
                  env=environment)

    def tmux(self, arguments, **options):
        return subprocess.run(["tmux", "-S", self.socket] + arguments, check=True,
                              capture_output=True, timeout=20, **options).stdout

    def keys(self, *keys):
        for key in keys:
            self.tmux(["send-keys", key])
            time.sleep(0.2)  # as typed: Wine's console reads key by key

    def screen(self):
        return self.tmux(["capture-pane", "-p", "-S", "-200"]).decode("utf-8", "replace")

    def wait_for(self, pattern, seconds=30):
        """The screen once `pattern` (a regular expression) is on it."""
        deadline = time.monotonic() + seconds
        while True:
            shown = self.screen()
            if re.search(pattern, shown):
                return shown
            if time.monotonic() > deadline:
                raise AssertionError(f"not shown in {seconds} s: {pattern!r}; the screen:\n{shown}")
            time.sleep(0.2)

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def calls(trace_file):
    """The traced calls in order, as (function, argument, returned) with the
    argument and the value returned as numbers or None."""
    with open(trace_file, "rb") as f:
        trace = f.read(CAP).decode("latin-1")
    found = []
    for line in trace.splitlines():
        call = re.search(r":Call KERNEL32\.(\w+)\(([0-9a-f]*)", line)
        if call:
            found.append([call.group(1), int(call.group(2), 16) if call.group(2) else None, None])
        done = re.search(r":Ret  KERNEL32\.(\w+)\(\) retval=([0-9a-f]+)", line)
        if done and found and found[-1][0] == done.group(1):
            found[-1][2] = int(done.group(2), 16)
    return found


def check_code_page(made, what):
    """The code page set to UTF-8 before the first write, and put back after
    the last, in the calls `made`."""
    names = [name for name, _, _ in made]
    expect("ReadConsoleW" in names and "WriteConsoleW" in names,
           f"{what}: the console is not read and written as one: {sorted(set(names))}")
    sets = [(at, argument, returned) for at, (name, argument, returned) in enumerate(made)
            if name == "SetConsoleOutputCP"]
    expect(len(sets) == 2, f"{what}: the code page set {len(sets)} times, not twice: {sets}")
    first_write = names.index("WriteConsoleW")
    last_console = max(at for at, name in enumerate(names) if name in ("WriteConsoleW", "ReadConsoleW"))
    (set_at, set_to, set_ok), (back_at, back_to, back_ok) = sets
    expect(set_to == UTF8 and set_ok == 1 and set_at < first_write,
           f"{what}: the code page is not 65001 before the first write: {sets}")
    expect(back_to == FOUND and back_ok == 1 and back_at > last_console,
           f"{what}: the code page found, {FOUND}, is not put back after the last read and write: {sets}")


def main(wine, prefix, program):
    prefix = os.path.abspath(prefix)
    base = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX"):
        base.pop(variable, None)
    # The trace's functions, kept in the prefix's registry; they are traced
    # only in runs that turn the relay channel on.
    subprocess.run([wine, "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude", "/t", "REG_SZ",
                    "/d", TRACED, "/f"], env=base, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True, timeout=120)
    with tempfile.TemporaryDirectory() as folder:
        traces = [os.path.join(folder, f"trace{n}.txt") for n in (1, 2)]
        script = os.path.join(folder, "run.sh")
        with open(script, "w") as f:
            # Ctrl-Z goes to the console, not to the terminal's job control; the
            # shell outlives a Ctrl-C that reaches it too, to show the status.
            f.write("stty susp undef\ntrap true INT\n")
            for trace in traces:
                f.write(f"WINEDEBUG=-all,+relay {shlex.quote(wine)} {shlex.quote(program)} "
                        f"2>{shlex.quote(trace)}; echo \"status=$?.\"\n")
        terminal = Terminal(folder, base)
        try:
            terminal.keys(f"sh {shlex.quote(script)}", "Enter")
            terminal.wait_for(r"Enter your Choice :")
            # A dictionary of two words typed in UTF-8: é typed after a
            # Backspace that took ë whole, a Ctrl-Z within the second word.
            terminal.keys("1", "Enter")
            terminal.wait_for("INSERT THE WORD")
            terminal.keys("Müller-cafë", "BSpace", "é", "Enter")
            terminal.keys("grün", "Enter", "n", "Enter", "1", "Enter")
            terminal.keys("2", "Enter", "a", "C-z", "b", "Enter", "m", "Enter", "1", "Enter")
            terminal.keys("5", "Enter")
            shown = terminal.wait_for(r"->m")
            expect("Müller-café->grün a^Zb->m" in shown,
                   f"the listing is not 'Müller-café->grün a^Zb->m':\n{shown}")
            # Ctrl-Z then Enter at the menu ends the input.
            terminal.keys("1", "Enter")
            terminal.wait_for(r"(?s)->m.*Enter your Choice :")
            terminal.keys("C-z", "Enter")
            shown = terminal.wait_for(r"status=\d+\.", 20)
            expect("status=0." in shown, f"Ctrl-Z then Enter did not end the run with status 0:\n{shown}")
            check_code_page(calls(traces[0]), "a session ended by Ctrl-Z")

            # Ctrl-C while a word is typed ends the run.
            shown = terminal.wait_for(r"(?s)status=0\..*Enter your Choice :")
            terminal.keys("2", "Enter")
            terminal.wait_for(r"(?s)status=0\..*ENTER YOUR WORD")
            terminal.keys("ab", "C-c")
            shown = terminal.wait_for(r"(?s)status=0\..*status=\d+\.", 20)
            status = re.findall(r"status=(\d+)\.", shown)[-1]
            # Broken off, as a signal ends it on Linux: never the status of a
            # run that ended at the end of its input.
            expect(status != "0", f"Ctrl-C ended the run with status 0, as the end of input does:\n{shown}")
            made = calls(traces[1])
            sets = [argument for name, argument, _ in made if name == "SetConsoleOutputCP"]
            expect(sets == [UTF8, FOUND], f"after Ctrl-C the code page is not put back: {sets}")
            after = shown[shown.rindex("ENTER YOUR WORD"):shown.rindex("status=")]
            expect("ENTER" not in after[len("ENTER YOUR WORD"):] and "Choice" not in after,
                   f"the run went on after Ctrl-C:\n{shown}")
        finally:
            terminal.close()
    print("at Wine's console: read and written as a console, the code page 65001 while the program "
          "runs and put back after, UTF-8 words and Backspace, Ctrl-Z Enter ending the input with "
          f"status 0 and kept within a word, and Ctrl-C ending the run (status {status})")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
