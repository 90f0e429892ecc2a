#!/usr/bin/env python3
"""The program built for another target (another processor, byte order,
signedness of char, or Windows), typed the same sessions as the reference
program built for the build machine: both must print the same bytes and end
with the same status.

The sessions are those where targets differ if they differ at all: every
transcript's input; random sessions whose words have bytes of 0x80 and above
and long shared prefixes that end at every place around the 8 bytes that
the order index compares as one number and the 7-byte heads of the sorted
build; 100,000 pairs typed in no order; and odd menu tokens.

usage: same_as_native.py REFERENCE PROGRAM TRANSCRIPTS_FOLDER [SESSIONS]
"""
import glob
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
import against_model  # noqa: E402
import capped  # noqa: E402

# Stems shared by many words, of lengths around 7, 8 and 16 bytes, each
# followed by a byte that decides the order: below 0x80, at it, above it.
STEMS = [b"", b"a", b"abcdef", b"abcdefg", b"abcdefgh", b"abcdefghi", b"/usr/share/dict",
         b"/usr/share/dicti", b"/usr/share/dictio", b"caf\xc3\xa9", b"\xff\xfe\xfd\xfc\xfb\xfa\xf9"]
ENDS = [b"", b"a", b"Z", b"\x7f", b"\x80", b"\xc3\xa9", b"\xff", b"a\xff", b"\xe2\x82\xac"]
BLANKS = [b" ", b"\n", b"\t", b"\r\n"]
ODD_CHOICES = [b"01", b"+2", b"-0", b"1x", b"2147483648", b"-2147483649", b"99999999999999999999",
               b"0x5", b"\xef\xbb\xbf5", b"5.0", b"\xc3\xa9"]


def word(rng):
    return rng.choice(STEMS) + rng.choice(ENDS) + rng.choice(ENDS)


def session(rng):
    typed = against_model.Typed(rng, BLANKS)
    say = typed.say
    passes = rng.randint(1, 30)
    for p in range(passes):
        if rng.random() < 0.1:
            say(rng.choice(ODD_CHOICES))
        else:
            choice = rng.choice([1, 2, 2, 2, 3, 4, 4, 5, 6, 7, 8, 9])
            say(str(choice).encode())
            if choice == 1:
                count = rng.randint(1, 40)
                for n in range(count):
                    say(word(rng), b"M%d" % n, b"y" if n + 1 < count else b"n")
            elif choice == 2:
                say(word(rng), b"m%d" % p)
            elif choice == 3:
                say(word(rng), b"u%d" % p)
            elif choice == 4:
                say(word(rng))
        say(b"1" if p + 1 < passes else b"2")
    return typed.bytes(0.2)


def many_pairs(rng, count):
    """`count` pairs in no order, long shared prefixes among them, then every
    listing and a few changes."""
    numbers = list(range(count))
    rng.shuffle(numbers)
    parts = [b"1\n"]
    for i, n in enumerate(numbers):
        stem = STEMS[n % len(STEMS)]
        parts.append(b"%s%07d%s %d %s\n" % (stem, n, ENDS[n % len(ENDS)], i,
                                             b"y" if i + 1 < count else b"n"))
    parts.append(b"1\n5\n1\n6\n1\n7\n1\n8\n1\n")
    for n in range(0, count, count // 50):
        parts.append(b"4 %s%07d%s 1\n" % (STEMS[n % len(STEMS)], n, ENDS[n % len(ENDS)]))
    parts.append(b"5\n2\n")
    return b"".join(parts)


def run(command, typed):
    done = capped.run(command, input=typed, capture_output=True, timeout=300)
    return done.stdout, done.returncode, done.stderr


def main():
    reference, program, transcripts = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 300
    if not os.access(reference, os.X_OK):
        print(f"no reference program at {reference}: build the dev preset first")
        return 1
    rng = random.Random(20270102)
    sessions = []
    for typed in sorted(glob.glob(os.path.join(transcripts, "*.in")) +
                        glob.glob(os.path.join(transcripts, "*", "*.in"))):
        with open(typed, "rb") as f:
            sessions.append((os.path.relpath(typed, transcripts), f.read()))
    sessions += [(f"random session {n}", session(rng)) for n in range(count)]
    sessions.append(("100,000 pairs", many_pairs(rng, 100000)))
    for name, typed in sessions:
        expected, expected_status, _ = run([reference], typed)
        printed, status, errors = run([program], typed)
        if printed != expected or status != expected_status:
            at = next((i for i, (x, y) in enumerate(zip(expected, printed)) if x != y),
                      min(len(expected), len(printed)))
            print(f"{name} differs; typed: {typed[:2000]!r}")
            print(f"sizes: {len(printed)} printed, {len(expected)} by the reference; status "
                  f"{status}, reference {expected_status}; first difference at byte {at}: "
                  f"reference {expected[at:at + 80]!r}, printed {printed[at:at + 80]!r}; "
                  f"errors {errors[:300]!r}")
            return 1
    print(f"{len(sessions)} sessions print the same bytes as the reference")
    return 0


if __name__ == "__main__":
    sys.exit(main())
