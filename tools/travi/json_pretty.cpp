#include "tools/travi/json_pretty.h"

#include <vector>

namespace travi {
namespace {

bool opens(char c) { return c == '{' || c == '['; }
bool closes(char c) { return c == '}' || c == ']'; }
bool plain(char c) { return !opens(c) && !closes(c) && c != '"' && c != ',' && c != ':'; }

// The end of the string token that starts at `at` (the opening quote), one
// past its closing quote.
std::size_t string_end(std::string_view json, std::size_t at) {
  for (std::size_t i = at + 1; i < json.size(); ++i) {
    if (json[i] == '\\') ++i;
    else if (json[i] == '"') return i + 1;
  }
  return json.size();
}

// For every container, in the order they open: whether it holds another.
std::vector<bool> nesting(std::string_view json) {
  std::vector<bool> holds;
  std::vector<std::size_t> open;  // indices into `holds`
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      i = string_end(json, i) - 1;
    } else if (opens(c)) {
      if (!open.empty()) holds[open.back()] = true;
      open.push_back(holds.size());
      holds.push_back(false);
    } else if (closes(c) && !open.empty()) {
      open.pop_back();
    }
  }
  return holds;
}

}  // namespace

std::string pretty_json(std::string_view compact) {
  const std::vector<bool> holds = nesting(compact);
  std::vector<bool> broken;  // the open containers: laid out one member a line?
  std::size_t opened = 0;
  std::string out;
  out.reserve(compact.size() + compact.size() / 4);
  auto new_line = [&] { out += '\n'; out.append(2 * broken.size(), ' '); };
  for (std::size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (c == '"') {
      const std::size_t end = string_end(compact, i);
      out.append(compact.substr(i, end - i));
      i = end - 1;
    } else if (opens(c)) {
      out += c;
      const bool empty = i + 1 < compact.size() && closes(compact[i + 1]);
      broken.push_back(holds[opened++] && !empty);
      if (broken.back()) new_line();
    } else if (closes(c)) {
      const bool was_broken = !broken.empty() && broken.back();
      if (!broken.empty()) broken.pop_back();
      if (was_broken) new_line();
      out += c;
    } else if (c == ',') {
      out += ',';
      if (!broken.empty() && broken.back()) new_line();
      else out += ' ';
    } else if (c == ':') {
      out += ": ";
    } else {
      // Numbers and words, most of the bytes, in one move.
      std::size_t end = i + 1;
      while (end < compact.size() && plain(compact[end])) ++end;
      out.append(compact.substr(i, end - i));
      i = end - 1;
    }
  }
  out += '\n';
  return out;
}

}  // namespace travi
