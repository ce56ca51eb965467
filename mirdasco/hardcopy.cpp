#include "mirdasco/hardcopy.h"

#include <string>

#include "console/channels.h"
#include "console/console.h"

namespace mirdasco {
namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 200;
constexpr int BYTE_COLUMNS = SCREEN_WIDTH / 8;

// ESC 3 n: line spacing n/216 inch; 24 makes the 8-dot bands touch.
const std::string BAND_SPACING{'\x1b', '3', 24};
const std::string NORMAL_SPACING{'\x1b', '3', 36};
// ESC K 400 columns at single density, ESC L 800 at double density.
const std::string SINGLE_DENSITY_LINE{'\x1b', 'K', static_cast<char>(144), 1};
const std::string DOUBLE_DENSITY_LINE{'\x1b', 'L', 32, 3};

// The byte of the two-colour screen memory at row r, byte column c: pixels
// 8c to 8c + 7, the leftmost in the most significant bit, a lit pixel a set
// bit. A frame of another size reads as unlit where it has no pixel.
char screen_byte(const travi::Framebuffer& frame, int row, int column) {
  unsigned byte = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int x = column * 8 + bit;
    const bool lit = x < frame.width && row < frame.height && frame.at(x, row) != 0;
    byte = (byte << 1) | (lit ? 1u : 0u);
  }
  return static_cast<char>(byte);
}

}  // namespace

void hardcopy_screen(travi::Console& con, int graphics_mode, int density, int channel) {
  if (graphics_mode != 2) return;
  const travi::Framebuffer& frame = con.surface.frame;
  const std::string& header = density == 2 ? DOUBLE_DENSITY_LINE : SINGLE_DENSITY_LINE;
  const std::size_t repeats = density == 2 ? 4 : 2;

  travi::print_to(con, channel, {BAND_SPACING}, false);
  for (int column = 0; column < BYTE_COLUMNS; ++column) {
    std::string band = header;
    for (int row = SCREEN_HEIGHT - 1; row >= 0; --row) band.append(repeats, screen_byte(frame, row, column));
    travi::print_to(con, channel, {band}, true);
  }
  travi::print_to(con, channel, {NORMAL_SPACING}, false);
  travi::flush_channel(con, channel);  // the copy goes out whole, now
}

}  // namespace mirdasco
