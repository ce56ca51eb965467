// format_with_picture with a picture and items from the fuzzer. The input is
// the picture, a zero byte, then items: a tag byte with its low bit clear is
// a number whose 32-bit pattern follows; with it set, a text of (tag >> 1)
// bytes follows. A picture that is a programming error (no field, a field
// over 24 places, an item of the wrong kind for its field) is refused with
// exactly std::logic_error; out_of_range, length_error and the like derive
// from it but are faults of the formatter.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "console/picture.h"

namespace {

constexpr std::size_t MAX_ITEMS = 64;

std::vector<travi::PictureItem> items_of(const std::uint8_t* data, std::size_t size) {
  std::vector<travi::PictureItem> items;
  std::size_t i = 0;
  while (i < size && items.size() < MAX_ITEMS) {
    const std::uint8_t tag = data[i++];
    if ((tag & 1) == 0) {
      std::uint32_t bits = 0;
      const std::size_t n = size - i < 4 ? size - i : 4;
      std::memcpy(&bits, data + i, n);
      i += n;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      items.emplace_back(value);
    } else {
      const std::size_t length = tag >> 1;
      const std::size_t n = size - i < length ? size - i : length;
      items.emplace_back(std::string(reinterpret_cast<const char*>(data + i), n));
      i += n;
    }
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t picture_size = end == nullptr ? size : static_cast<std::size_t>(end - data);
  const std::string picture(reinterpret_cast<const char*>(data), picture_size);
  const std::size_t rest = end == nullptr ? size : picture_size + 1;
  const std::vector<travi::PictureItem> items = items_of(data + rest, size - rest);
  try {
    travi::format_with_picture(picture, items);
  } catch (const std::logic_error& e) {
    if (typeid(e) != typeid(std::logic_error)) throw;
  }
  return 0;
}
