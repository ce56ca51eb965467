#include "console/data_items.h"

#include <charconv>
#include <cmath>

#include "console/number_text.h"
#include "console/plain_text.h"

namespace travi {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_number_text(const std::string& text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  int digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t exponent_start = at;
    while (at < text.size() && is_digit(text[at])) ++at;
    if (at == exponent_start) return false;
  }
  return at == text.size();
}

namespace {

struct Reader {
  const std::string& text;
  std::size_t& at;

  bool at_end() const { return at >= text.size(); }
  bool at_line_end() const {
    return text.compare(at, 1, "\n") == 0 || text.compare(at, 2, "\r\n") == 0;
  }
  // Blanks, and empty lines between items.
  void skip_to_item() {
    for (;;) {
      while (!at_end() && text[at] == ' ') ++at;
      if (at_end() || !at_line_end()) return;
      at += text[at] == '\r' ? 2 : 1;
    }
  }
  // After the item: anything up to the separator, then the separator.
  void skip_separator() {
    std::size_t separator = text.find_first_of(",\n", at);
    at = separator == std::string::npos ? text.size() : separator + 1;
  }
  std::string quoted_item() {
    std::size_t open = at;
    std::size_t close = text.find('"', open + 1);
    std::size_t line_end = text.find('\n', open + 1);
    if (close == std::string::npos || close > line_end) {
      // An unclosed quote ends with its line.
      std::size_t end = line_end == std::string::npos ? text.size() : line_end;
      if (end > open + 1 && text[end - 1] == '\r') --end;
      at = end;
      skip_separator();
      return text.substr(open + 1, end - open - 1);
    }
    at = close + 1;
    skip_separator();
    return text.substr(open + 1, close - open - 1);
  }
  std::string plain_item() {
    std::size_t start = at;
    std::size_t end = text.find_first_of(",\n", start);
    if (end == std::string::npos) end = text.size();
    std::size_t item_end = end;
    if (item_end < text.size() && text[item_end] == '\n' && item_end > start && text[item_end - 1] == '\r')
      --item_end;
    at = end;
    skip_separator();
    return without_trailing_blanks(text.substr(start, item_end - start));
  }
};

}  // namespace

std::optional<std::string> next_data_item(const std::string& text, std::size_t& at, std::size_t* start) {
  Reader reader{text, at};
  reader.skip_to_item();
  if (reader.at_end()) return std::nullopt;
  if (start) *start = at;
  return text[at] == '"' ? reader.quoted_item() : reader.plain_item();
}

// Rounded once, straight from the decimal text to single precision. Too
// small for a float gives zero; too large is no number at all.
std::optional<float> data_number(const std::string& text) {
  if (!is_number_text(text)) return std::nullopt;
  std::string plain = text[0] == '+' ? text.substr(1) : text;
  for (char& c : plain) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const char* first = plain.data();
  const char* last = first + plain.size();
  float value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc()) return value;
  // Out of range for a float, and perhaps for a double too (1E+999, a
  // megabyte of digits): the leading-number rule tells a tiny number from
  // a huge one by its decimal exponent alone.
  const float magnitude = leading_number(text);
  if (std::isinf(magnitude)) return std::nullopt;
  return magnitude;
}

}  // namespace travi
