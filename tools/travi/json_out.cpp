#include "tools/travi/json_out.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "tools/travi/json_number.h"

namespace travi {
namespace {

// From here on numbers are written with an exponent, as by write_number.
constexpr double EXPONENT_LIMIT = 1e15;

}  // namespace

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) not_finite_result();
  // A zero is 0 in the tables as in the JSON; "-0" only puzzles a
  // spreadsheet (a moment at a free end, the product of a sign and a zero).
  if (value == 0) value = 0;
  char text[NUMBER_ROOM];
  const auto format = std::abs(value) >= EXPONENT_LIMIT ? std::chars_format::scientific : std::chars_format::general;
  out.append(text, write_shortest(text, value, format));
}

// The string's own growth of its capacity is geometric, so taking room a
// block at a time keeps appending linear.
void JsonOut::grow(std::size_t size) { out_.resize(end_ + std::max(size, ROOM)); }

// Once a container has closed, no layout will touch the text before it again.
void JsonOut::spill() {
  sink_(std::string_view(out_.data(), end_));
  end_ = 0;
}

// Between the members of a container laid out one member a line.
void JsonOut::line_break() {
  put(',');
  new_line(depth_);
}

// The innermost container's text so far, its members on one line, laid out
// one member a line: a line end and the indent before the first, and every
// ", " between members (not those in strings) become "," and a new line.
// The text is moved back to front.
void JsonOut::break_lines() {
  std::span<const std::size_t> separators(kept_separators_, std::min(separators_, KEPT_SEPARATORS));
  if (separators_ > KEPT_SEPARATORS) {
    found_separators_.clear();
    const char* text = out_.data();
    for (std::size_t i = line_start_; i < end_; ++i) {
      if (text[i] == '"') {
        while (text[++i] != '"')
          if (text[i] == '\\') ++i;
      } else if (text[i] == ',') {
        found_separators_.push_back(i);
      }
    }
    separators = found_separators_;
  }
  const std::size_t indent = 2 * depth_;
  const std::size_t added = 1 + indent + separators.size() * indent;
  char* at = room(added);
  std::size_t from = end_, to = end_ + added;
  auto move_back = [&](std::size_t start, std::size_t skip, std::string_view line_end) {
    const std::size_t length = from - start - skip;
    to -= length;
    std::memmove(at - end_ + to, at - end_ + start + skip, length);
    to -= indent;
    std::memset(at - end_ + to, ' ', indent);
    to -= line_end.size();
    std::memcpy(at - end_ + to, line_end.data(), line_end.size());
    from = start;
  };
  for (std::size_t s = separators.size(); s-- > 0;) move_back(separators[s], 2, ",\n");
  move_back(line_start_, 0, "\n");
  end_ += added;
  one_line_ = false;
}

void JsonOut::new_line(std::size_t depth) {
  char* const at = room(line_room(2 * depth));
  end_ += static_cast<std::size_t>(line_at(at, 2 * depth) - at);
}

char* write_json_string(char* at, std::string_view value) {
  static const char hex[] = "0123456789abcdef";
  *at++ = '"';
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *at++ = '\\';
      *at++ = c;
    } else if (byte < 0x20) {
      std::memcpy(at, "\\u00", 4);
      at[4] = hex[byte >> 4];
      at[5] = hex[byte & 15];
      at += 6;
    } else {
      *at++ = c;
    }
  }
  *at++ = '"';
  return at;
}

JsonOut& JsonOut::text(std::string_view value) {
  separate();
  char* const at = room(json_string_room(value));
  end_ += static_cast<std::size_t>(write_json_string(at, value) - at);
  return *this;
}

}  // namespace travi
