#include "conversion/CVCode.h"

namespace cvcode {
namespace {

constexpr bool IsTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

}  // namespace

bool IsBig5(std::string_view s) {
  if (s.size() < 2) return false;
  return static_cast<unsigned char>(s[0]) >= 0xA1 && IsTrail(static_cast<unsigned char>(s[1]));
}

std::int32_t Big5Index(std::string_view s) {
  if (s.size() < 2) return -1;
  const std::int32_t lead = static_cast<unsigned char>(s[0]);
  const std::int32_t trail = static_cast<unsigned char>(s[1]);
  const std::int32_t row = (lead - 0xA1) * 157;
  if (trail >= 0x40 && trail <= 0x7E) return row + (trail - 0x40);
  if (trail >= 0xA1 && trail <= 0xFE) return row + 63 + (trail - 0xA1);
  return -1;
}

std::string CodeToStr(std::uint16_t code) {
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string Big5ToGB(std::string_view big5) {
  std::string out(big5.size(), '\0');
  std::size_t i = 0;
  while (i < big5.size()) {
    if (i + 1 < big5.size()) {
      const std::string_view pair = big5.substr(i, 2);
      if (IsBig5(pair)) {
        const std::int32_t pos = Big5Index(pair);
        if (pos >= 0 && pos < static_cast<std::int32_t>(kBig5Positions)) {
          const std::uint16_t code = Big5GBTable[static_cast<std::size_t>(pos)];
          out[i] = static_cast<char>(code >> 8);
          out[i + 1] = static_cast<char>(code & 0xFF);
          i += 2;
          continue;
        }
      }
    }
    out[i] = big5[i];
    ++i;
  }
  return out;
}

}  // namespace cvcode
