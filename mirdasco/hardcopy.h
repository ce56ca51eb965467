// The printer hard copy of the two-colour graphics screen as an ESC/P bit
// image, turned a quarter turn: each of the 80 byte columns of the screen
// becomes one print band, its bottom row at the left margin.
#pragma once

namespace travi {
struct Console;
}

namespace mirdasco {

// Writes the copy of the drawing to `channel` when `graphics_mode` is 2 (the
// 640 x 200 screen); for any other mode nothing. Density 2 prints each
// screen byte four times at double density, any other density twice.
void hardcopy_screen(travi::Console& con, int graphics_mode, int density, int channel);

}  // namespace mirdasco
