#include "lorvante/diagrams.h"

#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace lorvante {
namespace {

constexpr std::uint16_t AXIS_PATTERN = 0xF0F0;

struct Diagram {
  const ResultTable& table;
  float sign;    // the plotted value is sign * table value
  float factor;  // the window reaches factor * the peak above and below the axis
  const char* title;
  int title_column;
};

// A table that is all zero, or a beam of no length, would give the window
// an empty range, which the surface refuses: such a diagram is a flat line
// on the axis, drawn over a unit range.
float nonempty(float range) { return range > 0 ? range : 1.0f; }

void draw_polyline(travi::Console& con, int n, const SoilBeamSolution& s, const Diagram& d) {
  const ResultTable& T = d.table;
  const ResultTable& x = s.local_abscissa;
  const auto& X = s.column_abscissa;
  travi::draw_line(con, x[0][0], 0, x[0][0], d.sign * T[0][0]);
  for (int j = 1; j <= 2; ++j) travi::draw_line_to(con, x[0][j], d.sign * T[0][j]);
  for (int c = 1; c <= n - 1; ++c)
    for (int j = 0; j <= 5; ++j) travi::draw_line_to(con, X[c] + x[c][j], d.sign * T[c][j]);
  for (int j = 0; j <= 2; ++j) travi::draw_line_to(con, X[n] + x[n][j], d.sign * T[n][j]);
  travi::draw_line_to(con, s.total_length, 0);
}

void show_diagram(travi::Console& con, int n, const SoilBeamSolution& s, const Diagram& d, int prompt_row) {
  const ValueRange range = value_range(n, d.table);
  const float peak = nonempty(larger_of(range.largest, -range.smallest));
  const float L = s.total_length;
  const float width = nonempty(L);
  travi::set_window(con, -0.05f * width, -d.factor * peak, 1.05f * width, d.factor * peak);
  draw_polyline(con, n, s, d);
  travi::LineStyle axis;
  axis.pattern = AXIS_PATTERN;
  travi::draw_line(con, 0, 0, L, 0, axis);
  travi::locate(con, 1, d.title_column);
  travi::write_text(con, d.title, true);
  travi::locate(con, prompt_row, 1);
  travi::write_text(con, "premere un tasto per continuare", false);
  travi::wait_key(con);
}

}  // namespace

ValueRange value_range(int n, const ResultTable& table) {
  ValueRange range{0, 0};
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < POINTS_PER_SEGMENT; ++j) {
      if (table[i][j] < range.smallest) range.smallest = table[i][j];
      if (table[i][j] > range.largest) range.largest = table[i][j];
    }
  }
  return range;
}

void show_diagrams(travi::Console& con, int graphics_mode, const SoilBeamData& data,
                   const SoilBeamSolution& solution) {
  const int prompt_row = (graphics_mode == 11 || graphics_mode == 12) ? 30 : 25;
  const int n = column_count_of(data);
  // A positive moment and a positive settlement are drawn below the axis,
  // on the side of the stretched fibres and of the deflected beam.
  show_diagram(con, n, solution, {solution.moment, -1, 1.2f, "MOMENTO", 36}, prompt_row);
  travi::clear_screen(con);
  show_diagram(con, n, solution, {solution.shear, +1, 1.2f, "TAGLIO", 37}, prompt_row);
  travi::clear_screen(con);
  show_diagram(con, n, solution, {solution.settlement, -1, 1.5f, "ABBASSAMENTO", 34}, prompt_row);
  travi::clear_screen(con);
}

}  // namespace lorvante
