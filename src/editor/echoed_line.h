// The key reader's line: one line typed at a terminal that has no cursor
// motion, taken key by key and echoed by the program: what the keys do to
// the line, and what must be written back for the terminal to show it. No
// terminal here: bytes in, bytes to write out.
//
// Keys: Backspace (DEL or Ctrl-H) erases the character before the end,
// Ctrl-U the whole line, Ctrl-W the word before the end and the blanks after
// it (a word being what the program reads: anything but blanks), Ctrl-D on
// an empty line ends the input and elsewhere does nothing, Enter (line feed
// or carriage return) ends the line. Every other byte is part of the line.
// The line is shown by the display rule for stored text, so a typed byte
// cannot act on the terminal either (Left shows as ^[[D), except Tab, shown
// as one blank; an erase writes back over what the erased bytes showed.
#pragma once

#include <string>
#include <string_view>

namespace editor {

class EchoedLine {
 public:
  explicit EchoedLine(bool utf8) : utf8_(utf8) {}

  enum class Outcome {
    kMore,  // the keys ran out before the line was ended
    kLine,  // Enter ended the line: Bytes() holds it, without the line break
    kEnd,   // Ctrl-D on an empty line: the end of input
  };

  // Takes keys from the front of `keys` until an outcome other than kMore,
  // or until only a character cut off at their end is left, which stays in
  // `keys` to be taken with the bytes that complete it. Appends to `echo`
  // what the terminal must be sent to show the keys' effect.
  Outcome Take(std::string_view& keys, std::string& echo);

  // The bytes of the line so far.
  const std::string& Bytes() const { return bytes_; }

  // Appends to `echo` the line so far as shown: to draw it again.
  void Show(std::string& echo) const;

  // Starts the next line.
  void Clear();

 private:
  // The bytes of the character that `keys` starts with: 0 when they are a
  // cut-off UTF-8 character that more keys may complete.
  std::size_t CharacterLength(std::string_view keys) const;
  void Append(std::string_view character, std::string& echo);
  void EraseLast(std::string& echo);

  bool utf8_;  // the terminal's character set is UTF-8
  std::string bytes_;
  // For each character of the line, in order: its length in bytes times 16
  // plus the number of columns it shows in, so an erase knows both.
  std::string shapes_;
};

}  // namespace editor
