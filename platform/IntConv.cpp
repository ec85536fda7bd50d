/*
 * Parses a whole string in one pass: spaces, sign, hex prefix, then digits. Anything left over,
 * even a trailing space, ends in Fail, which throws with the full original text.
 */
#include "platform/IntConv.h"

#include <string>

namespace platform {

namespace {

[[noreturn]] void Fail(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Catches the empty text, blanks, a lone sign and a bare prefix such as "$" or "0x".
  if (i == n) Fail(text);  // no digits

  std::uint64_t value = 0;  // magnitude; never above 2^32 before the checks below
  if (hex) {
    for (; i < n; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) Fail(text);
      value = value * 16 + static_cast<unsigned>(d);
      // Checking after each digit keeps value within 32 bits before the next multiplication, so
      // long input cannot overflow the 64-bit value.
      if (value > 0xFFFFFFFFu) Fail(text);
    }
    // Up to 32 bits: the bit pattern, negated for '-' (wraps like the 32-bit original).
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }

  // The negative side reaches one further, so "-2147483648" is accepted while "2147483648" fails.
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') Fail(text);
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > limit) Fail(text);
  }
  // Negating as unsigned avoids signed overflow for magnitude 0x80000000, which has no positive
  // int32_t.
  return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value))
                  : static_cast<std::int32_t>(value);
}

}  // namespace platform
