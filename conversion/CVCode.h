#pragma once
// Big5 to GB text conversion through the built-in table.
// Byte strings travel as std::string: two bytes per Chinese character, lead byte first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cvcode {

inline constexpr std::size_t kBig5Positions = 14758;  // 94 lead bytes x 157 trail bytes
inline constexpr std::uint16_t kNoCounterpart = 0x2020;

// GB code for every Big5 position (0x2020 where there is no counterpart).
extern const std::array<std::uint16_t, kBig5Positions> Big5GBTable;

// True when s has two or more bytes, its first byte is 0xA1 or above and its
// second is a Big5 trail byte (0x40-0x7E or 0xA1-0xFE).
bool IsBig5(std::string_view s);

// Big5 position of the first two bytes; -1 for fewer than two bytes or a bad
// trail byte. The lead byte is not checked.
std::int32_t Big5Index(std::string_view s);

// The two bytes of a GB code, high byte first.
std::string CodeToStr(std::uint16_t code);

// GB text of a Big5 byte string; exactly as long as the input.
std::string Big5ToGB(std::string_view big5);

}  // namespace cvcode

using cvcode::Big5GBTable;
using cvcode::Big5Index;
using cvcode::Big5ToGB;
using cvcode::CodeToStr;
using cvcode::IsBig5;
