#include "line_editor.h"

#include <histedit.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "blank.h"
#include "terminal_description.h"
#include "terminal_modes.h"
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
  used = Utf8Length(bytes);
  if (used == 0) {
    used = 1;
    return static_cast<wchar_t>(kByteBase + static_cast<unsigned char>(bytes[0]));
  }
  return static_cast<wchar_t>(Utf8Decode(bytes, used));
}

// The characters of `bytes`, decoded as the keys typed are.
std::wstring Widen(std::string_view bytes) {
  std::wstring wide;
  for (std::size_t used = 0; !bytes.empty(); bytes.remove_prefix(used)) {
    wide.push_back(Decode(bytes, used));
  }
  return wide;
}

// Appends the bytes of the characters [from, to) to `bytes`: UTF-8, except
// that a byte kept as a character of its own turns back into that byte.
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

// The terminal's modes and the signals around them are terminal_modes's, for
// libedit switches the modes when it starts and around each line. libedit's
// own handling (EL_SIGNAL) is left off: it acts only while a line is edited,
// and its handlers redraw from within the signal.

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

// libedit's prompt: the line in progress of the dialogue.
wchar_t* Prompt(EditLine*) { return editor.prompt.data(); }

// Acts on a signal that came while waiting for a key.
void AfterSignal() {
  const bool resized = terminal_modes::TakeResize();
  if (resized) {
    // The line is drawn again from the start of the row the cursor is on,
    // which is where it starts unless it is longer than a row.
    el_resize(editor.el);
    std::fputs("\r", stdout);
  }
  if (terminal_modes::TakeRedraw() || resized) el_wset(editor.el, EL_REFRESH);
}

// Reads more bytes from the terminal after the undecoded ones: 1, 0 at the
// end of input, or -1 with errno set. A redraw a signal asks for while it
// waits happens at once.
int ReadMore() {
  if (editor.next > 0) {
    std::copy(editor.in + editor.next, editor.in + editor.end, editor.in);
    editor.end -= editor.next;
    editor.next = 0;
  }
  while (true) {
    if (terminal_modes::WaitForInput(AfterSignal) < 0) return -1;
    const long got = ::read(STDIN_FILENO, editor.in + editor.end, sizeof editor.in - editor.end);
    if (got > 0) {
      editor.end += static_cast<std::size_t>(got);
      return 1;
    }
    if (got == 0) return 0;
    if (errno != EINTR && !console::WouldBlock(errno)) return -1;
  }
}

// Makes sure that at least `count` undecoded bytes are at hand, reading more
// while there are fewer: 1, else what ReadMore gave.
int Fill(std::size_t count) {
  while (editor.end - editor.next < count) {
    const int got = ReadMore();
    if (got != 1) return got;
  }
  return 1;
}

// The escape sequences of the keys the editor acts on, with what each does:
// the arrows, Home, End, Delete, and Ctrl or Alt with Left and Right, in the
// forms terminals send. Every other escape sequence is dropped when read.
constexpr struct {
  const char* keys;
  const wchar_t* function;
} kSequences[] = {
    {"\x1b[A", L"ed-prev-history"},
    {"\x1bOA", L"ed-prev-history"},
    {"\x1b[B", L"ed-next-history"},
    {"\x1bOB", L"ed-next-history"},
    {"\x1b[C", L"ed-next-char"},
    {"\x1bOC", L"ed-next-char"},
    {"\x1b[D", L"ed-prev-char"},
    {"\x1bOD", L"ed-prev-char"},
    {"\x1b[H", L"ed-move-to-beg"},
    {"\x1bOH", L"ed-move-to-beg"},
    {"\x1b[1~", L"ed-move-to-beg"},
    {"\x1b[7~", L"ed-move-to-beg"},
    {"\x1b[F", L"ed-move-to-end"},
    {"\x1bOF", L"ed-move-to-end"},
    {"\x1b[4~", L"ed-move-to-end"},
    {"\x1b[8~", L"ed-move-to-end"},
    {"\x1b[3~", L"ed-delete-next-char"},
    {"\x1b[1;5D", L"dictionary-prev-word"},
    {"\x1b[1;3D", L"dictionary-prev-word"},
    {"\x1b[1;5C", L"dictionary-next-word"},
    {"\x1b[1;3C", L"dictionary-next-word"},
};

constexpr std::size_t kLongestSequence = 32;  // longer runs are not taken for one

// At an escape sequence that no key above sends, reads it to its end and
// drops it, so that a key such as PageUp or F5 stores nothing: CSI (ESC [,
// then parameter and intermediate bytes, then a final byte) and SS3 (ESC O
// and one byte). True when one was dropped.
bool DroppedUnknownSequence() {
  const auto at = [](std::size_t i) {
    return static_cast<unsigned char>(editor.in[editor.next + i]);
  };
  if (at(0) != 0x1b || Fill(2) != 1) return false;
  std::size_t length = 0;
  if (at(1) == 'O') {
    if (Fill(3) != 1 || at(2) < 0x40 || at(2) > 0x7e) return false;
    length = 3;
  } else if (at(1) == '[') {
    for (std::size_t i = 2; length == 0; ++i) {
      if (i == kLongestSequence || Fill(i + 1) != 1) return false;
      if (at(i) >= 0x40 && at(i) <= 0x7e) {
        length = i + 1;
      } else if (at(i) < 0x20 || at(i) > 0x3f) {
        return false;
      }
    }
  } else {
    return false;
  }
  const std::string_view sequence(editor.in + editor.next, length);
  for (const auto& known : kSequences) {
    if (sequence == known.keys) return false;
  }
  editor.next += length;
  return true;
}

// libedit's source of keys: 1 with the next character in `key`, 0 at the end
// of input, -1 on an error.
int ReadKey(EditLine*, wchar_t* key) {
  do {
    const int got = Fill(1);
    if (got != 1) return got;
  } while (DroppedUnknownSequence());
  // A character cut off at the end of what was read is waited for, as long
  // as the bytes so far can begin one.
  const std::size_t wanted = Utf8LeadLength(static_cast<unsigned char>(editor.in[editor.next]));
  for (std::size_t have = 1; have < wanted; ++have) {
    if (Fill(have + 1) != 1 ||
        !IsUtf8Continuation(static_cast<unsigned char>(editor.in[editor.next + have]))) {
      break;
    }
  }
  std::size_t used = 0;
  *key = Decode(std::string_view(editor.in + editor.next, editor.end - editor.next), used);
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

// The words the editor's word keys act on are the tokens the program reads:
// runs of characters other than blanks.

// Back from `from` over the characters that are not blanks, down to `buffer`.
const wchar_t* BackOverWord(const wchar_t* buffer, const wchar_t* from) {
  while (from > buffer && !IsSpace(from[-1])) --from;
  return from;
}

// The start of the word before the cursor, past the blanks just before it.
const wchar_t* StartOfWordBefore(const LineInfoW* line) {
  const wchar_t* start = line->cursor;
  while (start > line->buffer && IsSpace(start[-1])) --start;
  return BackOverWord(line->buffer, start);
}

// Ctrl-W: deletes the word before the cursor and the blanks after it.
unsigned char DeleteWordBefore(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  const auto count = static_cast<int>(line->cursor - StartOfWordBefore(line));
  if (count == 0) return CC_NORM;
  el_wdeletestr(el, count);
  return CC_REFRESH;
}

// Ctrl-Left, Alt-Left: moves the cursor to the start of the word before it.
unsigned char MoveToWordBefore(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  el_cursor(el, -static_cast<int>(line->cursor - StartOfWordBefore(line)));
  return CC_CURSOR;
}

// Ctrl-Right, Alt-Right: moves the cursor to the end of the word after it.
unsigned char MoveToWordAfter(EditLine* el, int) {
  const LineInfoW* line = el_wline(el);
  const wchar_t* end = line->cursor;
  while (end < line->lastchar && IsSpace(*end)) ++end;
  while (end < line->lastchar && !IsSpace(*end)) ++end;
  el_cursor(el, static_cast<int>(end - line->cursor));
  return CC_CURSOR;
}

constexpr std::size_t kListed = 100;  // the most completions listed

// Completes the word before the cursor from the stored words, as Complete
// says.
unsigned char CompleteWord(EditLine* el) {
  const LineInfoW* line = el_wline(el);
  const wchar_t* start = BackOverWord(line->buffer, line->cursor);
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

// Tab: where a stored word is asked for, completes the word before the
// cursor: one match completes it; several extend it to their longest common
// prefix, and a Tab right after lists them; none rings the bell. Elsewhere
// the Tab is taken as typed. Running out of memory ends the read as the end
// of input does, with the run's failure recorded, since an exception must
// not pass through libedit.
unsigned char Complete(EditLine* el, int) {
  if (editor.complete == nullptr || !*editor.complete) {
    el_winsertstr(el, L"\t");
    return CC_REFRESH;
  }
  try {
    return CompleteWord(el);
  } catch (const std::bad_alloc&) {
    console::RunOutOfMemory();
    return CC_EOF;
  }
}

// Binds `key` (in libedit's notation) to the editor function named `function`.
void Bind(const wchar_t* key, const wchar_t* function) {
  el_wset(editor.el, EL_BIND, key, function, nullptr);
}

// The console's LineEditor: edits one line after `prompt` and returns as a
// LineEditor does. A redraw asked for before the line began is dropped, as
// the line is drawn whole anyway; a line that is not empty is added to the
// history.
long EditOneLine(std::string_view prompt, const console::CompletionSource& complete,
                 std::string& line) {
  editor.prompt = Widen(prompt);
  editor.complete = &complete;
  editor.key = 0;
  terminal_modes::TakeRedraw();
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

// At the program's exit: frees the editor; the terminal's modes are put back
// after it.
void EndEditor() {
  el_end(editor.el);
  history_wend(editor.history);
}

}  // namespace

console::LineEditor StartLineEditor() {
  if (!TerminalDescribed() || !terminal_modes::Keep()) return nullptr;
  editor.el = el_init("dictionary", stdin, stdout, stderr);
  editor.history = history_winit();
  if (editor.el == nullptr || editor.history == nullptr) {
    terminal_modes::PutBack();
    return nullptr;
  }
  std::atexit(EndEditor);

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
  el_wset(editor.el,
          EL_ADDFN,
          L"dictionary-delete-prev-word",
          L"delete the word before",
          DeleteWordBefore);
  el_wset(editor.el, EL_ADDFN, L"dictionary-prev-word", L"to the word before", MoveToWordBefore);
  el_wset(editor.el,
          EL_ADDFN,
          L"dictionary-next-word",
          L"to the end of the word after",
          MoveToWordAfter);
  Bind(L"^D", L"dictionary-end-or-delete");
  Bind(L"^I", L"dictionary-complete");
  Bind(L"^W", L"dictionary-delete-prev-word");  // emacs mode would kill a region
  Bind(L"^U", L"vi-kill-line-prev");            // the line before the cursor
  Bind(L"^K", L"ed-kill-line");                 // the line after it
  for (const auto& known : kSequences) Bind(Widen(known.keys).c_str(), known.function);
  // The C1 controls U+0080 to U+009F are typed as characters like any other;
  // emacs mode would take them for Meta with a control key.
  for (wchar_t c1 = 0x80; c1 <= 0x9f; ++c1) {
    const wchar_t key[] = {c1, L'\0'};
    Bind(key, L"ed-insert");
  }
  return EditOneLine;
}
