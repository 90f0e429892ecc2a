#include "editor/echoed_line.h"

#include "editor/screen_rows.h"
#include "show_nonprinting.h"
#include "utf8.h"
#include "whitespace.h"

namespace editor {
namespace {

constexpr char kErase = 0x7f;       // DEL, what Backspace sends
constexpr char kEraseAlso = 0x08;   // Ctrl-H, what some terminals' Backspace sends
constexpr char kKillLine = 0x15;    // Ctrl-U
constexpr char kEraseWord = 0x17;   // Ctrl-W
constexpr char kEndOfInput = 0x04;  // Ctrl-D

// Appends to `echo` how `character` is shown; returns the columns it takes.
std::size_t AppendShown(std::string_view character, bool utf8, std::string& echo) {
  if (character == "\t") {
    echo.push_back(' ');  // a blank to the program, and one column to erase
    return 1;
  }
  const std::size_t before = echo.size();
  display::ShowNonprinting(character, utf8, [&](std::string_view piece) { echo.append(piece); });
  return ColumnsOf(std::string_view(echo).substr(before));
}

}  // namespace

std::size_t EchoedLine::CharacterLength(std::string_view keys) const {
  const auto lead = static_cast<unsigned char>(keys[0]);
  const std::size_t wanted = utf8_ ? Utf8LeadLength(lead) : 1;
  if (wanted == 1) return 1;
  for (std::size_t have = 1; have < wanted; ++have) {
    if (have == keys.size()) return 0;  // cut off: wait for the rest
    if (!IsUtf8Continuation(static_cast<unsigned char>(keys[have]))) return 1;
  }
  const std::size_t length = Utf8Length(keys.substr(0, wanted));
  return length == 0 ? 1 : length;
}

EchoedLine::Outcome EchoedLine::Take(std::string_view& keys, std::string& echo) {
  while (!keys.empty()) {
    const char key = keys.front();
    if (key == '\n' || key == '\r') {
      keys.remove_prefix(1);
      echo.push_back('\n');
      return Outcome::kLine;
    }
    if (key == kEndOfInput) {
      keys.remove_prefix(1);
      if (bytes_.empty()) return Outcome::kEnd;
    } else if (key == kErase || key == kEraseAlso) {
      keys.remove_prefix(1);
      if (!shapes_.empty()) EraseLast(echo);
    } else if (key == kKillLine) {
      keys.remove_prefix(1);
      while (!shapes_.empty()) EraseLast(echo);
    } else if (key == kEraseWord) {
      keys.remove_prefix(1);
      while (!bytes_.empty() && IsSpace(static_cast<unsigned char>(bytes_.back()))) EraseLast(echo);
      while (!bytes_.empty() && !IsSpace(static_cast<unsigned char>(bytes_.back()))) {
        EraseLast(echo);
      }
    } else {
      const std::size_t length = CharacterLength(keys);
      if (length == 0) break;
      Append(keys.substr(0, length), echo);
      keys.remove_prefix(length);
    }
  }
  return Outcome::kMore;
}

void EchoedLine::Append(std::string_view character, std::string& echo) {
  const std::size_t columns = AppendShown(character, utf8_, echo);
  bytes_.append(character);
  shapes_.push_back(static_cast<char>(character.size() * 16 + columns));
}

void EchoedLine::EraseLast(std::string& echo) {
  const auto shape = static_cast<unsigned char>(shapes_.back());
  shapes_.pop_back();
  bytes_.resize(bytes_.size() - shape / 16);
  const std::size_t columns = shape % 16;
  echo.append(columns, '\b');
  echo.append(columns, ' ');
  echo.append(columns, '\b');
}

void EchoedLine::Show(std::string& echo) const {
  std::size_t at = 0;
  for (const char shape : shapes_) {
    const std::size_t length = static_cast<unsigned char>(shape) / 16;
    AppendShown(std::string_view(bytes_).substr(at, length), utf8_, echo);
    at += length;
  }
}

void EchoedLine::Clear() {
  bytes_.clear();
  shapes_.clear();
}

}  // namespace editor
