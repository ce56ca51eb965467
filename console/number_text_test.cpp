#include "console/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace travi {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

struct TextCase {
  float value;
  bool sign_position;
  const char* text;
};

TEST(FreeNumberText, WorkedExamplesAndLimits) {
  const TextCase cases[] = {
      {1.5f, false, "1.5"},
      {0.0625f, false, ".0625"},
      {300000.0f, false, "300000"},
      {-2.25f, false, "-2.25"},
      {0.0000001f, false, ".0000001"},
      {0.00012345f, false, "1.2345E-04"},
      {12345678.0f, false, "1.234568E+07"},
      {0.0f, false, "0"},
      {0.0f, true, " 0"},
      {-0.0f, true, " 0"},
      {7.0f, true, " 7"},
      {7.0f, false, "7"},
      {-0.5f, true, "-.5"},
      {-0.5f, false, "-.5"},
      // The float's exact value is rounded, half up at the eighth digit.
      {0.1f, false, ".1"},
      {2.675f, false, "2.675"},
      {1234567.5f, false, "1234568"},
      {123456.7f, false, "123456.7"},
      // Where the plain form ends.
      {9999999.0f, false, "9999999"},
      {10000000.0f, false, "1E+07"},
      {0.00000015f, false, "1.5E-07"},
      {0.00000001f, false, "1E-08"},
      {0.0000002f, true, " .0000002"},
      // The ends of the float range.
      {std::numeric_limits<float>::max(), false, "3.402823E+38"},
      {-std::numeric_limits<float>::max(), true, "-3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), false, "1.401298E-45"},
      {std::numeric_limits<float>::min(), false, "1.175494E-38"},
      // No number at all: still a text, never taken for one.
      {INF, true, " Inf"},
      {-INF, true, "-Inf"},
      {std::numeric_limits<float>::quiet_NaN(), false, "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(free_number_text(c.value, c.sign_position), c.text) << c.value << " sign " << c.sign_position;
  }
}

// Every float, sampled across its bit patterns, gets a text that reads back
// within the rounding of 7 digits.
TEST(FreeNumberText, SampledFloatsReadBackWithinSevenDigits) {
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const std::string text = free_number_text(x, true);
    ASSERT_FALSE(text.empty());
    if (!std::isfinite(x)) continue;
    ASSERT_LE(text.size(), 14u) << text;
    const float back = leading_number(text);
    const float tolerance = std::max(std::fabs(x) * 6e-7f, 3e-45f);
    ASSERT_NEAR(back, x, tolerance) << text;
  }
}

struct WithinCase {
  float value;
  int width;
  const char* text;
};

// A value wider than its field is shown with fewer digits or in the
// exponent form, never cut to another magnitude.
TEST(NumberTextWithin, FewerDigitsOrTheExponentFormNeverACut) {
  const WithinCase cases[] = {
      {30.12345f, 5, "30.12"},     {-30.12345f, 5, "-30.1"},   {1.234567E-05f, 6, "1E-05"},
      {1.234567E-05f, 7, "1.2E-05"}, {12345678.0f, 7, "1.2E+07"}, {0.0001234f, 5, ".0001"},
      {99.96f, 3, "100"},          {7.0f, 2, "7"},             {300000.0f, 7, "300000"},
      {-1.5E-30f, 5, ""},          {0.0f, 1, "0"},
  };
  for (const WithinCase& c : cases)
    EXPECT_EQ(number_text_within(c.value, c.width), c.text) << c.value << " in " << c.width;
  // Across the floats: whatever fits keeps the sign and the leading digit's
  // power of ten.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 999983) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(x) || x == 0) continue;
    for (int width : {5, 6, 7}) {
      const std::string text = number_text_within(x, width);
      ASSERT_LE(static_cast<int>(text.size()), width) << text;
      if (text.empty()) continue;
      const float back = leading_number(text);
      ASSERT_GT(back / x, 0.5f) << x << " shown as " << text;
      ASSERT_LT(back / x, 2.0f) << x << " shown as " << text;
    }
  }
}

struct ReadCase {
  const char* text;
  float value;
};

TEST(LeadingNumber, TakesTheNumberAtTheStart) {
  const ReadCase cases[] = {
      {"12,5", 12.0f},
      {"1.5E3", 1500.0f},
      {"1.5D3", 1500.0f},
      {"1.5e3", 1500.0f},
      {"2d-3", 0.002f},
      {"", 0.0f},
      {"       ", 0.0f},
      {"  12.5   ", 12.5f},
      {"-2.25", -2.25f},
      {"+.5", 0.5f},
      {"0.1", 0.1f},
      {"1.2.3", 1.2f},
      // A blank inside ends the number, as any other character does.
      {"1 2", 1.0f},
      {"- 5", 0.0f},
      {"7.5 E3", 7.5f},
      // An exponent letter without digits is not part of the number.
      {"1.5E", 1.5f},
      {"1.5E+", 1.5f},
      {"4E-x", 4.0f},
      {"abc", 0.0f},
      {"-", 0.0f},
      {".", 0.0f},
      {"SI", 0.0f},
      {"000000000000000000000000000000000000000000000000003", 3.0f},
      {".000000000000000000000000000000000000000000000000001E51", 1.0f},
      {"1E-99", 0.0f},
      {"1E99999999999999999999", INF},
      {"-1E39", -INF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leading_number(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace travi
