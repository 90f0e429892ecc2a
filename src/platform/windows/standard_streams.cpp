#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_text.h"

namespace platform {
namespace {

// The console that the standard stream `which` is, or null when it is a
// file, a pipe or nothing.
HANDLE ConsoleOf(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

// The most bytes read or written by one call.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;

// The C library's error number for the failure `error` of a read or write
// of `handle`, so that the message names it as on other systems.
int ErrnoFor(HANDLE handle, DWORD error) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return EBADF;  // the stream is closed
  switch (error) {
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: return EBADF;  // not open for this
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;  // the reader of a pipe has left
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return EISDIR;
    case ERROR_INVALID_FUNCTION: {  // a read or write the handle does not take
      BY_HANDLE_FILE_INFORMATION file;
      const bool folder = ::GetFileInformationByHandle(handle, &file) &&
                          (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return folder ? EISDIR : EBADF;
    }
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

// ---- The output code page --------------------------------------------------

// The console's output code page to put back when the run ends, or 0.
UINT restore_code_page = 0;

void RestoreCodePage() {
  if (restore_code_page != 0) ::SetConsoleOutputCP(restore_code_page);
}

// Ends a run that Ctrl-C or Ctrl-Break broke off: the code page put back,
// and the status Windows gives such a run, as a signal ends it on Linux.
[[noreturn]] void EndBrokenOff() {
  RestoreCodePage();
  ::ExitProcess(CONTROL_C_EXIT);
}

// Ctrl-C and Ctrl-Break end the run here: left to the next handler, the
// system's, it could end with 0 under Wine. The console's closing puts the
// code page back, then the system's handler ends the run.
BOOL WINAPI RestoreCodePageOnSignal(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) EndBrokenOff();
  RestoreCodePage();
  return FALSE;
}

// ---- A console -------------------------------------------------------------

constexpr std::size_t kPiece = 4096;  // units read, or bytes written, at a time

struct ConsoleInput {
  HANDLE handle = nullptr;
  std::array<wchar_t, kPiece> read;  // one read of the console's line input
  std::array<char16_t, kPiece> units;
  std::array<char, ConsoleInputDecoder::Room(kPiece)>
      text;  // the read as UTF-8: [next, end) not yet taken
  std::size_t next = 0;
  std::size_t end = 0;
  ConsoleInputDecoder decoder;
};

struct ConsoleOutput {
  HANDLE handle = nullptr;
  std::array<char16_t, ConsoleOutputEncoder::Room(kPiece)> units;
  std::array<wchar_t, ConsoleOutputEncoder::Room(kPiece)> written;
  ConsoleOutputEncoder encoder;
};

ConsoleInput console_input;
ConsoleOutput console_output;

// Reads through the console's line input, which lets the person edit the
// line (keys, history with Up and F7) before Enter hands it over, as UTF-16.
long ReadConsoleText(char* into, std::size_t room) {
  ConsoleInput& in = console_input;
  while (in.next == in.end) {
    if (in.decoder.Ended()) return 0;
    DWORD got = 0;
    if (!::ReadConsoleW(
            in.handle, in.read.data(), static_cast<DWORD>(in.read.size()), &got, nullptr)) {
      errno = EIO;
      return -1;
    }
    // Nothing read: Ctrl-C or Ctrl-Break broke the read off. The run ends
    // as the handler above ends it, whether or not that handler, on a
    // thread of its own, has run yet: never as at the end of the input.
    if (got == 0) EndBrokenOff();
    std::transform(in.read.begin(), in.read.begin() + got, in.units.begin(), [](wchar_t unit) {
      return static_cast<char16_t>(unit);
    });
    in.next = 0;
    in.end = in.decoder.Take(std::u16string_view(in.units.data(), got), in.text.data());
  }
  const std::size_t part = std::min(room, in.end - in.next);
  std::memcpy(into, in.text.data() + in.next, part);
  in.next += part;
  return static_cast<long>(part);
}

// Shows UTF-8 as such whatever the console's code page, and on versions of
// Windows where writing UTF-8 bytes to the console loses characters.
long WriteConsoleText(const char* from, std::size_t size) {
  ConsoleOutput& out = console_output;
  const std::size_t part = std::min(size, kPiece);
  const std::size_t count = out.encoder.Take(std::string_view(from, part), out.units.data());
  std::transform(out.units.begin(),
                 out.units.begin() + static_cast<std::ptrdiff_t>(count),
                 out.written.begin(),
                 [](char16_t unit) { return static_cast<wchar_t>(unit); });
  for (std::size_t done = 0; done < count;) {
    DWORD put = 0;
    if (!::WriteConsoleW(out.handle,
                         out.written.data() + done,
                         static_cast<DWORD>(count - done),
                         &put,
                         nullptr) ||
        put == 0) {
      errno = EIO;
      return -1;
    }
    done += put;
  }
  return static_cast<long>(part);
}

}  // namespace

void PrepareStandardStreams() {
  // The C library's text mode would turn line feeds into CR LF and stop
  // reading at Ctrl-Z. Standard error too, so that its messages are the
  // same bytes as elsewhere.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  console_input.handle = ConsoleOf(STD_INPUT_HANDLE);
  console_output.handle = ConsoleOf(STD_OUTPUT_HANDLE);
  // Standard error's messages are UTF-8 too, written by the C library.
  const UINT found = ::GetConsoleOutputCP();
  if (CodePageToRestore(found) != 0 && ::SetConsoleOutputCP(kUtf8CodePage)) {
    restore_code_page = found;
    std::atexit(RestoreCodePage);
    ::SetConsoleCtrlHandler(RestoreCodePageOnSignal, TRUE);
  }
}

long ReadStandardInput(char* into, std::size_t room) {
  if (console_input.handle != nullptr) return ReadConsoleText(into, room);
  HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD got = 0;
  if (::ReadFile(handle,
                 into,
                 static_cast<DWORD>(std::min<std::size_t>(room, kMostAtOnce)),
                 &got,
                 nullptr)) {
    return static_cast<long>(got);
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE) return 0;  // the writer of a pipe has left: the end of input
  errno = ErrnoFor(handle, error);
  return -1;
}

long WriteStandardOutput(const char* from, std::size_t size) {
  if (console_output.handle != nullptr) return WriteConsoleText(from, size);
  HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD put = 0;
  if (::WriteFile(handle,
                  from,
                  static_cast<DWORD>(std::min<std::size_t>(size, kMostAtOnce)),
                  &put,
                  nullptr)) {
    return static_cast<long>(put);
  }
  errno = ErrnoFor(handle, ::GetLastError());
  return -1;
}

bool StandardInputIsTerminal() { return ConsoleOf(STD_INPUT_HANDLE) != nullptr; }
bool StandardOutputIsTerminal() { return ConsoleOf(STD_OUTPUT_HANDLE) != nullptr; }

}  // namespace platform
