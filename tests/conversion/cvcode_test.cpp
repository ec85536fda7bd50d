// Big5 to GB text conversion and its helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "conversion/CVCode.h"

namespace {

// Takes ints so that values above 7F need no cast in the lists, and keeps zero bytes, where a
// plain literal would end.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps c >> 4 between 0 and 15; a negative char would index before the
  // digits.
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 0xF];
  }
  return out;
}

struct ConvCase {
  const char* what;
  std::string in;
  std::string out;
};

TEST(Big5ToGB, ConvertsPairsAndCopiesOtherBytes) {
  // The rows pin down how far the walk moves. A pair that converts uses up two bytes, and anything
  // else copies one byte and looks at the next afresh: in FF A4 40 the FF is copied and A4 40
  // still converts, while A4 A4 40 converts its first two bytes and leaves 40.
  const ConvCase cases[] = {
      {"empty input", "", ""},
      {"ASCII copied", Bytes({0x41, 0x42}), Bytes({0x41, 0x42})},
      {"ideographic space to two spaces", Bytes({0xA1, 0x40}), Bytes({0x20, 0x20})},
      {"one", Bytes({0xA4, 0x40}), Bytes({0xD2, 0xBB})},
      {"two characters", Bytes({0xA4, 0x40, 0xA4, 0xA4}), Bytes({0xD2, 0xBB, 0xD6, 0xD0})},
      {"simplified form", Bytes({0xB0, 0xEA}), Bytes({0xB9, 0xFA})},
      {"no counterpart", Bytes({0xA4, 0x5C}), Bytes({0x20, 0x20})},
      {"character ends the input", Bytes({0x41, 0xA4, 0x40}), Bytes({0x41, 0xD2, 0xBB})},
      {"stray lead takes the next lead", Bytes({0xA4, 0xA4, 0x40}), Bytes({0xD6, 0xD0, 0x40})},
      {"lone last lead byte", Bytes({0xA4}), Bytes({0xA4})},
      {"zero bytes copied", Bytes({0x41, 0x00, 0x42}), Bytes({0x41, 0x00, 0x42})},
      {"zero trail byte", Bytes({0xA4, 0x00}), Bytes({0xA4, 0x00})},
      {"walk goes past a zero byte", Bytes({0x00, 0xA4, 0x40}), Bytes({0x00, 0xD2, 0xBB})},
      {"FF lead with ASCII trail", Bytes({0xFF, 0x41}), Bytes({0xFF, 0x41})},
      {"FF lead, next byte examined again", Bytes({0xFF, 0xA4, 0x40}), Bytes({0xFF, 0xD2, 0xBB})},
      {"FF lead with high trail", Bytes({0xFF, 0xFE}), Bytes({0xFF, 0xFE})},
      {"trail 3F", Bytes({0xA4, 0x3F}), Bytes({0xA4, 0x3F})},
      {"trail 7F", Bytes({0xA4, 0x7F}), Bytes({0xA4, 0x7F})},
      {"trail A0", Bytes({0xA4, 0xA0}), Bytes({0xA4, 0xA0})},
      {"trail FF", Bytes({0xA4, 0xFF}), Bytes({0xA4, 0xFF})},
      {"80-A0 never lead", Bytes({0x80, 0xA4, 0x40}), Bytes({0x80, 0xD2, 0xBB})},
      {"A0 never leads", Bytes({0xA0, 0xA4, 0x40}), Bytes({0xA0, 0xD2, 0xBB})},
      {"shared value, first", Bytes({0xA4, 0x7A}), Bytes({0xB8, 0xC9})},
      {"shared value, second", Bytes({0xB7, 0x46}), Bytes({0xB8, 0xC9})},
      {"user-defined area", Bytes({0xFA, 0x40}), Bytes({0x20, 0x20})},
      {"last position", Bytes({0xFE, 0xFE}), Bytes({0x20, 0x20})},
  };
  for (const auto& c : cases) {
    // Copied before the call, so that a change to the argument itself would show.
    const std::string in = c.in;
    EXPECT_EQ(Hex(Big5ToGB(c.in)), Hex(c.out)) << c.what;
    EXPECT_EQ(c.in, in) << c.what << ": input changed";
  }
}

// The walk as described: IsBig5, then Big5Index with a range test, then CodeToStr.
std::string ReferenceWalk(const std::string& in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    // A last byte has no partner, so it is copied even when it could lead.
    if (i + 1 < in.size()) {
      const std::string pair = in.substr(i, 2);
      if (IsBig5(pair)) {
        const std::int32_t pos = Big5Index(pair);
        // IsBig5 accepts lead FF, whose positions start at 14758, past the table's last one.
        // Without this test FF 40 would read beyond the end.
        if (pos >= 0 && pos <= 14757) {
          out += CodeToStr(Big5GBTable[static_cast<std::size_t>(pos)]);
          i += 2;
          continue;
        }
      }
    }
    // Copies a single byte, so the following one can still begin a pair.
    out += in[i];
    ++i;
  }
  return out;
}

TEST(Big5ToGB, MatchesTheWalkOnRandomBytes) {
  // A fixed seed, so a failing input comes up again on the next run.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 40);
  for (int n = 0; n < 20000; ++n) {
    std::string in(static_cast<std::size_t>(len(rng)), '\0');
    for (char& c : in) {
      int b = byte(rng);
      // Odd rounds fold the bytes into 40 to FF, so that pairs are frequent: 200 becomes 40 + 8 =
      // 48 in hex. Even rounds keep the full range.
      if (n % 2) b = 0x40 + b % 0xC0;  // mostly lead and trail bytes
      c = static_cast<char>(b);
    }
    const std::string out = Big5ToGB(in);
    // Two bytes become two and the others are copied, so the length must not change.
    ASSERT_EQ(out.size(), in.size()) << Hex(in);
    ASSERT_EQ(Hex(out), Hex(ReferenceWalk(in))) << Hex(in);
  }
}

// The two results are held separately because they can disagree: Big5Index gives a position even
// for a lead that IsBig5 refuses.
struct IndexCase {
  std::string in;
  bool big5;
  std::int32_t index;
};

TEST(IsBig5AndBig5Index, Boundaries) {
  // A4 A4 is 3 * 157 + 63 + 3 = 537. A short input or a bad trail gives -1, but a lead below A1
  // gives a negative position of its own: 41 42 is -96 * 157 + 2 = -15070. A caller must therefore
  // test for a range and not just for -1.
  const IndexCase cases[] = {
      {"", false, -1},
      {Bytes({0xA4}), false, -1},
      {Bytes({0xA1, 0x40}), true, 0},
      {Bytes({0xA1, 0x7E}), true, 62},
      {Bytes({0xA1, 0xA1}), true, 63},
      {Bytes({0xA1, 0xFE}), true, 156},
      {Bytes({0xA2, 0x40}), true, 157},
      {Bytes({0xA4, 0x40}), true, 471},
      {Bytes({0xA4, 0xA4}), true, 537},
      {Bytes({0xB0, 0xEA}), true, 2491},
      {Bytes({0xFE, 0xFE}), true, 14757},
      {Bytes({0xFF, 0x40}), true, 14758},
      {Bytes({0xFF, 0xFE}), true, 14914},
      {Bytes({0xA4, 0x40, 0x00}), true, 471},  // bytes after the pair ignored
      {Bytes({0xA4, 0x00}), false, -1},
      {Bytes({0xA4, 0x3F}), false, -1},
      {Bytes({0xA4, 0x7F}), false, -1},
      {Bytes({0xA4, 0x80}), false, -1},
      {Bytes({0xA4, 0xA0}), false, -1},
      {Bytes({0xA4, 0xFF}), false, -1},
      {Bytes({0xA0, 0x40}), false, -157},   // lead not checked by Big5Index
      {Bytes({0x41, 0x42}), false, -96 * 157 + 2},
      {Bytes({0x00, 0xA1}), false, -0xA1 * 157 + 63},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBig5(c.in), c.big5) << Hex(c.in);
    EXPECT_EQ(Big5Index(c.in), c.index) << Hex(c.in);
  }
}

TEST(CodeToStr, HighByteFirstWhateverTheValue) {
  EXPECT_EQ(CodeToStr(0xD2BB), Bytes({0xD2, 0xBB}));
  EXPECT_EQ(CodeToStr(0x2020), "  ");
  EXPECT_EQ(CodeToStr(0x0000), Bytes({0x00, 0x00}));
  // Zero bytes are content: the result has two bytes even when the first is 00.
  EXPECT_EQ(CodeToStr(0x00FF), Bytes({0x00, 0xFF}));
  EXPECT_EQ(CodeToStr(0xFF00), Bytes({0xFF, 0x00}));
}

}  // namespace
