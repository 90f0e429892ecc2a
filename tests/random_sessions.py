#!/usr/bin/env python3
"""Random sessions that mix every menu choice, typed into the program and
compared byte for byte with the reference model of the dialogue.

usage: random_sessions.py PROGRAM [SESSIONS]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
import against_model  # noqa: E402

WORDS = [b"a", b"b", b"c", b"d", b"e", b"m", b"t", b"Apple", b"apple", b"car", b"card",
         b"\xc3\xa9", b"\xff"]
BLANKS = [b" ", b"\n", b"\t", b"\r\n", b"  \n "]
# Continue answers that end the run: every character but 1 does, those that
# mean yes at the prompt of a new dictionary too.
ENDING_ANSWERS = [b"2", b"0", b"n", b"x", b"y", b"Y", b"yes"]


def word(rng):
    return rng.choice(WORDS)


def session(rng):
    typed = against_model.Typed(rng, BLANKS)
    say = typed.say
    passes = rng.randint(1, 25)
    # Most sessions end at the last continue prompt, with any answer but 1;
    # the others go on to a menu that the input ends at.
    last_answer = rng.choice(ENDING_ANSWERS) if rng.random() < 0.7 else b"1"
    for n in range(passes, 0, -1):
        choice = rng.choice([1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9, 0, 11, -1])
        say(str(choice).encode())
        if choice == 1:
            for n in range(rng.randint(1, 8), 0, -1):
                say(word(rng), b"M" + str(n).encode(), rng.choice([b"y", b"Y"]) if n > 1 else b"n")
        elif choice == 2:
            say(word(rng), b"m" + str(rng.randint(0, 99)).encode())
        elif choice == 3:
            say(word(rng), b"u" + str(rng.randint(0, 99)).encode())
        elif choice == 4:
            say(word(rng))
        say(b"1" if n > 1 else last_answer)
    return typed.bytes(0.3)


if __name__ == "__main__":
    sys.exit(against_model.main(session, 400, 20261222))
