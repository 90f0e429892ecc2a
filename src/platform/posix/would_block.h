// The error of a call on a descriptor that does not block and was not ready,
// and the waits that let such a descriptor be read and written as one that
// blocks. POSIX only: the POSIX side of the standard streams and the editor
// use it.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

// True for the error of a call that would have had to wait: a descriptor
// that does not block (a launcher may hand the program one) was not ready.
// POSIX allows two names for the error; on Linux they are one.
inline bool WouldBlock(int error) {
#if EAGAIN == EWOULDBLOCK
  return error == EAGAIN;
#else
  return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

// True when a call on `fd` failed only because the descriptor does not
// block (a launcher may hand the program one); waits until it is ready for
// `events`. Otherwise false, with errno the failed call's.
inline bool WaitedUntilReady(int fd, short events) {
  const int cause = errno;
  if (!WouldBlock(cause)) return false;
  pollfd ready{fd, events, 0};
  while (::poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) {
      errno = cause;  // report the failed call, not the wait
      return false;
    }
  }
  return true;
}

// One read of `fd`, and one write, as on a descriptor that blocks: what
// read or write returns, after waiting while the descriptor was not ready.
inline long ReadWaiting(int fd, char* into, std::size_t room) {
  while (true) {
    const long got = ::read(fd, into, room);
    if (got >= 0 || !WaitedUntilReady(fd, POLLIN)) return got;
  }
}
inline long WriteWaiting(int fd, const char* from, std::size_t size) {
  while (true) {
    const long put = ::write(fd, from, size);
    if (put >= 0 || !WaitedUntilReady(fd, POLLOUT)) return put;
  }
}

}  // namespace platform
