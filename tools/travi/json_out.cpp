#include "tools/travi/json_out.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <stdexcept>

namespace travi {
namespace {

// Whole numbers below this are exact in a double and short as integers;
// from here on numbers are written with an exponent.
constexpr double WHOLE_LIMIT = 1e15;

}  // namespace

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
  char text[32];
  const auto format = std::abs(value) >= WHOLE_LIMIT ? std::chars_format::scientific : std::chars_format::general;
  const auto end = std::to_chars(text, text + sizeof text, value, format).ptr;
  out.append(text, end);
}

// The string's own growth of its capacity is geometric, so taking room a
// block at a time keeps appending linear.
void JsonOut::grow(std::size_t size) { out_.resize(end_ + std::max(size, ROOM)); }

JsonOut& JsonOut::number(double value) {
  separate();
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
  char* at = room(32);
  // Whole numbers (the zeros of held freedoms, node abscissae, loads) are
  // written as integers, several times faster than the shortest-form
  // search; "-0" becomes 0.
  const bool large = std::abs(value) >= WHOLE_LIMIT;
  if (!large && value == std::trunc(value)) {
    end_ = static_cast<std::size_t>(std::to_chars(at, at + 32, static_cast<long long>(value)).ptr - out_.data());
  } else {
    // A large number goes in the exponent form: the shortest form would
    // spell 2.2e21 out as a whole number of 22 digits, which JSON readers
    // (our own among them) cannot take as a number of a double's range.
    const auto format = large ? std::chars_format::scientific : std::chars_format::general;
    end_ = static_cast<std::size_t>(std::to_chars(at, at + 32, value, format).ptr - out_.data());
  }
  return *this;
}

JsonOut& JsonOut::integer(long value) {
  separate();
  char* at = room(24);
  end_ = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - out_.data());
  return *this;
}

JsonOut& JsonOut::text(std::string_view value) {
  static const char hex[] = "0123456789abcdef";
  separate();
  put('"');
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      put('\\');
      put(c);
    } else if (byte < 0x20) {
      put("\\u00");
      put(hex[byte >> 4]);
      put(hex[byte & 15]);
    } else {
      put(c);
    }
  }
  put('"');
  return *this;
}

}  // namespace travi
