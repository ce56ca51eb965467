// The exact decimal value of a 32-bit float and rounding half up on its
// digit string. Number texts and pictures round the value the float really
// holds, never a binary approximation of it: 0.125 rounds up to 0.13, while
// 2.675f, stored as 2.67499995..., rounds down to 2.67.
#pragma once

#include <string>

namespace travi {

// |value| = 0.digits x 10^point.
struct Decimal {
  bool negative = false;
  std::string digits;  // '0'..'9', no leading or trailing zeros; empty for zero
  int point = 0;       // digits before the decimal point; may be <= 0 or beyond digits
  bool is_zero() const { return digits.empty(); }
};

// The exact digits of a finite float (a float has at most 112 of them).
Decimal exact_decimal(float value);

// Keeps the first `keep` digits and rounds half up at the first dropped one;
// keep <= 0 rounds at (or before) the leading digit.
void round_keeping(Decimal& d, int keep);
void round_to_significant(Decimal& d, int count);
void round_to_decimals(Decimal& d, int decimals);

// The digits before the point ("" below 1) and the first `count` digits
// after it, padded with zeros.
std::string whole_part(const Decimal& d);
std::string fraction_part(const Decimal& d, int count);

}  // namespace travi
