// Which locales count as UTF-8 at a terminal: those whose character set is
// UTF-8, and the C and POSIX locales, which a locale left unset means.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "editor/terminal_locale.h"

namespace {

using editor::CountsAsUtf8;
using editor::TakeTerminalLocale;
using editor::TerminalCharset;

TEST(TerminalLocale, CAndPosixCountAsUtf8) {
  const struct {
    const char* name;
    const char* codeset;
    bool utf8;
  } cases[] = {
      {"C", "ANSI_X3.4-1968", true},  // glibc's C locale, as with LANG unset
      {"POSIX", "ANSI_X3.4-1968", true},
      {"C", "US-ASCII", true},  // the same elsewhere
      {"C.UTF-8", "UTF-8", true},
      {"en_US.UTF-8", "UTF-8", true},
      {"en_US.ISO-8859-1", "ISO-8859-1", false},
      {"latin1", "ISO-8859-1", false},
      {"ja_JP.eucJP", "EUC-JP", false},
      {"C.ISO-8859-1", "ISO-8859-1", false},  // only the C locale itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountsAsUtf8(c.name, c.codeset), c.utf8) << c.name << ' ' << c.codeset;
  }
}

// Under the C locale the program switches to a UTF-8 one, so that the line
// editor can decode what is typed, where the C library has one.
TEST(TerminalLocale, TheCLocaleIsTakenAsUtf8) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  const char* all = std::getenv("LC_ALL");
  const std::string kept = all != nullptr ? all : "";
  const bool has_c_utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  for (const char* locale : {"C", "POSIX"}) {
    ::setenv("LC_ALL", locale, 1);
    const TerminalCharset charset = TakeTerminalLocale();
    EXPECT_TRUE(charset.utf8) << locale;
    EXPECT_EQ(charset.editable, has_c_utf8) << locale;
  }
  if (all != nullptr) {
    ::setenv("LC_ALL", kept.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
