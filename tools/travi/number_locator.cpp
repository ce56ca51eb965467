#include "tools/travi/number_locator.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace travi {
namespace {

// One open container: an object remembers the key last read, an array the
// index of the element being read.
struct Level {
  bool object = false;
  std::string key;
  std::size_t index = 0;
};

std::string escaped_key(const std::string& key) {
  std::string out;
  for (const char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string pointer_of(const std::vector<Level>& levels) {
  std::string pointer;
  for (const Level& level : levels) {
    pointer += '/';
    pointer += level.object ? escaped_key(level.key) : std::to_string(level.index);
  }
  return pointer;
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// What is wrong with the number text, or nothing.
std::optional<std::string> number_fault(const std::string& text) {
  if (!std::isfinite(std::strtod(text.c_str(), nullptr)))
    return "the number " + text + " is not finite: it is beyond the range of a double";
  if (text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  errno = 0;
  if (text[0] == '-') std::strtoll(text.c_str(), nullptr, 10);
  else std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return "the whole number " + text + " has too many digits to read: write it with an exponent";
  return std::nullopt;
}

}  // namespace

std::optional<UnreadableNumber> find_unreadable_number(std::string_view json) {
  std::vector<Level> levels;
  bool expect_key = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      std::string text;
      for (++i; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\') ++i;
        if (i < json.size()) text += json[i];
      }
      if (expect_key && !levels.empty()) levels.back().key = text;
      expect_key = false;
    } else if (c == '{' || c == '[') {
      levels.push_back({c == '{', "", 0});
      expect_key = c == '{';
    } else if (c == '}' || c == ']') {
      if (!levels.empty()) levels.pop_back();
    } else if (c == ',') {
      if (!levels.empty()) {
        ++levels.back().index;
        expect_key = levels.back().object;
      }
    } else if (is_number_char(c)) {
      std::size_t end = i;
      while (end < json.size() && is_number_char(json[end])) ++end;
      const std::string text(json.substr(i, end - i));
      if (auto fault = number_fault(text)) return UnreadableNumber{pointer_of(levels), *fault};
      i = end - 1;
    }
  }
  return std::nullopt;
}

}  // namespace travi
