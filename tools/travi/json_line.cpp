#include "tools/travi/json_line.h"

#include <algorithm>

namespace travi {

// The string's own growth of its capacity is geometric, so taking room a
// block at a time keeps appending linear.
char* JsonLine::grow(std::string& buffer, std::size_t size) {
  buffer.resize(std::max(size, buffer.size() + ROOM));
  return buffer.data();
}

}  // namespace travi
