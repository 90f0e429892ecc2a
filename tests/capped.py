"""Runs a program as subprocess.run does, with what it prints capped: past
`cap` bytes on standard output or standard error the program is killed and
the run fails at once, saying so. A program that prints without end then
fails its test in moments, holding no more than the cap, where collecting
everything would fill the machine's memory until the timeout."""
import os
import selectors
import subprocess
import time

CAP = 64 << 20  # bytes a stream: well above what any test's case prints


class Runaway(AssertionError):
    """The program printed more than the cap."""


def run(args, input=None, stdin=None, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        capture_output=False, timeout=None, cap=CAP, text=False, check=False, **options):
    """As subprocess.run(args, ...); raises Runaway when a
    stream that is piped passes `cap` bytes, and subprocess.TimeoutExpired
    after `timeout` seconds, the program killed in both cases."""
    if capture_output:
        stdout = stderr = subprocess.PIPE
    if input is not None:
        stdin = subprocess.PIPE
        if text:
            input = input.encode()
    child = subprocess.Popen(args, stdin=stdin, stdout=stdout, stderr=stderr, **options)
    deadline = None if timeout is None else time.monotonic() + timeout
    collected = {}
    with selectors.DefaultSelector() as waiting:
        for stream in (child.stdout, child.stderr):
            if stream is not None:
                waiting.register(stream, selectors.EVENT_READ)
                collected[stream] = bytearray()
        unsent = memoryview(input or b"")
        if child.stdin is not None:
            if unsent:
                os.set_blocking(child.stdin.fileno(), False)
                waiting.register(child.stdin, selectors.EVENT_WRITE)
            else:
                child.stdin.close()
        try:
            while waiting.get_map():
                left = None if deadline is None else deadline - time.monotonic()
                if left is not None and left <= 0:
                    raise subprocess.TimeoutExpired(args, timeout)
                for key, _ in waiting.select(left):
                    if key.fileobj is child.stdin:
                        try:
                            unsent = unsent[os.write(child.stdin.fileno(), unsent[:1 << 16]):]
                        except BrokenPipeError:
                            unsent = unsent[:0]
                        if not unsent:
                            waiting.unregister(child.stdin)
                            child.stdin.close()
                        continue
                    piece = os.read(key.fileobj.fileno(), 1 << 16)
                    if not piece:
                        waiting.unregister(key.fileobj)
                        continue
                    got = collected[key.fileobj]
                    got += piece
                    if len(got) > cap:
                        raise Runaway(f"{args[0] if isinstance(args, list) else args} printed "
                                      f"more than {cap} bytes: a runaway, stopped")
            status = child.wait(None if deadline is None else max(0, deadline - time.monotonic()))
        except BaseException:
            child.kill()
            child.wait()
            raise
        finally:
            for stream in (child.stdin, child.stdout, child.stderr):
                if stream is not None:
                    stream.close()
    out, err = (None if stream is None else bytes(collected[stream])
                for stream in (child.stdout, child.stderr))
    if text:
        out, err = (None if data is None else data.decode() for data in (out, err))
    if check and status != 0:
        raise subprocess.CalledProcessError(status, args, out, err)
    return subprocess.CompletedProcess(args, status, out, err)
