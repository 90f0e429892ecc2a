#include "line_editor.h"

#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "utf8.h"

namespace {

// ---- Bytes and the editor's wide characters --------------------------------
//
// libedit edits wide characters. Typed bytes are decoded here rather than by
// libedit, which would drop any byte that is not valid UTF-8: such a byte
// becomes a code point of its own, U+DC00 plus the byte (a lone surrogate,
// which valid UTF-8 never yields), and turns back into the same byte in the
// edited line. So no typed byte is lost.

constexpr wchar_t kByteBase = 0xdc00;

bool IsByteOfItsOwn(wchar_t c) { return c >= kByteBase + 0x80 && c <= kByteBase + 0xff; }

// The character that starts `bytes`, which is not empty; `used` is set to
// the number of bytes it takes.
wchar_t Decode(std::string_view bytes, std::size_t& used) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  used = lead < 0x80 ? 1 : Utf8Length(bytes);
  if (used == 0) {
    used = 1;
    return static_cast<wchar_t>(kByteBase + lead);
  }
  if (used == 1) return lead;
  const unsigned char lead_bits[] = {0, 0, 0x1f, 0x0f, 0x07};
  auto code = static_cast<unsigned long>(lead & lead_bits[used]);
  for (std::size_t i = 1; i < used; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3fU);
  }
  return static_cast<wchar_t>(code);
}

std::wstring Widen(std::string_view bytes) {
  std::wstring wide;
  for (std::size_t used = 0; !bytes.empty(); bytes.remove_prefix(used)) {
    wide.push_back(Decode(bytes, used));
  }
  return wide;
}

void AppendNarrow(const wchar_t* from, const wchar_t* to, std::string& bytes) {
  for (; from != to; ++from) {
    const auto c = static_cast<unsigned long>(*from);
    if (IsByteOfItsOwn(*from)) {
      bytes.push_back(static_cast<char>(c - kByteBase));
    } else if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      bytes.push_back(static_cast<char>(0xc0 | (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      bytes.push_back(static_cast<char>(0xe0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      bytes.push_back(static_cast<char>(0xf0 | (c >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
}

// ---- The terminal's modes and signals --------------------------------------
//
// libedit switches the terminal's modes when it starts and around each line,
// so the modes found at start-up are kept and put back at the end, and also
// by a signal that ends the program or stops it, whether or not a line is
// being edited then. libedit's own handling (EL_SIGNAL) is left off: it acts
// only while a line is edited, and its handlers redraw from within the
// signal. These handlers call only functions that are safe in a signal
// handler; the redraw waits for the read they interrupt.

termios original_modes;             // the terminal's modes before the editor started
volatile sig_atomic_t redraw = 0;   // the program was continued: draw the line again
volatile sig_atomic_t resized = 0;  // the terminal changed size

void PutBackModes() { ::tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes); }

// SIGINT, SIGQUIT, SIGTERM, SIGHUP: installed to act once (SA_RESETHAND),
// so the signal raised again ends the program as it would have.
extern "C" void OnEnding(int signal_number) {
  PutBackModes();
  ::raise(signal_number);
}

// SIGTSTP: stops the program with the terminal as it was, then takes up the
// modes it was in again.
extern "C" void OnStop(int signal_number) {
  const int saved_errno = errno;
  termios current;
  const bool known = ::tcgetattr(STDIN_FILENO, &current) == 0;
  PutBackModes();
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
  if (known) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &current);
  redraw = 1;
  errno = saved_errno;
}

extern "C" void OnContinue(int) { redraw = 1; }
extern "C" void OnResize(int) { resized = 1; }

// Installs `handler` for `signal_number` unless the signal is ignored. Not
// restarting: a read waiting for a key returns, so the line is redrawn at once.
void Handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  struct sigaction before {};
  ::sigaction(signal_number, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

// ---- The editor ------------------------------------------------------------

struct Editor {
  EditLine* el = nullptr;
  HistoryW* history = nullptr;
  std::wstring prompt;  // what the prompt callback shows: the line in progress
  const console::CompletionSource* complete = nullptr;  // of the line being edited
  wchar_t key = 0;                                      // the key read last
  wchar_t previous_key = 0;                             // the key before it
  // Bytes read from the terminal and not yet decoded: in[next, end).
  char in[4096];
  std::size_t next = 0;
  std::size_t end = 0;
};

Editor editor;

wchar_t* Prompt(EditLine*) { return editor.prompt.data(); }

// Acts on a signal that came while waiting for a key.
void AfterSignal() {
  if (resized) {
    // The line is drawn again from the start of the row the cursor is on,
    // which is where it starts unless it is longer than a row.
    resized = 0;
    el_resize(editor.el);
    std::fputs("\r", stdout);
    redraw = 1;
  }
  if (redraw) {
    redraw = 0;
    el_wset(editor.el, EL_REFRESH);
  }
}

// Reads more bytes from the terminal after the undecoded ones: 1, 0 at the
// end of input, or -1 with errno set.
int ReadMore() {
  if (editor.next > 0) {
    std::copy(editor.in + editor.next, editor.in + editor.end, editor.in);
    editor.end -= editor.next;
    editor.next = 0;
  }
  while (true) {
    AfterSignal();
    const long got = ::read(STDIN_FILENO, editor.in + editor.end, sizeof editor.in - editor.end);
    if (got > 0) {
      editor.end += static_cast<std::size_t>(got);
      return 1;
    }
    if (got == 0) return 0;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {  // a descriptor that does not block: wait until it is ready
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    return -1;
  }
}

// libedit's source of keys: 1 with the next character in `key`, 0 at the end
// of input, -1 on an error.
int ReadKey(EditLine*, wchar_t* key) {
  if (editor.next == editor.end) {
    const int got = ReadMore();
    if (got != 1) return got;
  }
  // A character cut off at the end of what was read is waited for, as long
  // as the bytes so far can begin one.
  auto available = [] {
    return std::string_view(editor.in + editor.next, editor.end - editor.next);
  };
  const auto lead = static_cast<unsigned char>(editor.in[editor.next]);
  const std::size_t wanted = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
  while (available().size() < wanted) {
    const std::string_view so_far = available();
    bool can_begin = true;
    for (std::size_t i = 1; i < so_far.size(); ++i) {
      can_begin = can_begin && (static_cast<unsigned char>(so_far[i]) & 0xc0) == 0x80;
    }
    if (!can_begin || ReadMore() != 1) break;
  }
  std::size_t used = 0;
  *key = Decode(available(), used);
  editor.next += used;
  editor.previous_key = editor.key;
  editor.key = *key;
  return 1;
}

// Ctrl-D: the end of input on an empty line (showing nothing), else deletes
// the character under the cursor.
unsigned char EndOrDelete(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  if (line->buffer == line->lastchar) return CC_EOF;
  if (line->cursor == line->lastchar) return CC_NORM;
  el_cursor(el, 1);
  el_wdeletestr(el, 1);
  return CC_REFRESH;
}

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

constexpr std::size_t kListed = 100;  // the most completions listed

// Tab: where a stored word is asked for, completes the word before the
// cursor: one match completes it; several extend it to their longest common
// prefix, and a Tab right after lists them; none rings the bell. Elsewhere
// the Tab is taken as typed.
unsigned char Complete(EditLine* el, int) {
  if (editor.complete == nullptr || !*editor.complete) {
    el_winsertstr(el, L"\t");
    return CC_REFRESH;
  }
  const LineInfoW* line = el_wline(el);
  const wchar_t* start = line->cursor;
  while (start > line->buffer && !IsSpace(start[-1])) --start;
  std::string prefix;
  AppendNarrow(start, line->cursor, prefix);
  const console::Completions found = (*editor.complete)(prefix, kListed);
  if (found.count == 0) return CC_REFRESH_BEEP;
  const std::string& target = found.count == 1 ? found.words.front() : found.common;
  if (target.size() > prefix.size()) {
    el_winsertstr(el, Widen(std::string_view(target).substr(prefix.size())).c_str());
    return CC_REFRESH;
  }
  if (found.count == 1) return CC_NORM;
  if (editor.previous_key != L'\t') return CC_REFRESH_BEEP;
  std::string listing = "\r\n";
  for (const std::string& word : found.words) {
    console::ShowTyped(word, true, [&](std::string_view piece) { listing.append(piece); });
    listing.append("\r\n");
  }
  if (found.count > found.words.size()) {
    listing.append("... and " + std::to_string(found.count - found.words.size()) + " more\r\n");
  }
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  std::fflush(stdout);
  return CC_REDISPLAY;
}

void Bind(const wchar_t* key, const wchar_t* function) {
  el_wset(editor.el, EL_BIND, key, function, nullptr);
}

long EditOneLine(std::string_view prompt, const console::CompletionSource& complete,
                 std::string& line) {
  editor.prompt = Widen(prompt);
  editor.complete = &complete;
  editor.key = 0;
  redraw = 0;
  int count = 0;
  const wchar_t* edited = el_wgets(editor.el, &count);
  const int error = errno;
  editor.complete = nullptr;
  line.clear();
  if (edited == nullptr || count <= 0) {
    errno = error;
    return count < 0 ? -1 : 0;
  }
  const wchar_t* end = edited + count;
  if (end[-1] == L'\n') --end;
  if (end != edited) {
    HistEventW event;
    history_w(editor.history, &event, H_ENTER, std::wstring(edited, end).c_str());
  }
  AppendNarrow(edited, end, line);
  line.push_back('\n');
  return static_cast<long>(line.size());
}

void EndEditor() {
  el_end(editor.el);
  history_wend(editor.history);
  PutBackModes();
}

}  // namespace

console::LineEditor StartLineEditor() {
  if (::tcgetattr(STDIN_FILENO, &original_modes) != 0) return nullptr;
  editor.el = el_init("dictionary", stdin, stdout, stderr);
  editor.history = history_winit();
  if (editor.el == nullptr || editor.history == nullptr) {
    PutBackModes();
    return nullptr;
  }
  std::atexit(EndEditor);
  for (int ending : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
    Handle(ending, OnEnding, static_cast<int>(SA_RESETHAND));
  Handle(SIGTSTP, OnStop, 0);
  Handle(SIGCONT, OnContinue, 0);
  Handle(SIGWINCH, OnResize, 0);

  // The history lives as long as the run, like the dictionary, and is never
  // written to a file: the lines typed hold its words and meanings.
  HistEventW event;
  history_w(editor.history, &event, H_SETSIZE, 100000);
  history_w(editor.history, &event, H_SETUNIQUE, 1);
  el_wset(editor.el, EL_HIST, history_w, editor.history);
  // Between lines, libedit puts the terminal in a mode of its own that is
  // made from the original; keeping that mode raw means that input typed or
  // pasted while the program is busy waits unechoed and whole, rather than
  // meeting the terminal's own line buffer, which would cut a long line.
  el_wset(editor.el, EL_SETTY, L"-x", L"-icanon", L"-echo", nullptr);
  el_wset(editor.el, EL_EDITOR, L"emacs");
  el_wset(editor.el, EL_PROMPT, Prompt);
  el_wset(editor.el, EL_GETCFN, ReadKey);
  el_wset(editor.el, EL_ADDFN, L"dictionary-end-or-delete", L"end of input or delete", EndOrDelete);
  el_wset(editor.el, EL_ADDFN, L"dictionary-complete", L"complete a stored word", Complete);
  Bind(L"^D", L"dictionary-end-or-delete");
  Bind(L"^I", L"dictionary-complete");
  Bind(L"^W", L"ed-delete-prev-word");  // emacs mode would kill a region
  Bind(L"^U", L"vi-kill-line-prev");    // the line before the cursor
  Bind(L"^K", L"ed-kill-line");         // the line after it
  for (const wchar_t* home : {L"\\e[H", L"\\eOH", L"\\e[1~", L"\\e[7~"})
    Bind(home, L"ed-move-to-beg");
  for (const wchar_t* end : {L"\\e[F", L"\\eOF", L"\\e[4~", L"\\e[8~"})
    Bind(end, L"ed-move-to-end");
  Bind(L"\\e[3~", L"ed-delete-next-char");
  return EditOneLine;
}
