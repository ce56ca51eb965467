#include "console/model/png.h"

#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <vector>

#include "console/model/palette.h"

namespace travi {
namespace {

// libpng is loaded when the first picture is made, not at every start: of
// the runs that link the console, most make none (travi reads the
// programs' data files through it), and the loader's work on libpng and
// zlib was a tenth of such a start.
struct PngLibrary {
  decltype(&png_image_write_to_memory) write_to_memory = nullptr;
  decltype(&png_image_free) free = nullptr;
};

const PngLibrary* png_library() {
  static const PngLibrary library = [] {
    PngLibrary loaded;
    const std::string name = "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." +
                             std::to_string(PNG_LIBPNG_VER_SONUM);
    if (void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      loaded.write_to_memory = reinterpret_cast<decltype(loaded.write_to_memory)>(
          ::dlsym(handle, "png_image_write_to_memory"));
      loaded.free = reinterpret_cast<decltype(loaded.free)>(::dlsym(handle, "png_image_free"));
    }
    return loaded;
  }();
  return library.write_to_memory && library.free ? &library : nullptr;
}

}  // namespace

std::string png_file_bytes(const Framebuffer& frame) {
  const PngLibrary* png = png_library();
  if (!png) return {};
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
  // Without room, the size it needs.
  if (!png->write_to_memory(&image, nullptr, &size, 0, indices.data(), frame.width, colour_map.data())) {
    png->free(&image);
    return {};
  }
  std::string bytes(size, '\0');
  if (!png->write_to_memory(&image, bytes.data(), &size, 0, indices.data(), frame.width, colour_map.data())) {
    png->free(&image);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace travi
