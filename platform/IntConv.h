#pragma once
// Text to integer, the class library's way (no Qt).

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace platform {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole text -> signed 32-bit: optional leading spaces, one optional '+' or '-',
// then decimal digits, or hex digits after "$", "x", "X", "0x" or "0X".
// Hex values of up to 32 bits are taken as the bit pattern ("$FFFFFFFF" is -1)
// and then negated for '-' ("-$10" is -16). Anything else, the empty text,
// decimal out of range and hex above 32 bits throw
// EConvertError("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

}  // namespace platform
