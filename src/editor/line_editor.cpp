#include "editor/line_editor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "editor/completion_list.h"
#include "editor/libedit_calls.h"
#include "editor/screen_rows.h"
#include "editor/terminal_description.h"
#include "editor/wide_text.h"
#include "platform/posix/terminal.h"
#include "utf8.h"
#include "whitespace.h"

using editor::AppendNarrow;
using editor::Widen;

namespace {

// ---- The editor ------------------------------------------------------------

struct Editor {
  EditLine* el = nullptr;
  // One history for each kind of answer (editor::Answer); the one of the
  // line being edited is libedit's, for Up, Down and Ctrl-R.
  HistoryW* histories[editor::kAnswerKinds] = {};
  std::string head;     // the prompt's lines above the line in progress, each ending "\r\n"
  std::wstring prompt;  // the rest of the prompt, which libedit shows on the line itself
  const char* clear_screen = "\x1b[H\x1b[2J";  // the terminal's, when it says
  const CompletionSource* complete = nullptr;  // of the line being edited
  wchar_t key = 0;                             // the key read last
  wchar_t previous_key = 0;                    // the key before it
  bool quote_next = false;     // the key read last was a Ctrl-V that quotes the next
  bool search_ended = false;   // the key read last was the Ctrl-@ that ends libedit's search
  bool out_of_memory = false;  // memory ran out while the line was edited
  // Bytes read from the terminal and not yet decoded: in[next, end).
  char in[4096];
  std::size_t next = 0;
  std::size_t end = 0;
};

Editor state;
const editor::LibeditCalls* libedit = nullptr;  // the library's functions, found at the start

// libedit's prompt: the part of the dialogue's prompt on the line's own row.
wchar_t* Prompt(EditLine*) { return state.prompt.data(); }

// libedit draws a prompt on one row only, so the lines of the prompt above
// the line in progress are drawn here, at its start and at every redraw:
// from the start of the row the cursor is on, those lines, then the line in
// progress, whole, below them.
void DrawAgain() {
  std::fwrite(state.head.data(), 1, state.head.size(), stdout);
  libedit->el_wset(state.el, EL_REFRESH);
}

// The column, counted from the start of the line's own row as if it did not
// wrap, that the cursor is at, or with `at_end` the end of the line.
std::size_t LineColumn(bool at_end) {
  const LineInfoW* line = libedit->el_wline(state.el);
  const wchar_t* upto = at_end ? line->lastchar : line->cursor;
  const std::size_t prompt = editor::EditorColumns(state.prompt);
  return prompt +
         editor::EditorColumns(
             std::wstring_view(line->buffer, static_cast<std::size_t>(upto - line->buffer)),
             prompt);
}

// Writes the sequence that moves the cursor `rows` rows up, or down.
void MoveRows(std::size_t rows, char up_or_down) {
  if (rows > 0) std::fprintf(stdout, "\x1b[%zu%c", rows, up_or_down);
}

// Acts on what a signal asked for while waiting for a key. After a resize
// the terminal has wrapped the prompt and the line at its new width, as one
// that reflows its lines does: the cursor goes back up to where the prompt
// now starts, everything from there down is cleared, and both are drawn
// again at the new width, once.
void AfterSignal(platform::Asked asked) {
  if (asked == platform::Asked::kResize) {
    MoveRows(editor::RowsAbove(state.head, LineColumn(false), platform::TerminalColumns()), 'A');
    std::fputs("\r\x1b[J", stdout);
    libedit->el_resize(state.el);
  }
  DrawAgain();
}

// Reads more bytes from the terminal after the undecoded ones: 1, 0 at the
// end of input, or -1 with errno set. Redraws as signals ask while it waits.
int ReadMore() {
  if (state.next > 0) {
    std::copy(state.in + state.next, state.in + state.end, state.in);
    state.end -= state.next;
    state.next = 0;
  }
  const long got =
      platform::ReadKeys(state.in + state.end, sizeof state.in - state.end, AfterSignal);
  if (got <= 0) return static_cast<int>(got);
  state.end += static_cast<std::size_t>(got);
  return 1;
}

// Makes sure that at least `count` undecoded bytes are at hand, reading more
// while there are fewer: 1, else what ReadMore gave.
int Fill(std::size_t count) {
  while (state.end - state.next < count) {
    const int got = ReadMore();
    if (got != 1) return got;
  }
  return 1;
}

// A key and the editor function it is bound to, by name.
struct Binding {
  const char* keys;  // what the key sends, or in libedit's notation (^D)
  const wchar_t* function;
};

// The escape sequences of the keys the editor acts on, with what each does:
// the arrows, Home, End, Delete, Ctrl or Alt with Left and Right, in the
// forms terminals send (Alt in xterm's, Esc [ 1 ; 3 D, and in rxvt's, an Esc
// before the key's own), and Alt (or Esc before it) with b, f, d and
// Backspace. Every other escape sequence, Alt with any other key (Alt-Up
// among them), and an Esc typed just before any of these, is dropped whole
// when read, so none reaches libedit's own bindings for Esc (a repeat count,
// its command line, changes of case) nor types the rest of a sequence.
constexpr Binding kSequences[] = {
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
    {"\x1b\x1b[D", L"dictionary-prev-word"},
    {"\x1b\x1bOD", L"dictionary-prev-word"},
    {"\x1b[1;5C", L"dictionary-next-word"},
    {"\x1b[1;3C", L"dictionary-next-word"},
    {"\x1b\x1b[C", L"dictionary-next-word"},
    {"\x1b\x1bOC", L"dictionary-next-word"},
    {"\033b", L"dictionary-prev-word"},  // octal: \x1bb would be one hex number
    {"\033f", L"dictionary-next-word"},
    {"\033d", L"dictionary-delete-next-word"},
    {"\x1b\x7f", L"dictionary-delete-prev-word"},
    {"\x1b\x08", L"dictionary-delete-prev-word"},
};

constexpr std::size_t kLongestSequence = 32;  // longer runs are not taken for one

// How long an Esc waits for the rest of a sequence. The keys that send one
// send it whole, at once; an Esc with nothing after it by then is the Esc
// key alone.
constexpr std::chrono::milliseconds kEscapeWait(100);

// True when `count` undecoded bytes are at hand, or come within
// kEscapeWait. A signal that cuts the wait short (a resize)
// leaves the rest of the wait to go, so that the rest of a sequence is not
// typed as text.
bool ComeSoon(std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + kEscapeWait;
  while (state.end - state.next < count) {
    if (!platform::InputBy(until) || ReadMore() != 1) return false;
  }
  return true;
}

// What the Esc `from` bytes into the undecoded ones begins: the number of
// bytes, from that Esc, of a CSI sequence (Esc [, then parameter and
// intermediate bytes, then a final byte), an SS3 one (Esc O and one byte),
// Esc and one character (Alt with a key), or Esc and any of these (Alt with
// a key that sends a sequence, as rxvt sends it, or the Esc key just before
// a key, all one key); 1 for an Esc alone or one that begins nothing well
// formed; 0 when the input ended or failed first.
std::size_t EscapeLength(std::size_t from = 0) {
  const auto at = [from](std::size_t i) {
    return static_cast<unsigned char>(state.in[state.next + from + i]);
  };
  const auto final_byte = [](unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; };
  if (!ComeSoon(from + 2)) return 1;
  if (at(1) == 'O') {
    if (Fill(from + 3) != 1) return 0;
    return final_byte(at(2)) ? 3 : 1;
  }
  if (at(1) == '[') {
    for (std::size_t i = 2; i < kLongestSequence; ++i) {
      if (Fill(from + i + 1) != 1) return 0;
      if (final_byte(at(i))) return i + 1;
      if (at(i) < 0x20 || at(i) > 0x3f) return 1;
    }
    return 1;
  }
  if (at(1) == '\x1b' && from < kLongestSequence) {
    const std::size_t after = EscapeLength(from + 1);  // of the next Esc
    if (after == 0) return 0;
    return after > 1 ? 1 + after : 2;
  }
  std::size_t length = 1 + Utf8LeadLength(at(1));
  if (Fill(from + length) != 1) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsUtf8Continuation(at(i))) length = i;
  }
  return length;
}

// What ReadKey does with the bytes at hand.
enum class AtEscape {
  kNone,     // no Esc, or one that begins a key the editor acts on: read on
  kDropped,  // an Esc and what it began were dropped
  kAlone,    // the Esc key alone, left unread
};

// At an Esc that begins no key of kSequences, drops it with what it began,
// so that a key such as PageUp, F5 or Alt-x stores nothing and does
// nothing; the Esc key alone is left for ReadKey, as Ctrl-V inserts it.
AtEscape AtEscapeSequence() {
  if (state.in[state.next] != '\x1b') return AtEscape::kNone;
  const std::size_t length = EscapeLength();
  if (length == 0) return AtEscape::kNone;
  if (length == 1 && state.end - state.next == 1) return AtEscape::kAlone;
  const std::string_view sequence(state.in + state.next, length);
  for (const auto& known : kSequences) {
    if (sequence == known.keys) return AtEscape::kNone;
  }
  state.next += length;
  return AtEscape::kDropped;
}

constexpr wchar_t kQuote = 0x16;  // Ctrl-V: the key after it is inserted as it is

// True while libedit's incremental search (Ctrl-R) waits for a key: it shows
// its prompt on the row below the line by writing it after the line's end, a
// line break, then bck or fwd, then a colon (a question mark once nothing
// matches) and what was typed.
bool Searching() {
  const LineInfoW* line = libedit->el_wline(state.el);
  const std::wstring_view shown(line->buffer,
                                static_cast<std::size_t>(line->lastchar - line->buffer));
  const std::size_t row = shown.rfind(L'\n');
  if (row == std::wstring_view::npos) return false;
  const std::wstring_view prompt = shown.substr(row + 1, 4);
  return prompt == L"bck:" || prompt == L"bck?" || prompt == L"fwd:" || prompt == L"fwd?";
}

// libedit's search takes keys one by one and ends at an Esc, so the rest of
// a key of kSequences (Right's [C) would then be typed into the line. At the
// Esc that begins one, a Ctrl-@ comes first: it ends the search and, bound
// to nothing, does nothing else; the key is then read whole, acting as on
// any line. It comes once before each key, so that a line that only looks
// like the search (Ctrl-V Ctrl-J, then bck:) gets one Ctrl-@ that does
// nothing, not one after another.
bool EndSearchBefore(bool quoted) {
  const bool ends = !quoted && !state.search_ended && state.in[state.next] == '\x1b' && Searching();
  state.search_ended = ends;
  return ends;
}

// libedit's source of keys: 1 with the next character in `key`, 0 at the end
// of input, -1 on an error.
int ReadKey(EditLine*, wchar_t* key) {
  const bool quoted = state.quote_next;
  state.quote_next = false;
  while (true) {
    const int got = Fill(1);
    if (got != 1) return got;
    const AtEscape escape = AtEscapeSequence();
    if (escape == AtEscape::kNone) break;
    if (escape == AtEscape::kAlone) {
      if (quoted) break;  // inserted as it is, shown ^[
      ++state.next;       // the Esc key alone does nothing
      continue;
    }
    if (quoted) {
      // The key after Ctrl-V, which libedit inserts as it comes, is one
      // that is dropped: the insert ends with nothing, as libedit inserts
      // no NUL, rather than take the key after it.
      *key = L'\0';
      return 1;
    }
  }
  if (EndSearchBefore(quoted)) {
    *key = L'\0';
    return 1;
  }
  // A character cut off at the end of what was read is waited for, as long
  // as the bytes so far can begin one.
  const std::size_t wanted = Utf8LeadLength(static_cast<unsigned char>(state.in[state.next]));
  for (std::size_t have = 1; have < wanted; ++have) {
    if (Fill(have + 1) != 1 ||
        !IsUtf8Continuation(static_cast<unsigned char>(state.in[state.next + have]))) {
      break;
    }
  }
  std::size_t used = 0;
  *key = editor::DecodeCharacter(std::string_view(state.in + state.next, state.end - state.next),
                                 used);
  state.next += used;
  state.previous_key = state.key;
  state.key = *key;
  state.quote_next = !quoted && *key == kQuote;
  return 1;
}

// Deletes the characters between the cursor and `to`, on either side of it.
unsigned char DeleteUpTo(EditLine* el, const wchar_t* to) {
  const auto count = static_cast<int>(to - libedit->el_wline(el)->cursor);
  if (count == 0) return CC_NORM;
  if (count > 0) libedit->el_cursor(el, count);  // libedit deletes before the cursor
  libedit->el_deletestr(el, std::abs(count));
  return CC_REFRESH;
}

// Moves the cursor to `to`.
unsigned char MoveTo(EditLine* el, const wchar_t* to) {
  libedit->el_cursor(el, static_cast<int>(to - libedit->el_wline(el)->cursor));
  return CC_CURSOR;
}

// Ctrl-D: the end of input on an empty line (showing nothing), else deletes
// the character under the cursor.
unsigned char EndOrDelete(EditLine* el, int) {
  const LineInfoW* line = libedit->el_wline(el);
  if (line->buffer == line->lastchar) return CC_EOF;
  return DeleteUpTo(el, std::min(line->cursor + 1, line->lastchar));
}

// The words the editor's word keys act on are the tokens the program reads:
// runs of characters other than blanks.

// Back from `from` over the characters that are not blanks, down to `buffer`.
const wchar_t* BackOverWord(const wchar_t* buffer, const wchar_t* from) {
  while (from > buffer && !IsSpace(from[-1])) --from;
  return from;
}

// The start of the word before the cursor, past the blanks just before it.
const wchar_t* StartOfWordBefore(EditLine* el) {
  const LineInfoW* line = libedit->el_wline(el);
  const wchar_t* start = line->cursor;
  while (start > line->buffer && IsSpace(start[-1])) --start;
  return BackOverWord(line->buffer, start);
}

// The end of the word after the cursor, past the blanks just after it.
const wchar_t* EndOfWordAfter(EditLine* el) {
  const LineInfoW* line = libedit->el_wline(el);
  const wchar_t* end = line->cursor;
  while (end < line->lastchar && IsSpace(*end)) ++end;
  while (end < line->lastchar && !IsSpace(*end)) ++end;
  return end;
}

// Ctrl-W and Alt-Backspace: deletes the word before the cursor and the
// blanks after it; Alt-d the blanks after the cursor and the word after
// them. Ctrl-Left, Alt-Left and Alt-b move the cursor to the start of the
// word before it; Ctrl-Right, Alt-Right and Alt-f to the end of the word
// after it.
unsigned char DeleteWordBefore(EditLine* el, int) { return DeleteUpTo(el, StartOfWordBefore(el)); }
unsigned char DeleteWordAfter(EditLine* el, int) { return DeleteUpTo(el, EndOfWordAfter(el)); }
unsigned char MoveToWordBefore(EditLine* el, int) { return MoveTo(el, StartOfWordBefore(el)); }
unsigned char MoveToWordAfter(EditLine* el, int) { return MoveTo(el, EndOfWordAfter(el)); }

// Asks whether to list all `count` matches, as readline does: y, Y or a
// blank say yes; n, N, Delete and Ctrl-G say no; any other key rings the
// bell and asks on. 1 for yes, 0 for no, -1 at the end of input.
int AskToListAll(EditLine* el, std::size_t count) {
  const std::string question = "\r\n" + editor::ListAllQuestion(count);
  std::fwrite(question.data(), 1, question.size(), stdout);
  std::fflush(stdout);
  while (true) {
    wchar_t answer = 0;
    if (libedit->el_wgetc(el, &answer) != 1) return -1;
    if (answer == L'y' || answer == L'Y' || answer == L' ') return 1;
    if (answer == L'n' || answer == L'N' || answer == 0x7f || answer == 0x07) return 0;
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
}

// Completes the word before the cursor from the stored words, as Complete
// says.
unsigned char CompleteWord(EditLine* el) {
  const LineInfoW* line = libedit->el_wline(el);
  const wchar_t* start = BackOverWord(line->buffer, line->cursor);
  std::string prefix;
  AppendNarrow(std::wstring_view(start, static_cast<std::size_t>(line->cursor - start)), prefix);
  Completions found = (*state.complete)(prefix, editor::kListedWithoutAsking);
  if (found.count == 0) return CC_REFRESH_BEEP;
  const std::string& target = found.count == 1 ? found.words.front() : found.common;
  if (target.size() > prefix.size()) {
    libedit->el_winsertstr(el, Widen(std::string_view(target).substr(prefix.size())).c_str());
    return CC_REFRESH;
  }
  if (found.count == 1) return CC_NORM;
  if (state.previous_key != L'\t') return CC_REFRESH_BEEP;
  // The list starts below the line, whichever of its rows the cursor is on.
  const std::size_t width = platform::TerminalColumns();
  MoveRows(LineColumn(true) / width - LineColumn(false) / width, 'B');
  std::string listing = "\r\n";
  if (found.count > found.words.size()) {
    const int answer = AskToListAll(el, found.count);
    if (answer < 0) return CC_EOF;
    state.key = L'\t';  // the answer is no key of the line: a Tab after it lists
    if (answer == 1) {
      found = (*state.complete)(prefix, found.count);
    } else {
      found.words.clear();
    }
  }
  listing.append(editor::CompletionList(found.words, width));
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  DrawAgain();
  return CC_NORM;
}

// Tab: where a stored word is asked for, completes the word before the
// cursor: one match completes it; several extend it to their longest common
// prefix, and a Tab right after lists them in columns (asking first when
// there are more than kListedWithoutAsking); none rings the bell. Elsewhere
// it does nothing, as the keys bound to nothing do: a tab typed into a line
// would split the word in two (Ctrl-V Tab still inserts one). Running out
// of memory ends the read, which then fails with ENOMEM, since an exception
// must not pass through libedit.
unsigned char Complete(EditLine* el, int) {
  if (state.complete == nullptr || !*state.complete) return CC_NORM;
  try {
    return CompleteWord(el);
  } catch (const std::bad_alloc&) {
    state.out_of_memory = true;
    return CC_EOF;
  }
}

// Ctrl-L: clears the screen and draws the prompt and the line again at its top.
unsigned char ClearScreen(EditLine*, int) {
  std::fputs(state.clear_screen, stdout);
  DrawAgain();
  return CC_NORM;
}

// The editor's own functions, each under the name the bindings give it.
constexpr struct {
  const wchar_t* name;
  const wchar_t* help;
  unsigned char (*function)(EditLine*, int);
} kFunctions[] = {
    {L"dictionary-end-or-delete", L"end of input or delete", EndOrDelete},
    {L"dictionary-complete", L"complete a stored word", Complete},
    {L"dictionary-clear-screen", L"clear the screen", ClearScreen},
    {L"dictionary-delete-prev-word", L"delete the word before", DeleteWordBefore},
    {L"dictionary-delete-next-word", L"delete the word after", DeleteWordAfter},
    {L"dictionary-prev-word", L"to the word before", MoveToWordBefore},
    {L"dictionary-next-word", L"to the end of the word after", MoveToWordAfter},
};

// The control keys whose binding in emacs mode is changed.
constexpr Binding kControlKeys[] = {
    {"^D", L"dictionary-end-or-delete"},
    {"^L", L"dictionary-clear-screen"},
    {"^I", L"dictionary-complete"},
    {"^W", L"dictionary-delete-prev-word"},  // emacs mode would kill a region
    {"^U", L"vi-kill-line-prev"},            // the line before the cursor
    {"^K", L"ed-kill-line"},                 // the line after it
    {"^R", L"em-inc-search-prev"},           // in the prompt's own history
    // Keys of emacs mode that no one here wants do nothing: Ctrl-@ quotes
    // as Ctrl-V does, Ctrl-X begins two-key commands (the mark), Ctrl-T
    // swaps two characters.
    {"^@", L"ed-ignore"},
    {"^X", L"ed-ignore"},
    {"^T", L"ed-ignore"},
};

// Binds `key` (in libedit's notation) to the editor function named `function`.
void Bind(const wchar_t* key, const wchar_t* function) {
  libedit->el_wset(state.el, EL_BIND, key, function, nullptr);
}

// Sets the editor up: how it reads and shows the line, and its keys.
void SetUp() {
  // The terminal's own sequence, unless it asks for padding, which only
  // terminals far older than libedit's own users need.
  const char* clear = nullptr;
  if (libedit->el_get(state.el, EL_GETTC, "cl", &clear) == 0 && clear != nullptr &&
      std::strstr(clear, "$<") == nullptr) {
    state.clear_screen = clear;
  }
  // The history lives as long as the run, like the dictionary, and is never
  // written to a file: the lines typed hold its words and meanings.
  for (HistoryW* history : state.histories) {
    HistEventW event;
    libedit->history_w(history, &event, H_SETSIZE, 100000);
    libedit->history_w(history, &event, H_SETUNIQUE, 1);
  }
  // Between lines, libedit puts the terminal in a mode of its own that is
  // made from the original; keeping that mode raw means that input typed or
  // pasted while the program is busy waits unechoed and whole, rather than
  // meeting the terminal's own line buffer, which would cut a long line.
  libedit->el_wset(state.el, EL_SETTY, L"-x", L"-icanon", L"-echo", nullptr);
  libedit->el_wset(state.el, EL_EDITOR, L"emacs");
  libedit->el_wset(state.el, EL_PROMPT, Prompt);
  libedit->el_wset(state.el, EL_GETCFN, ReadKey);
  for (const auto& own : kFunctions) {
    libedit->el_wset(state.el, EL_ADDFN, own.name, own.help, own.function);
  }
  for (const Binding& control : kControlKeys) Bind(Widen(control.keys).c_str(), control.function);
  for (const Binding& known : kSequences) Bind(Widen(known.keys).c_str(), known.function);
  // The C1 controls U+0080 to U+009F are typed as characters like any other;
  // emacs mode would take them for Meta with a control key.
  for (wchar_t c1 = 0x80; c1 <= 0x9f; ++c1) {
    const wchar_t key[] = {c1, L'\0'};
    Bind(key, L"ed-insert");
  }
}

// The console's LineReader: edits one line after `prompt` and returns as a
// LineReader does. A redraw asked for before the line began is dropped, as
// the line is drawn whole anyway. Up, Down and Ctrl-R recall the lines typed
// for answers of the same kind, and a line that is not empty is added to
// their history, unless the answer is one character.
long EditOneLine(std::string_view prompt, editor::Answer answer, const CompletionSource& complete,
                 std::string& line) {
  const std::size_t own_row = prompt.rfind('\n') + 1;  // 0 when it has no line break
  state.head.clear();
  for (const char byte : prompt.substr(0, own_row)) {
    if (byte == '\n') state.head.push_back('\r');
    state.head.push_back(byte);
  }
  state.prompt = Widen(prompt.substr(own_row));
  HistoryW* history = state.histories[static_cast<int>(answer)];
  libedit->el_wset(state.el, EL_HIST, libedit->history_w, history);
  std::fwrite(state.head.data(), 1, state.head.size(), stdout);
  state.complete = &complete;
  state.key = 0;
  state.quote_next = false;
  state.search_ended = false;
  platform::ForgetRedraw();
  int count = 0;
  const wchar_t* edited = libedit->el_wgets(state.el, &count);
  const int error = errno;
  state.complete = nullptr;
  line.clear();
  if (state.out_of_memory) {
    state.out_of_memory = false;
    errno = ENOMEM;
    return -1;
  }
  if (edited == nullptr || count <= 0) {
    errno = error;
    return count < 0 ? -1 : 0;
  }
  const wchar_t* end = edited + count;
  if (end[-1] == L'\n') --end;
  if (end != edited && answer != editor::Answer::kCharacter) {
    HistEventW event;
    libedit->history_w(history, &event, H_ENTER, std::wstring(edited, end).c_str());
  }
  AppendNarrow(std::wstring_view(edited, static_cast<std::size_t>(end - edited)), line);
  line.push_back('\n');
  return static_cast<long>(line.size());
}

// At the program's exit: frees the editor and puts the terminal's modes back.
void EndEditor() {
  libedit->el_end(state.el);
  for (HistoryW* history : state.histories) libedit->history_wend(history);
  platform::PutBackModes();
}

// Frees what was made of the editor when the rest could not be: the
// terminal is then read without it.
void DropEditor() {
  if (state.el != nullptr) libedit->el_end(std::exchange(state.el, nullptr));
  for (HistoryW*& history : state.histories) {
    if (history != nullptr) libedit->history_wend(std::exchange(history, nullptr));
  }
  platform::PutBackModes();
}

}  // namespace

namespace editor {

LineReader StartLineEditor() {
  // Without the library, or without one of its functions, the terminal is
  // read as in a build without the editor.
  libedit = Libedit();
  if (libedit == nullptr || !TerminalDescribed(*libedit) || !platform::TakeOverTerminal())
    return nullptr;
  state.el = libedit->el_init("dictionary", stdin, stdout, stderr);
  bool made = state.el != nullptr;
  for (HistoryW*& history : state.histories) {
    history = libedit->history_winit();
    made = made && history != nullptr;
  }
  if (!made) {
    DropEditor();
    return nullptr;
  }
  // From here on, however the program ends, the editor is freed before the
  // modes are put back; memory running out below (the keys widened) throws
  // to the program's handler.
  std::atexit(EndEditor);
  SetUp();
  return EditOneLine;
}

}  // namespace editor
