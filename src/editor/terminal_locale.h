// The character set of the terminal, taken from the locale: it decides how
// stored bytes are shown and whether the line editor can decode what is
// typed. Nothing else the program does depends on the locale.
#pragma once

#include <string_view>

namespace editor {

struct TerminalCharset {
  bool utf8 = false;      // shown, and typed, as UTF-8
  bool editable = false;  // the C library decodes UTF-8, as the line editor needs
};

// True when a locale of this name and character set counts as UTF-8: one
// whose character set is UTF-8, and the C and POSIX locales, which a locale
// left unset (LANG unset, LC_ALL=C) means. Those name no character set a
// person would choose: a terminal today is all but always UTF-8, and the
// ASCII they promise is a part of it.
bool CountsAsUtf8(std::string_view locale_name, std::string_view codeset);

// Takes the character type category of the locale from the environment.
// Under the C or POSIX locale it is set to a UTF-8 locale of the C library
// where one is found, so that the line editor can decode and draw UTF-8.
TerminalCharset TakeTerminalLocale();

}  // namespace editor
