// The PNG form of a diagram, drawn with the programs' own drawing surface
// in mode 12 (640 x 480, 80 x 30 text cells of 8 x 16 pixels) and saved
// with its PNG writer.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/graphics.h"
#include "console/run_error.h"
#include "console/model/png.h"
#include "console/platform/files.h"
#include "tools/diagram.h"

namespace travi {
namespace {

constexpr int MODE = 12;
constexpr int WIDTH = 640, HEIGHT = 480, CELL_WIDTH = 8, CELL_HEIGHT = 16, COLUMNS = 80;
constexpr int PLOT_LEFT = 72, PLOT_RIGHT = 624, PLOT_TOP = 48, PLOT_BOTTOM = 400;
// Text rows count from 1, so row 26 begins at pixel 25 x 16 = 400, just under the plot. Values use
// rows 27 and 28, and row 30 is the last on the screen.
constexpr int LABEL_ROW = 26, VALUE_ROW = 27, CAPTION_ROW = 30;
constexpr int CURVE_COLOUR = 14, MARK_COLOUR = 8, FRAME_COLOUR = 7;

// Sets the window so that 0..length falls on the plot's columns and
// -h..+h on its rows (y upward).
void set_plot_window(Console& con, float length, float half_height) {
  // For a beam of 6 m this is 552 / 6 = 92 pixels a metre. The window then runs from -72 / 92 =
  // -0.78 to about 6.16, which puts 0 at pixel 72 and 6 at pixel 624.
  const double per_metre = double(PLOT_RIGHT - PLOT_LEFT) / length;
  const double per_unit = double(PLOT_BOTTOM - PLOT_TOP) / (2.0 * half_height);
  const double x1 = -PLOT_LEFT / per_metre;
  const double y2 = half_height + PLOT_TOP / per_unit;
  // The edges stand for the first and last pixel, so 640 pixels make 639 steps and 480 make 479.
  set_window(con, static_cast<float>(x1), static_cast<float>(y2 - (HEIGHT - 1) / per_unit),
             static_cast<float>(x1 + (WIDTH - 1) / per_metre), static_cast<float>(y2));
}

int column_of_pixel(double x) { return static_cast<int>(x) / CELL_WIDTH + 1; }
int row_of_pixel(double y) { return static_cast<int>(y) / CELL_HEIGHT + 1; }

void text_centred(Console& con, int row, int centre_column, const std::string& text) {
  const int width = static_cast<int>(text.size());
  // Text near an edge is pushed inwards: 10 characters centred on column 79 start at 71 and end at
  // 80. The inner max keeps the upper bound from falling below 1, which std::clamp requires; text
  // wider than the screen starts at column 1.
  const int first = std::clamp(centre_column - width / 2, 1, std::max(1, COLUMNS - width + 1));
  draw_text_cells(con, row, first, text);
}

void text_right_aligned(Console& con, int row, int last_column, const std::string& text) {
  draw_text_cells(con, row, std::max(1, last_column - static_cast<int>(text.size()) + 1), text);
}

// Text is placed by cells and not through the window, so this repeats the horizontal scale of
// set_plot_window and must change with it.
double pixel_x(float length, float x) { return PLOT_LEFT + double(x) / length * (PLOT_RIGHT - PLOT_LEFT); }

void draw_marks(Console& con, const Diagram& diagram, float length, float half_height) {
  for (std::size_t m = 0; m < diagram.marks.size(); ++m) {
    const DiagramMark& mark = diagram.marks[m];
    draw_line(con, mark.x, -half_height, mark.x, half_height, {MARK_COLOUR, 0xF0F0});
    // Shares of the plot, so a symbol keeps its size on any beam: 176 / 25 is about 7 pixels high
    // and 552 / 100 about 5.5 to each side.
    const float foot = half_height / 25, half_base = length / 100;
    if (diagram.marks_are_columns) {
      draw_line(con, mark.x - half_base, 0, mark.x + half_base, 2 * foot, {FRAME_COLOUR, 0xFFFF, Shape::box});
    } else {
      // The support triangle under the axis, as MIRDASCO draws it.
      draw_line(con, mark.x, 0, mark.x - half_base, -foot);
      // Each draw_line_to goes on from the last point drawn, so the three sides must stay in this
      // order.
      draw_line_to(con, mark.x + half_base, -foot);
      draw_line_to(con, mark.x, 0);
    }
    const int column = column_of_pixel(pixel_x(length, mark.x));
    text_centred(con, LABEL_ROW, column, mark.label);
    // Odd and even marks take different rows, so neighbouring values do not overwrite each other.
    text_centred(con, VALUE_ROW + static_cast<int>(m % 2), column, mark.value);
  }
}

void draw_curve(Console& con, const Diagram& diagram) {
  // The window always has y upward, so a diagram with positive values down is turned over here,
  // and draw_texts swaps the signs of its scale to match.
  const float sign = diagram.positive_down ? -1.0f : 1.0f;
  for (std::size_t p = 0; p < diagram.curve.size(); ++p) {
    const DiagramPoint& point = diagram.curve[p];
    if (p == 0) {
      // A line of no length that sets the starting point for the draw_line_to calls.
      draw_line(con, point.x, sign * point.value, point.x, sign * point.value, {CURVE_COLOUR});
    } else {
      draw_line_to(con, point.x, sign * point.value, {CURVE_COLOUR});
    }
  }
}

void draw_texts(Console& con, const Diagram& diagram, const DiagramRange& range) {
  text_centred(con, 1, COLUMNS / 2, diagram.title);
  text_centred(con, 2, COLUMNS / 2, diagram.subtitle);
  const float top = diagram.positive_down ? -range.half_height : range.half_height;
  // 72 / 8 - 1 = 8: the scale ends in column 8, and column 9 stays blank before the plot, which
  // begins in column 10.
  const int scale_column = PLOT_LEFT / CELL_WIDTH - 1;
  text_right_aligned(con, row_of_pixel(PLOT_TOP), scale_column, diagram_value(top, diagram.decimals));
  text_right_aligned(con, row_of_pixel((PLOT_TOP + PLOT_BOTTOM) / 2.0), scale_column, "0");
  // Pixel 399 is in row 25; 400 itself would be in row 26, among the mark labels.
  text_right_aligned(con, row_of_pixel(PLOT_BOTTOM - 1), scale_column, diagram_value(-top, diagram.decimals));
  const std::string extremes = "min " + diagram_value(range.smallest, diagram.decimals) + "  max " +
                               diagram_value(range.largest, diagram.decimals) + " " + diagram.unit;
  draw_text_cells(con, CAPTION_ROW, 2,
                  "x 0-" + diagram_value(diagram.length, 2) + " m  " + extremes + "  sotto: " + diagram.marks_caption);
}

}  // namespace

void write_diagram_png(Console& con, const Diagram& diagram, const std::string& path) {
  if (!set_display_mode(con, MODE)) throw RunError("no drawing surface for the diagram", path);
  const DiagramRange range = diagram_range(diagram);
  // Stands in for a length of zero or less, by which the scales would otherwise divide.
  const float length = diagram.length > 0 ? diagram.length : 1;
  set_plot_window(con, length, range.half_height);
  const float h = range.half_height;
  draw_line(con, 0, -h, length, h, {FRAME_COLOUR, 0xFFFF, Shape::box});
  // Later drawing covers earlier, so the marks come before the axis and the curve.
  draw_marks(con, diagram, length, h);
  draw_line(con, 0, 0, diagram.length, 0);
  draw_curve(con, diagram);
  draw_texts(con, diagram, range);
  // The frame is read while the drawing is still on the surface, before the return to text mode
  // below.
  const std::string png = png_file_bytes(con.surface.frame);
  bool written = false;
  try {
    if (!png.empty()) write_whole(con.platform.files(), path, png);
    // No bytes from the PNG writer counts as a failure too, and no file is then touched.
    written = !png.empty();
  } catch (const RunError&) {
  }
  // A write error is held back until the display is in text mode again, and then reported under
  // the diagram's own message.
  set_display_mode(con, 0);
  if (!written) throw RunError("cannot write the diagram", path);
}

}  // namespace travi
