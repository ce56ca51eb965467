#include "lorvante/number_field.h"

#include "console/number_text.h"

namespace lorvante {

std::string number_field_text(float x, float width) {
  const int w = width > 0 ? static_cast<int>(width) : 0;
  const std::string s = travi::free_number_text(x, false);
  const std::size_t size = static_cast<std::size_t>(w);
  if (s.size() == size) return s;
  if (s.size() < size) return std::string(size - s.size(), ' ') + s;
  // Cutting decimals keeps the value close; cutting whole digits would not.
  const std::size_t point = s.find('.');
  if (point != std::string::npos && point + 1 <= size + 1) return s.substr(0, size);
  return std::string(size, '*');
}

}  // namespace lorvante
