#!/usr/bin/env python3
"""Memory running out: the program, limited to 512 MiB of address space, is
given a token of a gigabyte at each prompt that stores what is typed, then
words without end, and words added one by one in descending order without
end. Each run must end with status 1 (not a signal, so no
core dump) and the one line "dictionary: out of memory" on standard error.
Not for sanitizer builds, which reserve far more address space than this.

usage: out_of_memory.py PROGRAM
"""
import resource
import subprocess
import sys
import threading

LIMIT = 512 << 20
GIGABYTE = 1 << 30

# (what comes before the huge token, a name for the prompt it answers)
PROMPTS = [
    (b"1\n", "the word of a new dictionary"),
    (b"1\nw ", "the meaning of a new dictionary"),
    (b"2\n", "the word to add"),
    (b"2\nw ", "the meaning to add"),
    (b"1\nw m n 1 3\n", "the word to update"),
    (b"1\nw m n 1 3\nw ", "the new meaning"),
    (b"1\nw m n 1 4\n", "the word to remove"),
]


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


def huge_token(before):
    yield before
    block = b"a" * (1 << 20)
    for _ in range(GIGABYTE // len(block)):
        yield block
    yield b" m n 2\n"


def distinct_words():
    yield b"1\n"
    number = 0
    while True:
        yield b"".join(b"w%d m%d y\n" % (n, n) for n in range(number, number + 10000))
        number += 10000


def descending_additions():
    """Words added one by one in descending order, a chain of lesser sides
    that the order index serves, until memory runs out. (In ascending order
    each would hang on the last entry, which the tree keeps, and the index
    would never be built.)"""
    number = 10**9
    while True:
        yield b"".join(b"2\nw%09d m 1\n" % n for n in range(number - 1, number - 10001, -1))
        number -= 10000


def run(program, pieces):
    """Types the pieces into the program until it stops reading; returns its
    status and standard error."""
    child = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, preexec_fn=limit_memory)

    def type_all():
        try:
            for piece in pieces:
                child.stdin.write(piece)
            child.stdin.close()
        except (BrokenPipeError, OSError):
            pass

    threading.Thread(target=type_all, daemon=True).start()
    try:
        status = child.wait(timeout=300)
    except subprocess.TimeoutExpired:
        child.kill()
        return None, b"did not end"
    return status, child.stderr.read()


def main():
    program = sys.argv[1]
    cases = [(f"a gigabyte token for {name}", huge_token(before)) for before, name in PROMPTS]
    cases.append(("distinct words without end", distinct_words()))
    cases.append(("descending words added without end", descending_additions()))
    faults = 0
    for name, pieces in cases:
        status, stderr = run(program, pieces)
        if status == 1 and stderr == b"dictionary: out of memory\n":
            print(f"ok    {name}")
        else:
            faults += 1
            print(f"FAULT {name}: status {status}, standard error {stderr[-300:]!r}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
