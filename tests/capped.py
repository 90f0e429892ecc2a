"""Runs a program as subprocess.run does, with what it prints and the memory
it holds capped: past `cap` bytes on standard output or standard error, or
past `memory_kib` of resident memory, the program is killed and the run fails
at once, saying so. A program that prints or grows without end then fails
its test in moments, where collecting everything, or waiting for the
timeout, would fill the machine's memory."""
import os
import selectors
import subprocess
import time

CAP = 64 << 20  # bytes a stream: well above what any test's case prints
MEMORY_KIB = 512 << 10  # resident memory of a program and its children: well above any case's


class Runaway(AssertionError):
    """The program printed more than the cap, or grew past its memory."""


def resident_kib(pid):
    """The resident memory of the process `pid` and of all it started, in KiB;
    0 for a process that has ended."""
    total, pending = 0, [pid]
    while pending:
        at = pending.pop()
        try:
            with open(f"/proc/{at}/status") as status:
                total += next((int(field.split()[1]) for field in status
                               if field.startswith("VmRSS:")), 0)
            for task in os.listdir(f"/proc/{at}/task"):
                with open(f"/proc/{at}/task/{task}/children") as children:
                    pending += [int(child) for child in children.read().split()]
        except (OSError, ValueError):
            pass
    return total


def check_memory(pid, what, memory_kib=MEMORY_KIB):
    """Raises Runaway when `pid` and its children hold more than `memory_kib`."""
    held = resident_kib(pid)
    if held > memory_kib:
        raise Runaway(f"{what} grew to {held >> 10} MiB, past {memory_kib >> 10}: a runaway, stopped")


def run(args, input=None, stdin=None, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        capture_output=False, timeout=None, cap=CAP, memory_kib=MEMORY_KIB, text=False,
        check=False, **options):
    """As subprocess.run(args, ...); raises Runaway when a stream that is
    piped passes `cap` bytes or the program's memory passes `memory_kib`, and
    subprocess.TimeoutExpired after `timeout` seconds, the program killed in
    each case."""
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
        what = args[0] if isinstance(args, list) else args
        try:
            while waiting.get_map() or child.poll() is None:
                left = None if deadline is None else deadline - time.monotonic()
                if left is not None and left <= 0:
                    raise subprocess.TimeoutExpired(args, timeout)
                check_memory(child.pid, what, memory_kib)
                step = 0.05 if left is None else min(left, 0.05)
                if not waiting.get_map():
                    try:
                        child.wait(step)
                    except subprocess.TimeoutExpired:
                        pass
                    continue
                for key, _ in waiting.select(step):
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
                        raise Runaway(f"{what} printed more than {cap} bytes: a runaway, stopped")
            status = child.wait()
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
