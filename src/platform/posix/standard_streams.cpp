#include "platform/standard_streams.h"

#include <unistd.h>

#include "platform/posix/wait.h"

namespace platform {

void PrepareStandardStreams() {}

long ReadStandardInput(char* into, std::size_t room) {
  return ReadWaiting(STDIN_FILENO, into, room);
}

long WriteStandardOutput(const char* from, std::size_t size) {
  return WriteWaiting(STDOUT_FILENO, from, size);
}

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace platform
