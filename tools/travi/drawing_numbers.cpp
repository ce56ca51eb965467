/*
 * Writes doubles as short decimal text and picks round tick steps. number_text takes notation and
 * decimal places from the value's decimal exponent, then trim_zeros drops the padding that printf
 * left.
 */
#include "tools/travi/drawing_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace travi::drawing {
namespace {

// Fixed notation from 1e-4 to 1e9; beyond, the exponent reads better.
constexpr int SMALLEST_FIXED = -4, LARGEST_FIXED = 8;

// Trims the mantissa alone, so 2.500e+10 becomes 2.5e+10 with its exponent whole; without a
// decimal point the zeros are digits that count, and 1200 stays.
void trim_zeros(std::string& text) {
  const std::size_t e = text.find('e');
  std::string exponent = e == std::string::npos ? "" : text.substr(e);
  std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  text = mantissa + exponent;
}

}  // namespace

std::string number_text(double value, int significant) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";
  char text[64];
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  if (exponent < SMALLEST_FIXED || exponent > LARGEST_FIXED) {
    std::snprintf(text, sizeof text, "%.*e", significant - 1, value);
  } else {
    // 62.5 to 4 digits has exponent 1, hence 2 decimals: 62.50, trimmed to 62.5.
    std::snprintf(text, sizeof text, "%.*f", std::max(0, significant - 1 - exponent), value);
  }
  std::string written = text;
  trim_zeros(written);
  if (written == "-0") written = "0";
  return written;
}

double nice_step(double span, int count) {
  // Written negated so that NaN gives 1 too.
  if (!(span > 0)) return 1;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / power;
  const double nice = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
  return nice * power;
}

}  // namespace travi::drawing
