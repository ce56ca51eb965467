// Turning a graphics frame into terminal output: a sixel image, or text
// cells (braille or blocks) where the terminal has no sixel. Pure
// functions; the terminal backend writes what they return.
#pragma once

#include <string>

#include "console/graphics.h"

namespace travi {

// The frame as a sixel image (DCS ... ST) scaled to width x height pixels.
std::string encode_sixel(const Framebuffer& frame, int width, int height);

// The frame drawn in `columns` x `rows` terminal cells with Unicode braille
// or block characters and SGR colours, as bytes that start at the cursor's
// home position (the caller positions the cursor). Every line ends with a
// cursor move, never a line feed, so the screen does not scroll.
std::string encode_cells(const Framebuffer& frame, int columns, int rows, int top_row, int left_column);

}  // namespace travi
