"""Sessions typed into the program and compared with the reference model."""
import subprocess

import dialogue


def check(program, sessions):
    """Types each session of `sessions` (bytes) into `program` and compares
    what it prints, its exit status and its silence on standard error with
    the model's. Returns 0 when every session matches, else 1 after printing
    the first that differs, by its first differing byte."""
    count = 0
    for n, typed in enumerate(sessions):
        expected, status = dialogue.run(typed)
        got = subprocess.run([program], input=typed, capture_output=True, timeout=30)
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
