// What the sheet tests share: running a poppler tool, and finding a number
// as a whole in its text.
#pragma once

#include <cstdio>
#include <string>

namespace travi::sheet::testing {

struct Command {
  int status = -1;
  std::string out;
};

inline Command run(const std::string& command) {
  Command r;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  r.status = pclose(pipe);
  return r;
}

// A value stands alone in the text: not the tail or head of a longer number.
inline bool found_as_number(const std::string& text, const std::string& value) {
  const auto part_of_number = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e'; };
  for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 1)) {
    const bool starts = at == 0 || !part_of_number(text[at - 1]);
    const bool ends = at + value.size() == text.size() || !part_of_number(text[at + value.size()]);
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace travi::sheet::testing
