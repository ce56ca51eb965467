// A diagram of a solved beam for the batch exports, with what the screen
// diagrams leave out: a title with the unit, the beam axis with the columns
// or supports marked and their values written beside them.
#pragma once

#include <string>
#include <vector>

namespace travi {

struct Console;

struct DiagramPoint {
  float x;      // m from the left end of the beam
  float value;  // in the diagram's unit, with its own sign
};

// A column or a support: where it stands, its label, and the value there
// (two values, left and right of it, when the diagram jumps there).
struct DiagramMark {
  float x;
  std::string label;
  std::string value;
};

struct Diagram {
  std::string name;      // how the file name ends: "momento"
  std::string title;     // "MOMENTO FLETTENTE (tm)"
  std::string subtitle;  // the beam: heading or data file
  std::string marks_caption;  // what the marks are: "pilastri"
  bool marks_are_columns = false;  // columns standing on the beam, else supports under it
  std::string unit;
  int decimals = 2;           // of the values written
  float length = 0;           // m
  bool positive_down = false; // positive values drawn below the axis, as on the screen
  std::vector<DiagramPoint> curve;  // one open polyline, from the axis to the axis
  std::vector<DiagramMark> marks;
};

// How far the drawing reaches above and below the axis: a little beyond
// the largest absolute value, or 1 for a diagram that is flat on the axis.
struct DiagramRange {
  float smallest;  // never above 0
  float largest;   // never below 0
  float half_height;
};
DiagramRange diagram_range(const Diagram& diagram);

// A value as the diagrams write it, with `decimals` decimals and no "-0".
std::string diagram_value(float value, int decimals);

// The value at a mark: one text, or "left / right" when the two differ as
// written.
std::string mark_value(float left, float right, int decimals);

// The diagram as an SVG drawing (cairo), each text a named part.
std::string diagram_svg(const Diagram& diagram);

// The diagram drawn on the console's 640 x 480 graphics surface (mode 12)
// and written to `path` as a PNG picture. Leaves the display in text mode.
void write_diagram_png(Console& con, const Diagram& diagram, const std::string& path);

// Every diagram to PREFIX_<name>.png and PREFIX_<name>.svg, for the
// prefixes that are not empty.
void write_diagram_files(Console& con, const std::vector<Diagram>& diagrams, const std::string& png_prefix,
                         const std::string& svg_prefix);

}  // namespace travi
