// Waiting on a descriptor: the one wait of the POSIX side, and the reads and
// writes that wait with it where a descriptor does not block. POSIX only:
// the standard streams and the terminal (terminal.h) use it.
#pragma once

#include <signal.h>

#include <cstddef>

namespace platform {

// True for the error of a call that would have had to wait: a descriptor
// that does not block (a launcher may hand the program one) was not ready.
bool WouldBlock(int error);

// Waits until `fd` (a standard stream; one past FD_SETSIZE fails with
// EBADF) is ready to be read, or with `for_writing` to be written, or until
// `milliseconds` have gone by (negative: no limit). With `mask`, the signal
// mask is `mask` for the wait alone, set and put back in the one call, so
// that a signal held back until then cuts the wait short rather than come
// unseen just before it. 1 when ready, 0 when the time ran out, -1 with
// errno set (EINTR: a signal came).
int Wait(int fd, bool for_writing, int milliseconds, const sigset_t* mask = nullptr);

// One read of `fd`, and one write, as on a descriptor that blocks: what
// read or write returns, after waiting while the descriptor was not ready.
long ReadWaiting(int fd, char* into, std::size_t room);
long WriteWaiting(int fd, const char* from, std::size_t size);

}  // namespace platform
