"""Sessions typed into the program and compared with the reference model."""
import random
import sys

import capped
import dialogue


class Typed:
    """The bytes of a session, said token by token, each token followed by
    a blank that `rng` picks from `blanks`."""

    def __init__(self, rng, blanks):
        self.rng, self.blanks, self.parts = rng, blanks, []

    def say(self, *tokens):
        for token in tokens:
            self.parts.append(token)
            self.parts.append(self.rng.choice(self.blanks))

    def bytes(self, cut_chance):
        """The session; with the chance `cut_chance` its input ends anywhere."""
        data = b"".join(self.parts)
        if self.rng.random() < cut_chance:
            data = data[:self.rng.randint(0, len(data))]
        return data


def main(session, count, seed):
    """For a script given PROGRAM [SESSIONS]: checks SESSIONS (`count`
    when not given) sessions made by session(rng), rng seeded with `seed`."""
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else count
    rng = random.Random(seed)
    return check(program, (session(rng) for _ in range(count)))


def check(program, sessions):
    """Types each session of `sessions` (bytes) into `program` and compares
    what it prints, its exit status and its silence on standard error with
    the model's. Returns 0 when every session matches, else 1 after printing
    the first that differs, by its first differing byte."""
    count = 0
    for n, typed in enumerate(sessions):
        expected, status = dialogue.run(typed)
        got = capped.run([program], input=typed, capture_output=True, timeout=30)
        count += 1
        if got.returncode != status or got.stdout != expected or got.stderr:
            print(f"session {n} differs; typed: {typed!r}")
            for at, (x, y) in enumerate(zip(expected, got.stdout)):
                if x != y:
                    break
            else:
                at = min(len(expected), len(got.stdout))
            print(f"first difference at byte {at}: expected {expected[at:at + 80]!r}, "
                  f"printed {got.stdout[at:at + 80]!r}; status {got.returncode}; "
                  f"errors {got.stderr[:300]!r}")
            return 1
    print(f"{count} sessions match")
    return 0
