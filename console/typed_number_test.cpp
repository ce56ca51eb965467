/*
 * Checks, text by text, which typed numbers are refused and with which message, and that the rest
 * give an empty one.
 */
#include "console/typed_number.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

TEST(TypedNumber, RefusesDecimalCommasAndNumbersBeyondTheFloatRange) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  // One digit beside the comma is enough: "12," has it before and ",5" after, while "SI,NO" has
  // letters on both sides and passes. Text without a number passes too.
  const Case cases[] = {
      {"2,5", DECIMAL_COMMA_REFUSAL},
      {"  -0,25 ", DECIMAL_COMMA_REFUSAL},
      {"12,", DECIMAL_COMMA_REFUSAL},
      {"1.5,3", DECIMAL_COMMA_REFUSAL},
      {"1e39", TOO_LARGE_REFUSAL},
      {"-1E39", TOO_LARGE_REFUSAL},
      {"1e40", TOO_LARGE_REFUSAL},
      {"9D99", TOO_LARGE_REFUSAL},
      {"99999999999999999999999999999999999999999", TOO_LARGE_REFUSAL},
      // What the leading-number rule stores as it is.
      {"3.402823E+38", ""},
      {"-3.4E38", ""},
      {"1E-99", ""},
      {"2.5", ""},
      {"", ""},
      {"     ", ""},
      {"abc", ""},
      {",5", DECIMAL_COMMA_REFUSAL},
      {"SI,NO", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(typed_number_refusal(c.text), c.refusal) << '"' << c.text << '"';
}

}  // namespace
}  // namespace travi
