#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "console/decimal.h"

namespace travi {
namespace {

constexpr int SIGNIFICANT_DIGITS = 7;

std::string plain_text(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) return "." + std::string(-d.point, '0') + d.digits;
  std::string text = whole_part(d);
  if (n > d.point) text += "." + d.digits.substr(d.point);
  return text;
}

std::string exponent_text(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  std::string text(1, d.digits[0]);
  if (n > 1) text += "." + d.digits.substr(1);
  const int power = d.point - 1;
  std::string magnitude = std::to_string(power < 0 ? -power : power);
  if (magnitude.size() < 2) magnitude.insert(0, "0");
  return text + "E" + (power < 0 ? "-" : "+") + magnitude;
}

std::string digits_text(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.point - n;  // |x| = D x 10^e
  const bool plain = d.point <= SIGNIFICANT_DIGITS && e >= -SIGNIFICANT_DIGITS;
  return plain ? plain_text(d) : exponent_text(d);
}

// A float that holds no number (a value read as 1E99 or a failed division)
// still gets a text, so that it shows where it came from instead of passing
// for a number.
std::string non_finite_text(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

}  // namespace

std::string free_number_text(float value, bool sign_position) {
  std::string text;
  bool negative = false;
  if (!std::isfinite(value)) {
    text = non_finite_text(value);
    negative = text[0] == '-';
  } else {
    Decimal d = exact_decimal(value);
    round_to_significant(d, SIGNIFICANT_DIGITS);
    if (d.is_zero()) {
      text = "0";
    } else {
      negative = d.negative;
      text = (negative ? "-" : "") + digits_text(d);
    }
  }
  if (!negative && sign_position) text.insert(0, " ");
  return text;
}

std::string number_text_within(float value, int width) {
  const std::string text = free_number_text(value, false);
  if (static_cast<int>(text.size()) <= width || !std::isfinite(value)) {
    return static_cast<int>(text.size()) <= width ? text : "";
  }
  // The form the value is written in comes first, then the other.
  const bool exponent_first = text.find('E') != std::string::npos;
  for (int digits = SIGNIFICANT_DIGITS - 1; digits >= 1; --digits) {
    Decimal d = exact_decimal(value);
    round_to_significant(d, digits);
    const std::string sign = d.negative ? "-" : "";
    const std::string plain = sign + plain_text(d), exponent = sign + exponent_text(d);
    for (const std::string& form : {exponent_first ? exponent : plain, exponent_first ? plain : exponent}) {
      if (static_cast<int>(form.size()) <= width) return form;
    }
  }
  return "";
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond any float are clamped so that a long run of exponent
// digits cannot overflow the counter.
constexpr long EXPONENT_LIMIT = 100000;

}  // namespace

float leading_number(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string digits;  // significant digits, leading zeros dropped
  long point = 0;      // value = 0.digits x 10^point
  bool seen_point = false;
  bool seen_digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (is_digit(c)) {
      seen_digit = true;
      if (digits.empty() && c == '0') {
        if (seen_point) --point;
      } else {
        digits.push_back(c);
        if (!seen_point) ++point;
      }
    } else {
      break;
    }
  }
  if (!seen_digit) return 0;

  // The exponent counts only when digits follow the letter (and its sign).
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent_negative = text[j++] == '-';
    if (j < text.size() && is_digit(text[j])) {
      long exponent = 0;
      for (; j < text.size() && is_digit(text[j]); ++j) {
        if (exponent < EXPONENT_LIMIT) exponent = exponent * 10 + (text[j] - '0');
      }
      point += exponent_negative ? -exponent : exponent;
    }
  }

  if (digits.empty()) return 0;
  float magnitude;
  if (point > 40) {
    magnitude = std::numeric_limits<float>::infinity();
  } else if (point < -50) {
    magnitude = 0;
  } else {
    const std::string normal = "." + digits + "e" + std::to_string(point);
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
    (void)end;
    if (error == std::errc::result_out_of_range) {
      magnitude = point > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace travi
