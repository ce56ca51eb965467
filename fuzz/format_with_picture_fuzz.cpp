// format_with_picture with a picture and items from the fuzzer. The input is
// the picture, a zero byte, then items: a tag byte with its low bit clear is
// a number whose 32-bit pattern follows; with it set, a text of (tag >> 1)
// bytes follows. A picture that is a programming error (no field, a field
// over 24 places, an item of the wrong kind for its field) is refused with
// exactly std::logic_error; out_of_range, length_error and the like derive
// from it but are faults of the formatter.
//
// The first six bytes also shape one fixed numeric field and the value put
// into it, whose line is read back: it keeps the field's width unless it
// overflows, and holds the value rounded to the field's decimals.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "console/number_text.h"
#include "console/picture.h"
#include "fuzz/fuzz_check.h"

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

void check_fixed_field(const std::uint8_t* data, std::size_t size) {
  std::uint8_t shape[6] = {};
  std::memcpy(shape, data, size < sizeof shape ? size : sizeof shape);
  const bool leading_plus = shape[0] & 1;
  const bool trailing_sign = shape[0] & 2;
  const int hashes = 1 + shape[0] % 9;
  const int decimals = shape[1] % 8;
  std::uint32_t bits;
  std::memcpy(&bits, shape + 2, sizeof bits);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) return;

  std::string picture = std::string(leading_plus ? "+" : "") + std::string(hashes, '#');
  if (decimals > 0) picture += "." + std::string(decimals, '#');
  if (trailing_sign) picture += "-";
  std::string line = travi::format_with_picture(picture, {value});

  const bool overflow = line[0] == '%';
  if (!overflow) FUZZ_CHECK(line.size() == picture.size(), "a number that fits keeps the field's width");
  if (line.find('E') != std::string::npos) return;  // overflowed into the exponent form
  if (overflow) line.erase(0, 1);
  bool negative = false;
  if (trailing_sign) {
    negative = line.back() == '-';
    line.pop_back();
  }
  const double back = (negative ? -1.0 : 1.0) * travi::leading_number(line);
  const double error = std::fabs(back - static_cast<double>(value));
  const double allowed = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(back) * 1.2e-7;
  if (error > allowed) std::fprintf(stderr, "%.9g in \"%s\" gives \"%s\"\n", value, picture.c_str(), line.c_str());
  FUZZ_CHECK(error <= allowed, "the line holds the value rounded to the field's decimals");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t picture_size = end == nullptr ? size : static_cast<std::size_t>(end - data);
  const std::string picture(reinterpret_cast<const char*>(data), picture_size);
  const std::size_t rest = end == nullptr ? size : picture_size + 1;
  const std::vector<travi::PictureItem> items = items_of(data + rest, size - rest);
  check_fixed_field(data, size);
  try {
    travi::format_with_picture(picture, items);
  } catch (const std::logic_error& e) {
    if (typeid(e) != typeid(std::logic_error)) throw;
  }
  return 0;
}
