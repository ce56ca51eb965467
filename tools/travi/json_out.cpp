#include "tools/travi/json_out.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace travi {

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::domain_error("a result that is not a finite number");
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void JsonOut::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

JsonOut& JsonOut::begin_object() {
  separate();
  out_ += '{';
  first_ = true;
  return *this;
}

JsonOut& JsonOut::end_object() {
  out_ += '}';
  first_ = false;
  return *this;
}

JsonOut& JsonOut::begin_array() {
  separate();
  out_ += '[';
  first_ = true;
  return *this;
}

JsonOut& JsonOut::end_array() {
  out_ += ']';
  first_ = false;
  return *this;
}

JsonOut& JsonOut::key(std::string_view name) {
  separate();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  after_key_ = true;
  return *this;
}

JsonOut& JsonOut::number(double value) {
  separate();
  append_number(out_, value);
  return *this;
}

JsonOut& JsonOut::integer(long value) {
  separate();
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out_.append(text, end);
  return *this;
}

JsonOut& JsonOut::text(std::string_view value) {
  static const char hex[] = "0123456789abcdef";
  separate();
  out_ += '"';
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (byte < 0x20) {
      out_ += "\\u00";
      out_ += hex[byte >> 4];
      out_ += hex[byte & 15];
    } else {
      out_ += c;
    }
  }
  out_ += '"';
  return *this;
}

}  // namespace travi
