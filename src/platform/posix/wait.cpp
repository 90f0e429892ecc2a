#include "platform/posix/wait.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// True when a call on `fd` failed only because the descriptor does not
// block; waits until it is ready. Otherwise false, with errno the failed
// call's.
bool WaitedUntilReady(int fd, bool for_writing) {
  const int cause = errno;
  if (!WouldBlock(cause)) return false;
  while (Wait(fd, for_writing, -1) < 0) {
    if (errno != EINTR) {
      errno = cause;  // report the failed call, not the wait
      return false;
    }
  }
  return true;
}

}  // namespace

// POSIX allows two names for the error; on Linux they are one.
bool WouldBlock(int error) {
#if EAGAIN == EWOULDBLOCK
  return error == EAGAIN;
#else
  return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

// A pselect, which takes the signal mask for the wait alone, and which a
// signal interrupts even where its handler asks for calls to be restarted.
int Wait(int fd, bool for_writing, int milliseconds, const sigset_t* mask) {
  if (fd < 0 || fd >= FD_SETSIZE) {  // no room for it in an fd_set
    errno = EBADF;
    return -1;
  }
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(fd, &ready);
  timespec limit{milliseconds / 1000, milliseconds % 1000 * 1000000L};
  const int waited = ::pselect(fd + 1,
                               for_writing ? nullptr : &ready,
                               for_writing ? &ready : nullptr,
                               nullptr,
                               milliseconds < 0 ? nullptr : &limit,
                               mask);
  return waited > 0 ? 1 : waited;
}

long ReadWaiting(int fd, char* into, std::size_t room) {
  while (true) {
    const long got = ::read(fd, into, room);
    if (got >= 0 || !WaitedUntilReady(fd, false)) return got;
  }
}

long WriteWaiting(int fd, const char* from, std::size_t size) {
  while (true) {
    const long put = ::write(fd, from, size);
    if (put >= 0 || !WaitedUntilReady(fd, true)) return put;
  }
}

}  // namespace platform
