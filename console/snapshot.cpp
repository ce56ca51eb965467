#include "console/snapshot.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "console/palette.h"
#include "console/run_error.h"

namespace travi {

Snapshots snapshots_from_environment() {
  const char* folder = std::getenv("TRAVI_SNAPSHOTS");
  return Snapshots{folder ? folder : "", 0, 0};
}

namespace {

// One past the highest frame-NNNN.png in the folder.
int first_free_number(const std::string& folder) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    int number = 0;
    char end = 0;
    if (std::sscanf(entry.path().filename().c_str(), "frame-%d.pn%c", &number, &end) == 2 && end == 'g')
      highest = std::max(highest, number);
  }
  return highest + 1;
}

}  // namespace

void save_snapshot(Snapshots& snapshots, const Framebuffer& frame) {
  if (snapshots.folder.empty() || frame.pixels.empty()) return;
  if (snapshots.next_number == 0) {
    std::error_code ignored;
    std::filesystem::create_directories(snapshots.folder, ignored);
    snapshots.next_number = first_free_number(snapshots.folder);
  }
  std::array<char, 32> name;
  std::snprintf(name.data(), name.size(), "frame-%04d.png", snapshots.next_number);
  write_png((std::filesystem::path(snapshots.folder) / name.data()).string(), frame);
  ++snapshots.next_number;
  ++snapshots.saved;
}

void write_png(const std::string& path, const Framebuffer& frame) {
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
  if (!png_image_write_to_file(&image, path.c_str(), 0, indices.data(), frame.width, colour_map.data())) {
    png_image_free(&image);
    throw RunError("cannot write the snapshot", path);
  }
}

}  // namespace travi
