#include "platform/console_text.h"

namespace platform {
namespace {

bool IsHigh(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLow(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// Writes `code` as UTF-16 at `out`; returns the unit after it.
char16_t* PutUtf16(char32_t code, char16_t* out) {
  if (code >= 0x10000) {
    code -= 0x10000;
    *out++ = static_cast<char16_t>(0xd800 + (code >> 10));
    *out++ = static_cast<char16_t>(0xdc00 + (code & 0x3ff));
  } else {
    *out++ = static_cast<char16_t>(code);
  }
  return out;
}

}  // namespace

std::size_t ConsoleInputDecoder::Take(std::u16string_view units, char* out) {
  if (ended_ || units.empty()) return 0;
  if (line_start_ && units.front() == u'\x1a') {
    ended_ = true;
    return 0;
  }
  line_start_ = units.back() == u'\n';
  char* const start = out;
  for (const char32_t unit : units) {
    if (high_ != 0) {
      const char32_t high = high_;
      high_ = 0;
      if (IsLow(unit)) {
        out = PutUtf8(0x10000 + ((high - 0xd800) << 10) + (unit - 0xdc00), out);
        continue;
      }
      out = PutUtf8(kReplacementCharacter, out);
    }
    if (IsHigh(unit)) {
      high_ = static_cast<char16_t>(unit);
    } else {
      out = PutUtf8(unit, out);  // a lone low surrogate as U+FFFD
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t ConsoleOutputEncoder::Take(std::string_view bytes, char16_t* out) {
  char16_t* const start = out;
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (needed_ > 0) {
      if (byte < next_.low || byte > next_.high) {
        // The sequence is cut short; the byte is looked at again as a start.
        out = PutUtf16(kReplacementCharacter, out);
        needed_ = 0;
        next_ = Utf8Range();
        continue;
      }
      code_ = code_ << 6 | (byte & 0x3fu);
      next_ = Utf8Range();
      if (--needed_ == 0) out = PutUtf16(code_, out);
      ++at;
      continue;
    }
    ++at;
    const std::size_t length = Utf8LeadLength(byte);
    if (byte < 0x80) {
      *out++ = byte;
    } else if (length == 1) {
      out = PutUtf16(kReplacementCharacter, out);
    } else {
      code_ = byte & (0x7fu >> length);  // the lead's bits: 0x1f, 0x0f or 0x07
      needed_ = static_cast<int>(length) - 1;
      next_ = Utf8SecondByteRange(byte);
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace platform
