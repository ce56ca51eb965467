/*
 * Turns numbers and code page 437 strings into the text of CSV and JSON exports. JsonWriter
 * appends to one growing string and keeps a stack with an item count for each open container. Its
 * item() runs ahead of a value or an opening bracket and takes comma, line break and indentation
 * from that stack, so begin and end calls must pair up.
 */
#include "tools/export_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "console/model/cp437.h"

namespace travi {
namespace {

template <typename Real>
std::string shortest(Real value) {
  // The solver refuses beams whose results are not finite; JSON has no
  // text for them either.
  if (!std::isfinite(value)) throw std::logic_error("a result that is not a finite number");
  char text[64];
  // With no precision given, to_chars writes the fewest digits that read back for the type itself:
  // 0.1f gives 0.1, but widened to double first it would give 0.10000000149011612. The buffer has
  // room for any finite float or double.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

std::string utf8_of(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) append_utf8(out, cp437_glyph(c));
  return out;
}

std::string json_quoted(const std::string& cp437) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "\"";
  // Unsigned, or bytes from 0x80 up could turn negative and be taken for control characters.
  for (unsigned char c : cp437) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      append_utf8(out, cp437_glyph(c));
    }
  }
  return out + "\"";
}

}  // namespace

std::string exact_number(double value) { return shortest(value); }
std::string exact_number(float value) { return shortest(value); }

std::string csv_text(const std::string& cp437) {
  const std::string text = utf8_of(cp437);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // Quotes inside a quoted field are doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Joins the fields as they come, so free text must go through csv_text first.
std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line + "\n";
}

// An empty key writes no name, as array elements and the root need. The root has no open
// container, hence no comma or line break.
void JsonWriter::item(const std::string& key) {
  if (!counts_.empty()) {
    if (counts_.back()++ > 0) out_ += ',';
    out_ += '\n';
    out_ += std::string(2 * counts_.size(), ' ');
  }
  if (!key.empty()) out_ += json_quoted(key) + ": ";
}

JsonWriter& JsonWriter::begin_object(const std::string& key) {
  item(key);
  out_ += '{';
  counts_.push_back(0);
  return *this;
}

JsonWriter& JsonWriter::begin_array(const std::string& key) {
  item(key);
  out_ += '[';
  counts_.push_back(0);
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  // Read before the pop, while the indentation uses the depth after it: the brace then lines up
  // with the line that opened it, and an empty object stays {}.
  const bool empty = counts_.back() == 0;
  counts_.pop_back();
  if (!empty) out_ += '\n' + std::string(2 * counts_.size(), ' ');
  out_ += '}';
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  const bool empty = counts_.back() == 0;
  counts_.pop_back();
  if (!empty) out_ += '\n' + std::string(2 * counts_.size(), ' ');
  out_ += ']';
  return *this;
}

JsonWriter& JsonWriter::number(const std::string& key, double value) {
  item(key);
  out_ += exact_number(value);
  return *this;
}

JsonWriter& JsonWriter::number(const std::string& key, float value) {
  item(key);
  out_ += exact_number(value);
  return *this;
}

JsonWriter& JsonWriter::number(const std::string& key, int value) {
  item(key);
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::text(const std::string& key, const std::string& cp437) {
  item(key);
  out_ += json_quoted(cp437);
  return *this;
}

JsonWriter& JsonWriter::boolean(const std::string& key, bool value) {
  item(key);
  out_ += value ? "true" : "false";
  return *this;
}

}  // namespace travi
