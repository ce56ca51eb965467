#include "console/glyphs.h"

namespace travi {

// Defined in the file that font_embed generates.
extern const std::uint8_t FONT_8X8[256][8];
extern const std::uint8_t FONT_8X14[256][14];
extern const std::uint8_t FONT_8X16[256][16];

std::span<const std::uint8_t> glyph_rows(int cell_height, std::uint8_t code) {
  switch (cell_height) {
    case 8: return FONT_8X8[code];
    case 14: return FONT_8X14[code];
    case 16: return FONT_8X16[code];
    default: return {};
  }
}

}  // namespace travi
