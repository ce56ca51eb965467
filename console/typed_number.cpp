#include "console/typed_number.h"

#include <cmath>

#include "console/number_text.h"

namespace travi {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A comma beside a digit, as in 2,5 or ,5: a decimal point meant.
bool has_decimal_comma(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',') continue;
    if (i > 0 && is_digit(text[i - 1])) return true;
    if (i + 1 < text.size() && is_digit(text[i + 1])) return true;
  }
  return false;
}

}  // namespace

std::string typed_number_refusal(const std::string& text) {
  if (has_decimal_comma(text)) return DECIMAL_COMMA_REFUSAL;
  if (!std::isfinite(leading_number(text))) return TOO_LARGE_REFUSAL;
  return "";
}

}  // namespace travi
