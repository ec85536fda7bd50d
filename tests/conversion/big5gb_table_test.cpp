// Contents of the Big5-to-GB table.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "conversion/CVCode.h"

namespace {

using cvcode::kBig5Positions;
using cvcode::kNoCounterpart;

// Table position of a Big5 code. Each lead byte has 157 trail bytes, 63 from 40 to 7E and then 94
// from A1 to FE: A45C gives 3 * 157 + 28 = 499 and A4BA gives 3 * 157 + 63 + 25 = 559. Neither
// byte is checked, so pass valid codes only.
constexpr std::size_t Pos(std::uint16_t big5) {
  const unsigned lead = big5 >> 8, trail = big5 & 0xFF;
  return (lead - 0xA1) * 157 + (trail <= 0x7E ? trail - 0x40 : 63 + trail - 0xA1);
}

// Four hex digits, so that a failed comparison prints codes instead of decimal numbers.
std::string Code(std::uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

// The inverse of Pos, for failure messages: 559 is 3 * 157 + 88, and 88 is past the first 63, so
// the code is A4BA.
std::string Where(std::size_t pos) {
  const unsigned r = pos % 157;
  const unsigned trail = r < 63 ? 0x40 + r : 0xA1 + (r - 63);
  return Code(static_cast<std::uint16_t>((0xA1 + pos / 157) << 8 | trail));
}

// True when glibc decodes the two bytes as exactly one GB2312 character.
bool DecodesAsGB2312(std::uint16_t v) {
  // Opened once and shared by all calls. UTF-32LE writes four bytes per character and no byte
  // order mark, so the output length counts characters.
  static const iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  char in[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  char out[16];
  char* ip = in;
  char* op = out;
  std::size_t il = sizeof in, ol = sizeof out;
  // Returns the shared descriptor to its initial state, so an earlier failed call cannot affect
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t rc = iconv(cd, &ip, &il, &op, &ol);
  return rc != static_cast<std::size_t>(-1) && il == 0 && sizeof out - ol == 4;
}

TEST(Big5GBTable, EveryValueIsAGB2312CharacterOrNone) {
  for (std::size_t p = 0; p < kBig5Positions; ++p) {
    const std::uint16_t v = Big5GBTable[p];
    if (v == kNoCounterpart) continue;
    const unsigned hi = v >> 8, lo = v & 0xFF;
    // The range test leaves out rows AA to AF. Rows inside the range still have unassigned cells,
    // which only the decoding below catches.
    ASSERT_TRUE(((hi >= 0xA1 && hi <= 0xA9) || (hi >= 0xB0 && hi <= 0xF7)) && lo >= 0xA1 &&
                lo <= 0xFE)
        << Where(p) << " holds " << Code(v);
    ASSERT_TRUE(DecodesAsGB2312(v)) << Where(p) << " holds " << Code(v);
  }
}

TEST(Big5GBTable, SymbolsFromSymbolRowsCharactersFromCharacterRows) {
  std::set<std::uint16_t> symbols, characters;
  for (std::size_t p = 0; p < kBig5Positions; ++p) {
    const std::uint16_t v = Big5GBTable[p];
    if (v == kNoCounterpart) continue;
    const unsigned row = v >> 8;
    // A3BF is position 407; values up to there must come from symbol rows and later ones from
    // character rows.
    if (p <= Pos(0xA3BF)) {
      EXPECT_TRUE(row == 0xA1 || row == 0xA2 || row == 0xA3 || row == 0xA6 || row == 0xA8 ||
                  row == 0xA9)
          << Where(p) << " holds " << Code(v);
      symbols.insert(v);
    } else {
      EXPECT_TRUE(row >= 0xB0 && row <= 0xF7) << Where(p) << " holds " << Code(v);
      characters.insert(v);
    }
  }
  // Without these two checks, a table with no counterparts at all would pass the loop.
  EXPECT_FALSE(symbols.empty());
  EXPECT_FALSE(characters.empty());
}

TEST(Big5GBTable, ReservedAndUserDefinedAreasHoldNothingButC6E7) {
  const std::pair<std::uint16_t, std::uint16_t> areas[] = {
      {0xA3C0, 0xA3FE}, {0xC6A1, 0xC8FE}, {0xF9D6, 0xF9FE}, {0xFA40, 0xFEFE}};
  for (auto [first, last] : areas) {
    // Steps through positions, not codes, so it goes straight from trail 7E to A1. The area C6A1
    // to C8FE is 5872 to 6279.
    for (std::size_t p = Pos(first); p <= Pos(last); ++p) {
      const std::uint16_t expected = p == Pos(0xC6E7) ? 0xEBCA : kNoCounterpart;
      EXPECT_EQ(Code(Big5GBTable[p]), Code(expected)) << Where(p);
    }
  }
}

// The position is written out instead of computed, so each row checks Pos as well as the table.
struct Row {
  std::uint16_t big5;
  std::size_t position;
  std::uint16_t value;
};

TEST(Big5GBTable, NamedRows) {
  // 2020, two spaces, is the value of a position without a counterpart.
  const Row rows[] = {
      {0xA140, 0, 0x2020},     {0xA141, 1, 0xA3AC},     {0xA14B, 11, 0xA9A9},
      {0xA14D, 13, 0xA3AC},    {0xA165, 37, 0xA1B1},    {0xA166, 38, 0xA1B2},
      {0xA271, 206, 0xA9EF},   {0xA277, 212, 0x2020},   {0xA3BF, 407, 0x2020},
      {0xA3C0, 408, 0x2020},   {0xA440, 471, 0xD2BB},   {0xA45C, 499, 0x2020},
      {0xA461, 504, 0xD8A3},   {0xA4BA, 559, 0xC4DA},   {0xA4DD, 594, 0xB5F5},
      {0xA578, 684, 0xCCA8},   {0xA5ED, 767, 0x2020},   {0xA7CD, 1049, 0xEBC0},
      {0xA851, 1116, 0xE3E9},  {0xA85B, 1126, 0xE4A1},  {0xA8A3, 1164, 0xBCFB},
      {0xA8AE, 1175, 0xB3B5},  {0xA9DE, 1380, 0xB2A6},  {0xABE1, 1697, 0xE1E1},
      {0xB0AE, 2431, 0xC7AC},  {0xB0D1, 2466, 0xC8FE},  {0xC577, 5707, 0xBBB6},
      {0xC67E, 5871, 0x2020},  {0xC6A1, 5872, 0x2020},  {0xC6E7, 5942, 0xEBCA},
      {0xC940, 6280, 0x2020},  {0xC94A, 6290, 0x2020},  {0xC972, 6330, 0x2020},
      {0xCB78, 6650, 0xCDAE},  {0xCED4, 7179, 0xC4C3},  {0xF9D5, 13931, 0x2020},
      {0xF9D6, 13932, 0x2020}, {0xFA40, 13973, 0x2020}, {0xFEFE, 14757, 0x2020},
  };
  for (const auto& r : rows) {
    // Stops the test when Pos is wrong, since the value read next would belong to another code.
    ASSERT_EQ(Pos(r.big5), r.position) << Code(r.big5);
    EXPECT_EQ(Code(Big5GBTable[r.position]), Code(r.value)) << Code(r.big5);
  }
}

// Several Big5 codes may share one GB code, as the four for CCA8 do, so the table cannot be
// reversed without loss.
TEST(Big5GBTable, SharedValuesAndDifferingDuplicates) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      // one value at several positions
      {0xA578, 0xCCA8}, {0xBB4F, 0xCCA8}, {0xBBE4, 0xCCA8}, {0xC269, 0xCCA8},
      {0xC577, 0xBBB6}, {0xF5CC, 0xBBB6}, {0xF94E, 0xBBB6}, {0xF9C2, 0xBBB6},
      {0xA141, 0xA3AC}, {0xA14D, 0xA3AC},
      {0xA47A, 0xB8C9}, {0xB746, 0xB8C9}, {0xBA6D, 0xB8C9},
      {0xA67D, 0xB2A2}, {0xA8C3, 0xB2A2}, {0xA8D6, 0xB2A2},
      {0xA165, 0xA1B1}, {0xA1A3, 0xA1B1}, {0xA1A8, 0xA1B1},
      // one character at two positions, two values
      {0xA461, 0xD8A3}, {0xC94A, 0x2020}, {0xA451, 0xCAAE}, {0xA2CC, 0x2020},
      // other named departures
      {0xA156, 0xA9A5}, {0xA158, 0xA9A4}, {0xA1A4, 0xA1B2}, {0xA1A6, 0xA3A7},
      {0xA1FC, 0xA1AC}, {0xA155, 0xA9A7}, {0xA27D, 0xA9BF}, {0xABBF, 0x2020},
      {0xB5DB, 0xD7C5}, {0xB27C, 0xC1A7}, {0xB0EA, 0xB9FA},
  };
  for (auto [big5, value] : cases)
    EXPECT_EQ(Code(Big5GBTable[Pos(big5)]), Code(value)) << Code(big5);
}

}  // namespace
