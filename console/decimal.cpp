/*
 * Turns a float into its exact decimal digits, then rounds or splits that digit string.
 * exact_decimal takes the bits apart and builds the digits by whole-number multiplication, so
 * nothing is lost. The rounding functions edit the Decimal in place, and whole_part and
 * fraction_part read it out, filling in zeros. Zero is an empty digit string with point 0.
 */
#include "console/decimal.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace travi {
namespace {

// Little-endian decimal digits of a whole number, multiplied in place.
void multiply(std::vector<std::uint8_t>& number, unsigned factor) {
  unsigned carry = 0;
  for (auto& digit : number) {
    unsigned product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) number.push_back(static_cast<std::uint8_t>(carry % 10));
}

void drop_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

}  // namespace

Decimal exact_decimal(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const unsigned biased = (bits >> 23) & 0xFF;
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int exponent = -149;  // value = mantissa x 2^exponent
  // A biased exponent of 0 marks zero or a subnormal, which has no implied top bit.
  if (biased != 0) {
    mantissa |= 0x800000;
    exponent = static_cast<int>(biased) - 150;
  }
  Decimal d;
  d.negative = (bits >> 31) != 0;
  if (mantissa == 0) return d;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++exponent;
  }

  std::vector<std::uint8_t> number;
  for (auto m = mantissa; m != 0; m /= 10) number.push_back(static_cast<std::uint8_t>(m % 10));
  // m x 2^-k = m x 5^k / 10^k: the digits of m x 5^k with k of them after the point.
  const unsigned factor = exponent >= 0 ? 2 : 5;
  const int steps = exponent >= 0 ? exponent : -exponent;
  for (int i = 0; i < steps; ++i) multiply(number, factor);
  const int fraction_digits = exponent >= 0 ? 0 : steps;

  for (auto it = number.rbegin(); it != number.rend(); ++it) d.digits.push_back(static_cast<char>('0' + *it));
  // For 0.125 = 1 x 2^-3 the number is 5^3 = 125, with three fraction digits, so point is 0.
  d.point = static_cast<int>(number.size()) - fraction_digits;
  drop_trailing_zeros(d);
  return d;
}

void round_keeping(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    // The carry runs left through nines: 996 kept to two digits becomes 00, then 100 with point
    // one higher, and is stored as "1".
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  drop_trailing_zeros(d);
}

void round_to_significant(Decimal& d, int count) { round_keeping(d, count); }

void round_to_decimals(Decimal& d, int decimals) {
  // 0.0625 has digits 625 and point -1, so two decimals keep one digit, giving 0.06. For 0.004 and
  // one decimal, keep is -1 and the result is zero.
  if (!d.is_zero()) round_keeping(d, d.point + decimals);
}

std::string whole_part(const Decimal& d) {
  if (d.is_zero() || d.point <= 0) return "";
  std::string whole = d.digits.substr(0, d.point);
  whole.resize(d.point, '0');
  return whole;
}

std::string fraction_part(const Decimal& d, int count) {
  std::string fraction;
  for (int i = 0; i < count; ++i) {
    const int index = d.point + i;
    fraction.push_back(!d.is_zero() && index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0');
  }
  return fraction;
}

}  // namespace travi
