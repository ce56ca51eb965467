// The drawing surface of the graphics modes and the GRAFICA mode chain.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/model/frame.h"

namespace travi {

struct Console;

struct ModeInfo {
  int mode;
  int width;
  int height;
  int colours;      // 16 or 2
  int text_rows;    // 30 in modes 11 and 12, else 25
  int cell_height;  // glyph height: height / text_rows (16, 8 or 14)
};
// Modes 12, 11, 8, 2, 3; empty for any other number (0 is text).
std::optional<ModeInfo> mode_info(int mode);

struct Surface {
  Framebuffer frame;
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // logical window, y upward
  float current_x = 0, current_y = 0;    // current point
};

enum class Shape { line, box };

// The display mode on now: 0 (text) or a graphics mode.
int display_mode(const Console& con);

// Switches the display to `mode` and clears it; false when the display does
// not accept it (mode 0 always succeeds).
bool set_display_mode(Console& con, int mode);
// GRAFICA: tries 12, 11, 8, 2, 3, 0 and returns the first accepted mode.
int select_graphics_mode(Console& con);

// Caller errors (equal bounds, drawing in mode 0) draw nothing and return
// false.
bool set_window(Console& con, float x1, float y1, float x2, float y2);
struct LineStyle {
  std::optional<int> colour;             // default: the mode's highest
  std::uint16_t pattern = 0xFFFF;        // from the most significant bit
  Shape shape = Shape::line;
};
bool draw_line(Console& con, float x1, float y1, float x2, float y2, LineStyle style = {});
// From the current point.
bool draw_line_to(Console& con, float x2, float y2, LineStyle style = {});
bool flood_fill(Console& con, float x, float y, int colour, std::optional<int> border = std::nullopt);

// Text over the drawing, used by the screen operations in a graphics mode:
// paints `text` from text-grid cell (row, column), each glyph filling its
// whole cell in the default colour on background 0, and records it in the
// frame's text layer. Lines drawn later over such a cell leave the record.
void draw_text_cells(Console& con, int row, int column, const std::string& text);
// The whole drawing becomes background and its text layer empty
// (clear_screen in a graphics mode).
void clear_frame(Console& con);

}  // namespace travi
