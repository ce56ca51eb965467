/*
 * Letters change byte by byte through the int overload, so bytes outside a to z pass unchanged;
 * trimming cuts spaces only, not tabs.
 */
#include "console/plain_text.h"

namespace travi {

int upper_case(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

std::string upper_case(std::string text) {
  for (char& c : text) c = static_cast<char>(upper_case(static_cast<int>(c)));
  return text;
}

std::string without_trailing_blanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace travi
