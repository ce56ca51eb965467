// The leading-number rule over any text, checked against the C library:
// the number text the rule admits, read by strtof, must give the same float.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/number_text.h"
#include "fuzz/fuzz_check.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest number text at the start (after blanks), with D written as E
// for strtof; empty when there is none.
std::string number_prefix(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return "";
  std::string out;
  if (text[i] == '+' || text[i] == '-') out.push_back(text[i++]);
  bool point = false, digit = false;
  for (; i < text.size() && (is_digit(text[i]) || (text[i] == '.' && !point)); ++i) {
    point = point || text[i] == '.';
    digit = digit || is_digit(text[i]);
    out.push_back(text[i]);
  }
  if (!digit) return "";
  if (i < text.size() && std::string("EeDd").find(text[i]) != std::string::npos) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) exponent.push_back(text[j++]);
      out += exponent;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const float value = travi::leading_number(text);
  FUZZ_CHECK(!std::isnan(value), "the rule never gives NaN");
  const std::string prefix = number_prefix(text);
  const float expected = prefix.empty() ? 0.0f : std::strtof(prefix.c_str(), nullptr);
  if (value != expected) {
    std::fprintf(stderr, "text \"%s\": rule %.9g, strtof %.9g\n", prefix.c_str(), value, expected);
  }
  FUZZ_CHECK(value == expected, "the rule reads the number the text holds, rounded once");
  return 0;
}
