// The one wait of the POSIX side: ready, timed out, and a descriptor it has
// no room for, on the two ends of a pipe.
#include <gtest/gtest.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/posix/wait.h"

namespace {

TEST(Wait, ReadyAtOnceOrAfterTheTimeLimit) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(platform::Wait(ends[0], false, 1050), 0);  // nothing to read: waits it out
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1050));
  EXPECT_EQ(platform::Wait(ends[1], true, -1), 1);  // room to write
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  EXPECT_EQ(platform::Wait(ends[0], false, -1), 1);
  EXPECT_EQ(platform::Wait(ends[0], false, 0), 1);  // still unread
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(Wait, RefusesADescriptorPastTheSet) {
  errno = 0;
  EXPECT_EQ(platform::Wait(FD_SETSIZE, false, 0), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(platform::Wait(-1, false, 0), -1);
}

}  // namespace
