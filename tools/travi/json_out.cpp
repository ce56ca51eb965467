#include "tools/travi/json_out.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "tools/travi/json_number.h"

namespace travi {
namespace {

// From here on numbers are written with an exponent, as by write_number.
constexpr double EXPONENT_LIMIT = 1e15;

void check_finite(double value) {
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
}

}  // namespace

void append_number(std::string& out, double value) {
  check_finite(value);
  char text[NUMBER_ROOM];
  const auto format = std::abs(value) >= EXPONENT_LIMIT ? std::chars_format::scientific : std::chars_format::general;
  out.append(text, write_shortest(text, value, format));
}

// The string's own growth of its capacity is geometric, so taking room a
// block at a time keeps appending linear.
void JsonOut::grow(std::size_t size) { out_.resize(end_ + std::max(size, ROOM)); }

JsonOut& JsonOut::number(double value) {
  separate();
  check_finite(value);
  char* at = room(NUMBER_ROOM);
  end_ = static_cast<std::size_t>(write_number(at, value) - out_.data());
  return *this;
}

JsonOut& JsonOut::integer(long value) {
  separate();
  char* at = room(NUMBER_ROOM);
  end_ = static_cast<std::size_t>(write_integer(at, value) - out_.data());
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
