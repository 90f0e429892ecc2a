#!/usr/bin/env python3
"""Sessions on trees of every shape, typed into the program and compared byte
for byte with the reference model of the dialogue, which walks from the root.

Each builds a dictionary whose words were typed sorted, reversed, in a
zigzag, as two long branches from a middle word, or in no order, with copies
of a few words among them, and then adds, updates and removes (the root too,
and words stored many times), lists and draws the tree, and now and then
builds a new dictionary. Run on the program that finds places through its
order index from the first operation, in small blocks, it shows that every
place the index finds is the one the walk finds.

usage: shaped_sessions.py PROGRAM [SESSIONS]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "model"))
import against_model  # noqa: E402


def name(n):
    return b"w%03d" % n


def shaped(rng, count):
    """Word numbers in one of the typing orders that give the tree its shape."""
    shape = rng.choice(["sorted", "reversed", "zigzag", "two branches", "no order"])
    numbers = list(range(count))
    if shape == "reversed":
        numbers.reverse()
    elif shape == "zigzag":
        numbers = [numbers[i // 2] if i % 2 == 0 else numbers[-1 - i // 2] for i in range(count)]
    elif shape == "two branches":
        middle = count // 2
        numbers = [middle]
        for step in range(1, count):
            for n in (middle + step, middle - step):
                if 0 <= n < count and len(numbers) < count:
                    numbers.append(n)
    elif shape == "no order":
        rng.shuffle(numbers)
    # Copies: some words typed again, next to the first or later on.
    typed = []
    for n in numbers:
        typed.append(n)
        if rng.random() < 0.15:
            typed.append(n if rng.random() < 0.5 else rng.choice(numbers))
    return typed


def session(rng):
    typed = against_model.Typed(rng, [b" ", b"\n"])
    say = typed.say

    def create():
        words = shaped(rng, rng.randint(1, 60))
        say(b"1")
        for i, n in enumerate(words):
            say(name(n), b"M%d" % i, b"y" if i + 1 < len(words) else b"n")
        return max(words) + 2

    top = create()
    say(b"1")
    passes = rng.randint(10, 120)
    for p in range(passes):
        # Few distinct words, so that copies and misses are common.
        word = name(rng.randrange(top))
        pick = rng.random()
        if pick < 0.3:
            say(b"2", word, b"a%d" % p)
        elif pick < 0.5:
            say(b"3", word, b"u%d" % p)
        elif pick < 0.85:
            say(b"4", word)
        elif pick < 0.97:
            say(str(rng.randint(5, 9)).encode())
        else:
            top = create()
        say(b"1" if p + 1 < passes else b"2")
    return typed.bytes(0.2)


if __name__ == "__main__":
    sys.exit(against_model.main(session, 300, 20261224))
