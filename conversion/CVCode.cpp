/*
 * Turns Big5 byte strings into GB by table lookup. The lead byte picks a row of 157 positions and
 * the trail byte a column in it; Big5Index works this out by comparisons, Big5ToGB through a
 * column table built at compile time. The functions keep no state between calls.
 */
#include "conversion/CVCode.h"

namespace cvcode {
namespace {

constexpr bool IsTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// Offset of a trail byte within its lead byte's 157 positions; kNoTrail when
// the byte is no trail byte.
constexpr unsigned kNoTrail = 0xFF;
// Trail bytes 0x40-0x7E give 0-62 and 0xA1-0xFE give 63-156, so 0xFF is free as the marker.
constexpr auto kTrailOffset = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    t[b] = b >= 0x40 && b <= 0x7E   ? static_cast<unsigned char>(b - 0x40)
           : b >= 0xA1 && b <= 0xFE ? static_cast<unsigned char>(63 + b - 0xA1)
                                    : kNoTrail;
  return t;
}();

}  // namespace

bool IsBig5(std::string_view s) {
  if (s.size() < 2) return false;
  return static_cast<unsigned char>(s[0]) >= 0xA1 && IsTrail(static_cast<unsigned char>(s[1]));
}

std::int32_t Big5Index(std::string_view s) {
  if (s.size() < 2) return -1;
  const std::int32_t lead = static_cast<unsigned char>(s[0]);
  const std::int32_t trail = static_cast<unsigned char>(s[1]);
  // A4 40 gives 3 * 157 + 0 = 471. A lead below 0xA1 makes the row negative and 0xFF starts it at
  // 14758, one past the table, so check the lead before indexing.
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
  const auto* in = reinterpret_cast<const unsigned char*>(big5.data());
  const std::size_t n = big5.size();
  char* dst = out.data();
  std::size_t i = 0;
  while (i + 1 < n) {
    const unsigned lead = in[i];
    const unsigned trail = kTrailOffset[in[i + 1]];
    // Lead 0xFF passes IsBig5 but has no table position.
    if (lead >= 0xA1 && lead != 0xFF && trail != kNoTrail) {
      const std::uint16_t code = Big5GBTable[(lead - 0xA1) * 157 + trail];
      dst[i] = static_cast<char>(code >> 8);
      dst[i + 1] = static_cast<char>(code & 0xFF);
      i += 2;
    } else {
      // A byte that starts no pair is copied alone, and the next one is tried as a lead.
      dst[i] = static_cast<char>(lead);
      ++i;
    }
  }
  if (i < n) dst[i] = static_cast<char>(in[i]);
  return out;
}

}  // namespace cvcode
