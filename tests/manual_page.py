#!/usr/bin/env python3
"""The manual page against the program: it lints clean, its menu is the
program's menu line for line, every text it quotes is one the program
prints, its version is the program's, each exit status it lists is one the
program gives with the message the page shows, what it says of the copies
of a word is what the program does, its examples run, and every line of it
fits 80 columns as man shows it.

The page is linted with mandoc, or with groff where mandoc is missing, and
read as that tool renders it, overstrikes removed.

usage: manual_page.py PROGRAM PAGE
"""
import os
import re
import shutil
import signal
import subprocess
import sys

import capped

# A session that passes every prompt and message the page quotes.
SESSION = b"3 w 1 1 sun star y moon satellite n 1 5 1 9 2\n"
# Copies of e stored after c, the root; with c removed the later copy of e
# is the one nearest the root, and the update finds it.
COPIES = b"1\nc C y a A y e E1 y e E2 n\n1\n4\nc\n1\n3\ne\nNEW\n1\n5\n2\n"
COPIES_LISTED = b"a->A e->NEW e->E1 "


def tool_output(command):
    got = capped.run(command, capture_output=True, timeout=60)
    return got.returncode, got.stdout.decode(), got.stderr.decode()


def lint_and_render(page):
    """Lint messages (empty when clean) and the page as plain text."""
    if shutil.which("mandoc"):
        status, out, err = tool_output(["mandoc", "-Tlint", page])
        lint = out + err + (f"mandoc -Tlint: status {status}\n" if status else "")
        rendered = tool_output(["mandoc", "-Tascii", "-Owidth=78", page])[1]
    else:
        lint = tool_output(["groff", "-man", "-ww", "-z", page])[2]
        rendered = tool_output(["groff", "-man", "-Tascii", "-P-c", "-rLL=78n", page])[1]
    return lint, re.sub(r".\x08", "", rendered)


def sections(rendered):
    """The rendered page's sections by heading: heading -> lines."""
    found = {}
    heading = None
    for line in rendered.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]+", line):
            heading = line
            found[heading] = []
        elif heading:
            found[heading].append(line)
    return found


def quoted_texts(page_source):
    """The program's texts the page quotes: the bold ones in double quotes."""
    texts = re.findall(r'^\.RB \\\(dq "?(.*?)"? \\\(dq', page_source, re.M)
    return [text.replace("\\-", "-") for text in texts]


def example_blocks(lines):
    """The commands of the EXAMPLES section: runs of lines indented as the
    displays are, each run one shell script."""
    blocks, block = [], []
    for line in lines + [""]:
        if line.startswith(" " * 14):
            block.append(line[14:])
        elif block:
            blocks.append("\n".join(block) + "\n")
            block = []
    return blocks


def too_wide(page):
    """The lines wider than 80 columns as man shows the page at 80 (or, where
    man is missing, as mandoc or groff renders it at 80)."""
    if shutil.which("man"):
        shown = subprocess.run(["man", "-l", page], capture_output=True, timeout=60,
                               env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="")).stdout
    elif shutil.which("mandoc"):
        shown = tool_output(["mandoc", "-Tutf8", "-Owidth=80", page])[1].encode()
    else:
        shown = tool_output(["groff", "-man", "-Tutf8", "-P-c", "-rLL=80n", page])[1].encode()
    lines = re.sub(r".\x08", "", shown.decode("utf-8", "replace")).expandtabs().splitlines()
    return [line for line in lines if len(line) > 80]


def run(program, arguments=(), **options):
    options.setdefault("input", b"")
    return capped.run([program, *arguments], capture_output=True, timeout=60, **options)


def status_after_signal(program, signal_number):
    """The program waiting for input, ended by the signal (SIGINT as by
    Ctrl-C): the status a shell reports."""
    child = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    child.stdout.read1(1)  # the menu is out, so the program waits for input
    child.send_signal(signal_number)
    child.wait(timeout=60)
    child.stdin.close()
    child.stdout.close()
    return 128 - child.returncode if child.returncode < 0 else child.returncode


def status_after_reader_left(program):
    """The program writing to a pipe whose reader has left: the status a
    shell reports."""
    reading, writing = os.pipe()
    os.close(reading)
    got = subprocess.run([program], input=SESSION, stdout=writing, timeout=60,
                         preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    os.close(writing)
    return 128 - got.returncode if got.returncode < 0 else got.returncode


def main(program, page):
    faults = []
    lint, rendered = lint_and_render(page)
    if lint:
        faults.append(f"lint:\n{lint}")
    parts = sections(rendered)
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "LINE EDITING", "EXIT STATUS",
                    "ENVIRONMENT", "EXAMPLES", "NOTES", "BUGS", "SEE ALSO"):
        if heading not in parts:
            faults.append(f"no section {heading}")

    # The menu, line for line (the page drops the blank that ends most lines).
    printed = run(program, input=b"0 2\n").stdout.decode()
    menu = [line.rstrip() for line in printed.splitlines() if re.match(r"\d+\.", line)]
    shown = [line.strip() for line in parts.get("DESCRIPTION", [])
             if re.match(r"\s+\d+\.\S", line)]
    if len(menu) != 9 or shown != menu:
        faults.append(f"the page's menu {shown} is not the program's {menu}")

    # Every text quoted is printed by the program.
    version = run(program, ["--version"]).stdout.decode()
    printed = run(program, input=SESSION).stdout.decode() + version
    quoted = quoted_texts(open(page, encoding="utf-8").read())
    if len(quoted) < 5:
        faults.append(f"only {len(quoted)} quoted texts found")
    faults += [f"quoted {text!r}, which the program does not print"
               for text in quoted if text not in printed]
    title = rendered.splitlines()[-1] if rendered.strip() else ""
    if version.strip() not in title:
        faults.append(f"the page's footer {title.strip()!r} does not name {version.strip()!r}")

    # Each exit status: what makes the program give it, and what it writes
    # on standard error then, which the page must show.
    listed = [int(n) for n in re.findall(r"^\s{7}(\d+)(?:\s{2}|$)", "\n".join(parts.get("EXIT STATUS", [])),
                                          re.M)]
    exit_text = "\n".join(line.strip() for line in parts.get("EXIT STATUS", []))
    with open("/dev/full", "wb") as full:
        directory = os.open(os.path.dirname(os.path.abspath(page)), os.O_RDONLY | os.O_DIRECTORY)
        try:
            outcomes = {
                0: [run(program, input=b"0 2\n"), run(program)],
                1: [run(program, input=None, stdin=directory),
                    capped.run([program], input=SESSION, stdout=full, stderr=subprocess.PIPE,
                                   timeout=60)],
                2: [run(program, ["foo"])],
            }
        finally:
            os.close(directory)
    for status, results in outcomes.items():
        for result in results:
            if result.returncode != status:
                faults.append(f"expected status {status}, got {result.returncode}")
            message = result.stderr.decode()
            if (status == 0) != (message == ""):
                faults.append(f"status {status} with {message!r} on standard error")
            for line in message.splitlines():
                if line not in exit_text:
                    faults.append(f"status {status}: the page does not show {line!r}")
    signalled = {130: status_after_signal(program, signal.SIGINT),
                 141: status_after_reader_left(program),
                 143: status_after_signal(program, signal.SIGTERM)}
    for status, got in signalled.items():
        if got != status:
            faults.append(f"expected status {status} after a signal, got {got}")
    if sorted(listed) != sorted(list(outcomes) + list(signalled)):
        faults.append(f"the page lists the exit statuses {listed}")

    # The copies of a word: the page says which one choices 3 and 4 find,
    # and a removal that lifts a later copy above the first shows it.
    description = " ".join(" ".join(parts.get("DESCRIPTION", [])).split())
    copies = [sentence for sentence in description.split(". ") if "act on the copy" in sentence]
    if len(copies) != 1 or "nearest the root" not in copies[0] or "first" in copies[0].split(
            "nearest")[0]:
        faults.append(f"the page says of the copies {copies!r}")
    listed_copies = run(program, input=COPIES).stdout
    if COPIES_LISTED not in listed_copies:
        faults.append(f"the copy nearest the root was not the one updated: {listed_copies[-80:]!r}")

    wide = too_wide(page)
    faults += [f"wider than 80 columns: {line!r}" for line in wide]

    # The examples run: each builds, lists and leaves.
    examples = example_blocks(parts.get("EXAMPLES", []))
    path = os.path.dirname(os.path.abspath(program)) + os.pathsep + os.environ.get("PATH", "")
    if len(examples) != 2:
        faults.append(f"{len(examples)} examples found, not 2")
    for example in examples:
        got = capped.run(["sh", "-c", example], capture_output=True, timeout=60,
                             env=dict(os.environ, PATH=path))
        if got.returncode != 0 or b"sun->star " not in got.stdout:
            faults.append(f"the example {example!r} gave status {got.returncode}")

    for fault in faults:
        print(fault)
    if faults:
        raise AssertionError(f"{len(faults)} faults")
    print(f"the page's {len(menu)} menu lines, {len(quoted)} quoted texts, {len(listed)} exit "
          f"statuses and {len(examples)} examples match the program")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
