/*
 * Tests StrToInt with a table of accepted texts and their values, and one of rejected texts with
 * the exact error message. Both name the current text through SCOPED_TRACE, so a failure points to
 * its case.
 */
#include "platform/IntConv.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using platform::EConvertError;
using platform::StrToInt;

struct Good {
  const char* text;
  std::int32_t value;
};

// Hex digits fill 32 bits and are read as signed, so $80000000 is INT_MIN and $FFFFFFFF is -1; a
// minus sign then negates that, giving 1.
TEST(IntConv, AcceptsDecimalAndHex) {
  const Good cases[] = {
      {"0", 0},
      {"42", 42},
      {"   42", 42},
      {"+7", 7},
      {"-7", -7},
      {"  -7", -7},
      {"007", 7},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"000000000002147483647", INT_MAX},
      {"$FF", 255},
      {"$ff", 255},
      {"x1F", 31},
      {"X1f", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"+$10", 16},
      {"-$10", -16},
      {"-0x10", -16},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", INT_MIN},
      {"$FFFFFFFF", -1},  // 32 bits: the bit pattern
      {"-$FFFFFFFF", 1},
      {"$000000000FF", 255},  // leading zeros add no bits
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

// Spaces may lead but not trail, and a tab is refused. 2147483648 is one above INT_MAX, and
// $100000000 needs a 33rd bit.
TEST(IntConv, RejectsWithTheWholeTextInTheMessage) {
  const std::string cases[] = {
      "",          " ",          "   ",       "+",           "-",
      "$",         "x",          "0x",        "-$",          "+-1",
      "--1",       "- 1",        "1 ",        " 1 ",         "\t1",
      "1a",        "1.0",        "1e3",       "$G",          "$-1",
      "0x-1",      "$100000000", "$FFFFFFFFF", "2147483648", "-2147483649",
      "99999999999999999999",    "\xEF\xBC\x91\xEF\xBC\x92",  // full-width 12
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
