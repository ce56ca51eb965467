// The number texts against std::to_chars, byte for byte: random doubles over
// the whole range and those where the layout changes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tools/travi/json_number.h"

namespace travi {
namespace {

std::string expected_shortest(double value, std::chars_format format) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value, format).ptr);
}

// What results wrote before write_number: whole numbers below 1e15 through
// the integer conversion, larger ones in the exponent form.
std::string expected_number(double value) {
  char text[64];
  const bool large = std::abs(value) >= 1e15;
  if (!large && value == std::trunc(value))
    return std::string(text, std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr);
  return expected_shortest(value, large ? std::chars_format::scientific : std::chars_format::general);
}

// Every text of `value` compared; false (with the failure shown) on the
// first that differs, so that a sweep stops reporting after one.
bool same_texts(double value) {
  char text[NUMBER_ROOM];
  for (const auto format : {std::chars_format::general, std::chars_format::scientific}) {
    const std::string got(text, write_shortest(text, value, format));
    const std::string want = expected_shortest(value, format);
    EXPECT_EQ(got, want) << "format " << static_cast<int>(format) << ", bits " << std::bit_cast<std::uint64_t>(value);
    if (got != want) return false;
  }
  const std::string got(text, write_number(text, value));
  EXPECT_EQ(got, expected_number(value)) << "bits " << std::bit_cast<std::uint64_t>(value);
  return got == expected_number(value);
}

TEST(WriteNumber, AgreesWithToCharsWhereTheLayoutTurns) {
  std::vector<double> cases = {
      0.0, -0.0, 1e-5, 1e-4, 9.9999e-5, 1.5e-5, 0.00012, 0.0001234, 0.1, 0.5, 1.5, 123.456, 1e15, -1e15,
      1e15 + 0.125, 1e15 - 0.125, 999999999999999.9, 123456789012345.6, 1e16, 1e21, 2.2e21, 1e22, 1e23,
      0.1 + 0.2, 1.0 / 3, -2.0 / 3, 3.141592653589793, 2.718281828459045, 1.7976931348623157e308,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
      std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(), 2.2250738585072009e-308, 4.9406564584124654e-322,
      9007199254740991.0, 9007199254740992.0, 18446744073709551616.0, 5e-324, 1e-320, 123e-310,
      1.2345678901234567e-300, 9.999999999999999e22, 0.30000000000000004, 100.0, 1e14 + 0.5,
      999999.5, 999999.9999999999, 1e6 + 0.5, 123456.75, 48476908747.92126,
      // Whole numbers where their text turns: plain below 1e6, integers up
      // to 1e15 (where the general form has an exponent), then exponents.
      999999.0, 1e6, -1e6, 1e6 + 1, 1234567.0, 123456789.0, 1e14, 99999999999999.0, 1e15 - 1, -(1e15 - 1),
      4503599627370496.0, 4503599627370497.0, 1234567.5, 120.0, -120.0, 7.0,
  };
  // Every power of ten a double has, and its neighbours on both sides.
  for (int k = -323; k <= 308; ++k) {
    const double power = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    for (const double v : {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)})
      cases.insert(cases.end(), {v, -v, 1.5 * v, 1.2345 * v});
  }
  for (const double v : cases) ASSERT_TRUE(same_texts(v)) << v;
}

TEST(WriteNumber, AgreesWithToCharsOnMillionsOfRandomDoubles) {
  std::mt19937_64 rng(20261223);
  // Random bits cover every exponent evenly; the values near the results'
  // magnitudes, where the plain form is taken, are drawn apart, with few
  // digits (numbers a user types) as well as all seventeen.
  std::uniform_int_distribution<int> decade(-8, 17);
  std::uniform_int_distribution<int> short_digits(1, 99999);
  for (int i = 0; i < 1000000; ++i) {
    const double bits = std::bit_cast<double>(rng());
    if (std::isfinite(bits)) {
      ASSERT_TRUE(same_texts(bits));
    }
    const double near = std::ldexp(static_cast<double>(rng() >> 11), -52) * std::pow(10.0, decade(rng));
    ASSERT_TRUE(same_texts(near));
    ASSERT_TRUE(same_texts(-short_digits(rng) * std::pow(10.0, decade(rng) - 9)));
  }
}

TEST(WriteInteger, AgreesWithToChars) {
  std::vector<long long> cases = {0, 1, -1, 9, 10, 99, 100, -100, 12345, std::numeric_limits<long long>::max(),
                                  std::numeric_limits<long long>::min()};
  long long power = 1;
  for (int k = 1; k <= 18; ++k) {
    power *= 10;
    cases.insert(cases.end(), {power, power - 1, -power, 1 - power});
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 10000; ++i) cases.push_back(static_cast<long long>(rng()) >> (i % 60));
  for (const long long v : cases) {
    char got[NUMBER_ROOM], want[NUMBER_ROOM];
    ASSERT_EQ(std::string(got, write_integer(got, v)), std::string(want, std::to_chars(want, want + sizeof want, v).ptr));
  }
}

}  // namespace
}  // namespace travi
