// free_number_text of any 32-bit pattern (the first four bytes, zeros when
// fewer): the text has the documented shape, and read back it lies within
// half a unit of the 7th significant digit of the float.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/number_text.h"
#include "fuzz/fuzz_check.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t count_digits(const std::string& s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && is_digit(s[i])) ++i;
  return i - start;
}

// Plain: digits, or digits, a point and digits, or a point and digits.
// Exponent: one digit, optionally a point and digits, E, a sign, 2 or 3
// digits. At most 7 significant digits either way, no trailing zero after
// a point.
bool well_formed(const std::string& body) {
  if (body == "0") return true;
  std::size_t i = 0;
  const std::size_t whole = count_digits(body, i);
  std::size_t decimals = 0;
  if (i < body.size() && body[i] == '.') {
    ++i;
    decimals = count_digits(body, i);
    if (decimals == 0 || body[i - 1] == '0') return false;
  }
  if ((whole == 0 && decimals == 0) || body[0] == '0') return false;
  if (i == body.size()) {
    if (whole > 7 || decimals > 7) return false;
    std::string digits;
    for (char c : body) if (c != '.') digits.push_back(c);
    digits.erase(0, digits.find_first_not_of('0'));
    if (decimals == 0) digits.erase(digits.find_last_not_of('0') + 1);
    return digits.size() <= 7;
  }
  if (whole != 1 || decimals > 6) return false;
  if (body[i++] != 'E' || i >= body.size() || (body[i] != '+' && body[i] != '-')) return false;
  const bool negative_power = body[i++] == '-';
  const std::size_t power_start = i;
  const std::size_t power_digits = count_digits(body, i);
  if (i != body.size() || power_digits < 2 || power_digits > 3) return false;
  if (power_digits == 3 && body[power_start] == '0') return false;
  const int power = (negative_power ? -1 : 1) * std::atoi(body.c_str() + power_start);
  // The exponent form only where the plain one cannot hold the digits.
  return power >= 7 || power - static_cast<int>(decimals) < -7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  float value;
  std::memcpy(&value, &bits, sizeof value);

  const std::string plain = travi::free_number_text(value, false);
  const std::string signed_text = travi::free_number_text(value, true);
  const bool negative = !plain.empty() && plain[0] == '-';
  FUZZ_CHECK(signed_text == (negative ? plain : " " + plain), "the sign position is one blank");
  if (!std::isfinite(value)) return 0;

  const std::string body = negative ? plain.substr(1) : plain;
  if (!well_formed(body)) std::fprintf(stderr, "value %.9g gives \"%s\"\n", value, plain.c_str());
  FUZZ_CHECK(well_formed(body), "the text has the shape of a number text");
  FUZZ_CHECK(negative == (value < 0 && body != "0"), "a hyphen stands for a negative value");

  const double back = std::strtod(plain.c_str(), nullptr);
  const double error = std::fabs(back - static_cast<double>(value));
  if (error > 5.0000001e-7 * std::fabs(static_cast<double>(value)))
    std::fprintf(stderr, "value %.9g gives \"%s\"\n", value, plain.c_str());
  FUZZ_CHECK(error <= 5.0000001e-7 * std::fabs(static_cast<double>(value)),
             "the text is the float rounded to 7 significant digits");
  return 0;
}
