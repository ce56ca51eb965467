/*
 * Checks that floats convert to the exact binary value they store, then that rounding and
 * splitting into whole and fraction digits work from that value.
 */
#include "console/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace travi {
namespace {

TEST(ExactDecimal, WritesOutTheStoredBinaryValue) {
  struct Case {
    float value;
    const char* digits;
    // Where the decimal point falls in digits: 2.675f has point 1, so reads 2.6749... Trailing
    // zeros are dropped, leaving the largest float 38 digits with point 39.
    int point;
  };
  const Case cases[] = {
      {0.0f, "", 0},
      {0.125f, "125", 0},
      {2.675f, "26749999523162841796875", 1},
      {0.1f, "100000001490116119384765625", 0},
      {12345678.0f, "12345678", 8},
      {std::numeric_limits<float>::max(), "34028234663852885981170418348451692544", 39},
  };
  for (const auto& c : cases) {
    const Decimal d = exact_decimal(c.value);
    EXPECT_EQ(d.digits, c.digits) << c.value;
    EXPECT_EQ(d.point, c.point) << c.value;
  }
  // The magnitude is 2^-149 = 5^149 / 10^149; 5^149 has 105 digits, and 105 - 149 gives point -44.
  const Decimal tiny = exact_decimal(-std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(tiny.negative);
  EXPECT_EQ(tiny.point, -44);
  EXPECT_EQ(tiny.digits.substr(0, 9), "140129846");
  EXPECT_EQ(tiny.digits.size(), 105u);
}

TEST(ExactDecimal, RoundsHalfUpAtTheFirstDroppedDigit) {
  struct Case {
    float value;
    int decimals;
    const char* whole;
    const char* fraction;
  };
  // A carry can lengthen the whole part (9.996 gives "10"), and a zero whole part is empty.
  const Case cases[] = {
      {0.125f, 2, "", "13"},
      {2.675f, 2, "2", "67"},
      {9.996f, 2, "10", "00"},
      {0.5f, 0, "1", ""},
      {0.4f, 0, "", ""},
      {0.004f, 2, "", "00"},
      {0.005f, 2, "", "00"},  // stored as 0.00499999988...
      {0.015625f, 3, "", "016"},
      {0.0049999f, 2, "", "00"},
      {999.5f, 0, "1000", ""},
      {1200.0f, 1, "1200", "0"},
  };
  for (const auto& c : cases) {
    Decimal d = exact_decimal(c.value);
    round_to_decimals(d, c.decimals);
    EXPECT_EQ(whole_part(d), c.whole) << c.value;
    EXPECT_EQ(fraction_part(d, c.decimals), c.fraction) << c.value;
  }
}

}  // namespace
}  // namespace travi
