#include "tools/travi/json_out.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <stdexcept>

namespace travi {
namespace {

// Whole numbers below this are exact in a double and short as integers.
constexpr double WHOLE_LIMIT = 1e15;

}  // namespace

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void JsonOut::grow(std::size_t size) { out_.resize(std::max(2 * out_.size(), end_ + size + 256)); }

JsonOut& JsonOut::number(double value) {
  separate();
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
  char* at = room(32);
  // Whole numbers (the zeros of held freedoms, node abscissae, loads) are
  // written as integers, several times faster than the shortest-form
  // search; "-0" becomes 0.
  if (value == std::trunc(value) && std::abs(value) < WHOLE_LIMIT) {
    end_ = static_cast<std::size_t>(std::to_chars(at, at + 32, static_cast<long long>(value)).ptr - out_.data());
  } else {
    end_ = static_cast<std::size_t>(std::to_chars(at, at + 32, value).ptr - out_.data());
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
