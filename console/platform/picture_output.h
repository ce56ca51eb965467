// Turning a graphics frame into terminal output: a sixel image, a PNG for
// the kitty graphics protocol, or text cells (braille, and the text over
// the drawing as characters) where the terminal has neither. Pure
// functions; the terminal backend writes what they return.
#pragma once

#include <string>

#include "console/model/frame.h"

namespace travi {

// The frame as a sixel image (DCS ... ST) scaled to width x height pixels,
// in the PC palette (black and white in the 2-colour modes). Shrinking
// keeps one-pixel lines: a scaled pixel takes the most frequent drawn
// colour of the pixels it covers.
std::string encode_sixel(const Framebuffer& frame, int width, int height);

// The frame for the kitty graphics protocol: the pictures shown before are
// deleted, then the frame goes as a PNG file in base64 chunks, placed at
// the cursor and scaled by the terminal over `columns` x `rows` cells
// without moving the cursor (so the bottom row never scrolls), and with
// no reply asked for. Empty when the frame cannot be encoded.
std::string encode_kitty(const Framebuffer& frame, int columns, int rows);
// Deletes every picture the kitty graphics protocol placed.
inline constexpr const char* kitty_delete_all = "\x1b_Ga=d,q=2\x1b\\";

// The frame drawn in `columns` x `rows` terminal cells, each a 2 x 4 dot
// braille character whose lit dots are the drawn pixels, in the cell's
// most frequent drawn colour on the frame's background (colour 0; a cell
// with nothing drawn is a blank), at 1-based terminal row `top_row`, column
// `left_column`. The frame's text layer, whose glyphs braille dots cannot
// show legibly, is written over the dots as characters in the mode's
// default colour on black: each run of text at the cell its first
// character maps to, whole, moved left where it would pass the right edge
// and cut only where it cannot fit. Every line begins with its own cursor
// move and none ends with a line feed, so the screen never scrolls; the
// colours are reset at the end.
std::string encode_cells(const Framebuffer& frame, int columns, int rows, int top_row, int left_column);

}  // namespace travi
