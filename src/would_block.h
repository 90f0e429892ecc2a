// The error of a call on a descriptor that does not block and was not ready.
#pragma once

#include <cerrno>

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
