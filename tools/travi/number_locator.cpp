/*
 * Cuts the leading run of number characters off a token and tests it first as a double, then as a
 * 64-bit integer.
 */
#include "tools/travi/number_locator.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace travi {
namespace {

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::optional<std::string> unreadable_number_fault(std::string_view token) {
  std::size_t end = 0;
  while (end < token.size() && is_number_char(token[end])) ++end;
  if (end == 0) return std::nullopt;
  const std::string text(token.substr(0, end));
  if (!std::isfinite(std::strtod(text.c_str(), nullptr)))
    return "the number " + text + " is not finite: it is beyond the range of a double";
  // A fraction or exponent makes it a double, already found finite, so only plain integers meet
  // the 64-bit limits.
  if (text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  // The strto functions set errno on overflow but never clear it, so an old ERANGE would look like
  // a fault.
  errno = 0;
  if (text[0] == '-') std::strtoll(text.c_str(), nullptr, 10);
  else std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return "the whole number " + text + " has too many digits to read: write it with an exponent";
  return std::nullopt;
}

}  // namespace travi
