#include "console/model/png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <vector>

#include "console/model/palette.h"

namespace travi {

std::string png_file_bytes(const Framebuffer& frame) {
  const int colours = frame.colours == 2 ? 2 : 16;
  std::array<png_byte, 16 * 3> colour_map{};
  for (int c = 0; c < colours; ++c) {
    const Rgb rgb = mode_colour(frame.colours, static_cast<std::uint8_t>(c));
    colour_map[3 * c] = rgb.r;
    colour_map[3 * c + 1] = rgb.g;
    colour_map[3 * c + 2] = rgb.b;
  }
  // Pixel values above the mode's colours never occur; clamping keeps the
  // writer inside its colour map whatever the frame holds.
  std::vector<png_byte> indices(frame.pixels.begin(), frame.pixels.end());
  for (png_byte& i : indices) i = static_cast<png_byte>(std::min<int>(i, colours - 1));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colours);
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, indices.data(), frame.width, colour_map.data())) {
    png_image_free(&image);
    return {};
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), frame.width, colour_map.data())) {
    png_image_free(&image);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace travi
