#include "console/data_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace travi {
namespace {

// Number items as a data file may hold them, edited by hand or damaged:
// every one is either a sound float or refused, never a silent zero for a
// number too large, never an infinity or a NaN.
TEST(DataNumber, TakesSoundNumbersAndRefusesTheRest) {
  const std::string digits(400, '1');
  const std::string megabyte(1 << 20, '7');
  const struct {
    std::string text;
    bool taken;
    float value;
  } cases[] = {
      {"1.5", true, 1.5f},
      {"-.0625", true, -0.0625f},
      {"+3E+38", true, 3e38f},
      {"1D2", true, 100.0f},
      {"1E-60", true, 0.0f},               // below the smallest float: zero
      {"-1E-999", true, -0.0f},            // below the smallest double too
      {"0." + std::string(5000, '0') + "1", true, 0.0f},
      {"1E+40", false, 0},                 // above the largest float
      {"1E+999", false, 0},                // above the largest double too
      {"-1E+99999999999999999999", false, 0},
      {digits, false, 0},
      {megabyte, false, 0},
      {"NaN", false, 0},
      {"nan", false, 0},
      {"Inf", false, 0},
      {"-Infinity", false, 0},
      {"0x10", false, 0},
      {std::string("1\0", 2), false, 0},
      {std::string("\0" "1", 2), false, 0},
      {"", false, 0},
      {"E5", false, 0},
      {"1E", false, 0},
  };
  for (const auto& c : cases) {
    const std::string shown = c.text.substr(0, 40);
    const std::optional<float> value = data_number(c.text);
    ASSERT_EQ(value.has_value(), c.taken) << shown;
    if (!value) continue;
    EXPECT_TRUE(std::isfinite(*value)) << shown;
    EXPECT_EQ(*value, c.value) << shown;
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << shown;
  }
}

// A line of megabytes is one item, read in one pass.
TEST(DataItems, AVeryLongLineIsOneItem) {
  const std::string text = std::string(4 << 20, 'x') + ",2\r\n";
  std::size_t at = 0;
  const std::optional<std::string> first = next_data_item(text, at);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 4u << 20);
  EXPECT_EQ(next_data_item(text, at), "2");
  EXPECT_EQ(next_data_item(text, at), std::nullopt);
}

}  // namespace
}  // namespace travi
