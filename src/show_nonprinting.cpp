// How stored text is shown at a terminal (see show_nonprinting.h).
#include "show_nonprinting.h"

#include <cstddef>
#include <string_view>

#include "utf8.h"

namespace display {
namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void ShowNonprinting(std::string_view text, bool utf8,
                     const std::function<void(std::string_view piece)>& put) {
  // Runs of bytes shown as they are go out whole; `plain` is where the
  // current run began.
  std::size_t plain = 0;
  std::size_t i = 0;
  auto shown_as = [&](std::string_view shown, std::size_t bytes) {
    put(text.substr(plain, i - plain));
    put(shown);
    i += bytes;
    plain = i;
  };
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsControl(byte)) {
      const char caret[2] = {'^', byte == 0x7f ? '?' : static_cast<char>(byte + 0x40)};
      shown_as(std::string_view(caret, sizeof caret), 1);
    } else if (byte < 0x80) {
      ++i;
    } else if (const std::size_t length = utf8           ? Utf8Length(text.substr(i))
                                          : byte <= 0x9f ? 0
                                                         : 1;
               length == 0) {
      // Not valid UTF-8, or a C1 control byte of another character set.
      const char hex[4] = {'<', kHex[byte >> 4], kHex[byte & 0xf], '>'};
      shown_as(std::string_view(hex, sizeof hex), 1);
    } else if (utf8 && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      const auto code = static_cast<unsigned char>(text[i + 1]);  // a C1 control
      const char point[8] = {'<', 'U', '+', '0', '0', kHex[code >> 4], kHex[code & 0xf], '>'};
      shown_as(std::string_view(point, sizeof point), 2);
    } else {
      i += length;
    }
  }
  put(text.substr(plain));
}

}  // namespace display
