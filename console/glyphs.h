// The CP437 character set as bitmaps, for text over a drawing. The tables
// are made at build time from Debian's VGA console fonts (fonts/README).
#pragma once

#include <cstdint>
#include <span>

namespace travi {

// The scan lines of `code` in the font of `cell_height` lines (8, 14 or
// 16), top first, the leftmost pixel in the most significant bit; empty for
// any other height.
std::span<const std::uint8_t> glyph_rows(int cell_height, std::uint8_t code);

}  // namespace travi
