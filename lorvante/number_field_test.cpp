#include "lorvante/number_field.h"

#include <gtest/gtest.h>

namespace lorvante {
namespace {

TEST(NumberFieldText, FitsTheFreeTextToTheField) {
  struct Case {
    float x;
    float width;
    const char* text;
  };
  for (const Case& c : {
           Case{0.0625f, 8, "   .0625"},
           Case{300000, 8, "  300000"},
           Case{123.456f, 5, "123.4"},    // decimals cut
           Case{123456, 5, "*****"},      // whole digits never cut
           Case{-2.5f, 7, "   -2.5"},
           Case{0, 8, "       0"},
           Case{12345, 5, "12345"},       // exactly the width
           Case{12345.6f, 5, "12345"},    // point just behind the field
           Case{123456.7f, 5, "*****"},   // point further out
           Case{-123456, 5, "*****"},
           Case{1.234568e7f, 8, "1.234568"},  // exponent cut off
           Case{-0.5f, 8.9f, "     -.5"},     // whole part of the width
       }) {
    EXPECT_EQ(number_field_text(c.x, c.width), c.text) << c.x << " in " << c.width;
  }
}

}  // namespace
}  // namespace lorvante
