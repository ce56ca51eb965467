#include "console/plain_text.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

TEST(PlainText, UpperCaseTurnsOnlyAToZ) {
  EXPECT_EQ(upper_case("si, No e lpt1"), "SI, NO E LPT1");
  // The code page's accented letters and the characters around a to z stay.
  EXPECT_EQ(upper_case("gi\x85 @[`{"), "GI\x85 @[`{");
  EXPECT_EQ(upper_case('s'), 'S');
  EXPECT_EQ(upper_case(-72), -72);  // an extended key
}

TEST(PlainText, WithoutTrailingBlanksKeepsTheLeadingOnes) {
  EXPECT_EQ(without_trailing_blanks("  beam.dat   "), "  beam.dat");
  EXPECT_EQ(without_trailing_blanks("a b"), "a b");
  EXPECT_EQ(without_trailing_blanks("    "), "");
  EXPECT_EQ(without_trailing_blanks(""), "");
}

}  // namespace
}  // namespace travi
