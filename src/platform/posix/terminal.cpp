#include "platform/posix/terminal.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/posix/wait.h"

// The handlers call only functions that are safe in a signal handler; the
// redraw waits for the wait for a key that they interrupt. (libedit's own
// handling, EL_SIGNAL, acts only while a line is edited, and redraws from
// within the signal.)

namespace platform {
namespace {

termios original_modes;             // the terminal's modes as TakeOverTerminal found them
volatile sig_atomic_t redraw = 0;   // the program was continued: draw the line again
volatile sig_atomic_t resized = 0;  // the terminal changed size

// The signals whose default action ends the program, with or without a core
// dump; SIGPIPE among them, which at its default ends the program as it
// ends any filter.
constexpr int kEndingSignals[] = {SIGINT,
                                  SIGQUIT,
                                  SIGTERM,
                                  SIGHUP,
                                  SIGPIPE,
                                  SIGUSR1,
                                  SIGUSR2,
                                  SIGALRM,
                                  SIGVTALRM,
                                  SIGPROF,
                                  SIGXCPU,
                                  SIGXFSZ,
                                  SIGABRT,
                                  SIGSEGV,
                                  SIGBUS,
                                  SIGFPE,
                                  SIGILL,
                                  SIGSYS};

// A signal that ends the program: installed to act once (SA_RESETHAND), so
// the signal raised again, or the fault met again on return, ends the
// program as it would have.
extern "C" void OnEnding(int signal_number) {
  PutBackModes();
  ::raise(signal_number);
}

// SIGTSTP: stops the program with the terminal as it was, then takes up the
// modes it was in again. SIGCONT is blocked while this runs: the shell may
// have stopped the rest of the job and continued it already, before this
// handler got as far as stopping, and a stop then would never be continued.
extern "C" void OnStop(int signal_number) {
  const int saved_errno = errno;
  termios current;
  const bool known = ::tcgetattr(STDIN_FILENO, &current) == 0;
  PutBackModes();
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGCONT) != 1) {  // else continued already: no stop
    struct sigaction stop {};
    struct sigaction mine {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signal_number, &stop, &mine);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    ::raise(signal_number);
    ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &just_this, nullptr);
    ::sigaction(signal_number, &mine, nullptr);
  }
  if (known) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &current);
  redraw = 1;
  errno = saved_errno;
}

extern "C" void OnContinue(int) { redraw = 1; }
extern "C" void OnResize(int) { resized = 1; }

// Installs `handler` for `signal_number` when the signal has its default
// action. `blocked`, when not 0, is a signal held back while it runs.
void Handle(int signal_number, void (*handler)(int), int flags, int blocked = 0) {
  struct sigaction action {};
  struct sigaction before {};
  ::sigaction(signal_number, nullptr, &before);
  if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) return;
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  if (blocked != 0) sigaddset(&action.sa_mask, blocked);
  ::sigaction(signal_number, &action, nullptr);
}

// The signals that ask for a redraw are blocked from the look at their
// flags until the wait, which unblocks them as it starts: one that came in
// between would otherwise be acted on only after the next key.
int WaitForInput(void (*act)(Asked)) {
  sigset_t redrawing;
  sigemptyset(&redrawing);
  for (int signal_number : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&redrawing, signal_number);
  while (true) {
    sigset_t usual_mask;  // as it was: those signals not blocked
    ::sigprocmask(SIG_BLOCK, &redrawing, &usual_mask);
    if (resized) {
      resized = 0;
      redraw = 0;  // a resize draws the line again anyway
      act(Asked::kResize);
    }
    if (redraw) {
      redraw = 0;
      act(Asked::kRedraw);
    }
    const int waited = Wait(STDIN_FILENO, false, -1, &usual_mask);
    const int wait_error = errno;
    ::sigprocmask(SIG_SETMASK, &usual_mask, nullptr);
    if (waited >= 0) return 0;
    if (wait_error != EINTR) {
      errno = wait_error;
      return -1;
    }
  }
}

void HandleSignals() {
  for (int ending : kEndingSignals) Handle(ending, OnEnding, static_cast<int>(SA_RESETHAND));
  // Restarting: a write cut short by a resize would lose what it wrote.
  Handle(SIGTSTP, OnStop, SA_RESTART, SIGCONT);
  Handle(SIGCONT, OnContinue, SA_RESTART);
  Handle(SIGWINCH, OnResize, SA_RESTART);
}

}  // namespace

bool TakeOverTerminal() {
  static const bool taken = [] {
    if (::tcgetattr(STDIN_FILENO, &original_modes) != 0) return false;
    std::atexit(PutBackModes);
    HandleSignals();
    return true;
  }();
  return taken;
}

void PutBackModes() { ::tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes); }

bool ReadKeyByKey() {
  termios modes;
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) return false;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) == 0;
}

bool InLineMode() {
  termios modes;
  return ::tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ICANON) != 0;
}

void ForgetRedraw() { redraw = 0; }

long ReadKeys(char* into, std::size_t room, void (*act)(Asked)) {
  while (true) {
    if (WaitForInput(act) != 0) return -1;
    const long got = ::read(STDIN_FILENO, into, room);
    if (got >= 0 || (errno != EINTR && !WouldBlock(errno))) return got;
  }
}

bool InputBy(std::chrono::steady_clock::time_point deadline) {
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    const int ready =
        Wait(STDIN_FILENO, false, static_cast<int>(std::max<decltype(left)>(left, 0)));
    if (ready >= 0) return ready == 1;
    if (errno != EINTR) return false;
  }
}

std::size_t TerminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::string_view LocaleCharacterSet() { return nl_langinfo(CODESET); }

std::FILE* OpenMemoryStream(char** bytes, std::size_t* size) {
  return ::open_memstream(bytes, size);
}

}  // namespace platform
