#include "editor/terminal_locale.h"

#include <clocale>
#include <initializer_list>

#include "platform/posix/terminal.h"

namespace editor {

bool CountsAsUtf8(std::string_view locale_name, std::string_view codeset) {
  return codeset == "UTF-8" || locale_name == "C" || locale_name == "POSIX";
}

namespace {

bool CodesetIsUtf8() { return platform::LocaleCharacterSet() == "UTF-8"; }

}  // namespace

TerminalCharset TakeTerminalLocale() {
  const char* taken = std::setlocale(LC_CTYPE, "");
  const std::string_view name = taken != nullptr ? taken : "C";
  TerminalCharset charset;
  charset.utf8 = CountsAsUtf8(name, platform::LocaleCharacterSet());
  if (charset.utf8 && !CodesetIsUtf8()) {
    // The names the C libraries give a UTF-8 locale with the C locale's
    // other rules: glibc's and musl's, then the BSDs' and macOS's.
    for (const char* coerced : {"C.UTF-8", "C.utf8", "UTF-8"}) {
      if (std::setlocale(LC_CTYPE, coerced) != nullptr && CodesetIsUtf8()) break;
    }
  }
  charset.editable = CodesetIsUtf8();
  return charset;
}

}  // namespace editor
