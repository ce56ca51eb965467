// The picture LORVANTE shows for three seconds before its first title
// frame when a graphics mode is available.
#pragma once

namespace travi {
struct Console;
}

namespace lorvante {

// Switches to `graphics_mode` (12, 11, 8, 2 or 3), draws the nested frames
// and the university's name, and waits 3 s. The display stays in that
// mode; the title frame switches back to text.
void show_opening_picture(travi::Console& con, int graphics_mode);

}  // namespace lorvante
