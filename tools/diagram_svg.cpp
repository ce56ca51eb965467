// The SVG form of a diagram, drawn through the engine drawings' cairo code:
// 800 x 500 points, the beam from x = 70 to x = 770, the axis across the
// middle of the plot. Every text is a named part (see drawing_svg_tags.h)
// whose data-text holds it.
#include <string>

#include "console/model/cp437.h"
#include "tools/diagram.h"
#include "tools/travi/drawing_output.h"
#include "tools/travi/drawing_plot.h"

namespace travi {
namespace {

using drawing::Align;
using drawing::Baseline;
using drawing::Canvas;
using drawing::Font;
using drawing::Pen;
using drawing::Point;
using drawing::Tagged;

constexpr double WIDTH = 800, HEIGHT = 500;
// The axis falls at (70 + 390) / 2 = 230. Below 390 come the mark labels at 408, the values at 424
// and 439, and the caption at 490.
constexpr drawing::Box PLOT{70, 70, 770, 390};
const Font TITLE{18, true}, SUBTITLE{12}, MARK_LABEL{12, true}, SMALL{11};
const Pen MARK_LINE{{0.6, 0.6, 0.6}, 1, 4};
const Pen SYMBOL{drawing::colours::black, 1};

// Texts of the diagrams are code page 437, as the programs keep them.
std::string utf8_of(const std::string& cp437) {
  std::string out;
  // Read as unsigned: a code such as 0x85 would be negative in a signed char and be taken for a
  // control code.
  for (unsigned char c : cp437) {
    if (c < 0x20) {
      out += ' ';
    } else {
      append_utf8(out, cp437_glyph(c));
    }
  }
  return out;
}

void named_text(Canvas& canvas, const std::string& id, const std::string& kind, Point at, const std::string& text,
                const Font& font, Align align) {
  // Lives to the end of the function, so the text is drawn while its part is open. The part holds
  // the same string that is drawn, which must therefore already be UTF-8.
  Tagged part(canvas, {id, kind, text});
  canvas.text(at, text, font, align, Baseline::bottom);
}

// The window's values at its top and bottom edge and on the axis.
void value_scale(Canvas& canvas, const Diagram& diagram, const drawing::Plot& plot, float half_height) {
  // The plot is told of positive_down and turns the curve over itself, so just the written scale
  // needs its signs swapped here.
  const float top = diagram.positive_down ? -half_height : half_height;
  const double x = PLOT.left - 6;
  // y grows downward, so the 4 points set the text a little lower and it straddles the line it
  // belongs to.
  named_text(canvas, "scale-top", "scale", {x, PLOT.top + 4}, diagram_value(top, diagram.decimals), SMALL,
             Align::right);
  named_text(canvas, "scale-axis", "scale", {x, plot.axis_y() + 4}, "0", SMALL, Align::right);
  named_text(canvas, "scale-bottom", "scale", {x, PLOT.bottom + 4}, diagram_value(-top, diagram.decimals), SMALL,
             Align::right);
}

void mark_symbol(Canvas& canvas, const Diagram& diagram, double x, double axis) {
  if (diagram.marks_are_columns) {
    // A column stands on the axis, from axis - 14 down to axis; the support below hangs from it,
    // its base at axis + 8.
    canvas.polygon({{x - 4, axis - 14}, {x + 4, axis - 14}, {x + 4, axis}, {x - 4, axis}}, {0.47, 0.47, 0.47, 0.6});
  } else {
    canvas.polygon({{x, axis}, {x - 5, axis + 8}, {x + 5, axis + 8}}, {1, 1, 1}, SYMBOL);
  }
}

// Labels under the plot; the values alternate between two rows so that
// neighbouring columns do not write over each other.
void marks(Canvas& canvas, const Diagram& diagram, const drawing::Plot& plot) {
  for (std::size_t m = 0; m < diagram.marks.size(); ++m) {
    const DiagramMark& mark = diagram.marks[m];
    const double x = plot.page_x(mark.x);
    // Part ids count from 1, so the first mark gives mark-1, mark-label-1 and mark-value-1.
    const std::string n = std::to_string(m + 1);
    canvas.line({x, PLOT.top}, {x, PLOT.bottom}, MARK_LINE);
    {
      // The block closes this part before the label's part opens, so that the symbol, the label
      // and the value stay side by side and not one inside another.
      Tagged part(canvas, {"mark-" + n, diagram.marks_are_columns ? "column" : "support", utf8_of(mark.label)});
      mark_symbol(canvas, diagram, x, plot.axis_y());
    }
    named_text(canvas, "mark-label-" + n, "mark-label", {x, PLOT.bottom + 18}, utf8_of(mark.label), MARK_LABEL,
               Align::centre);
    named_text(canvas, "mark-value-" + n, "mark-value", {x, PLOT.bottom + 34 + 15 * static_cast<double>(m % 2)},
               utf8_of(mark.value), SMALL, Align::centre);
  }
}

// Left in code page 437, since the unit and the marks' caption come from the diagram that way.
// paint converts the whole line once; converting a piece here as well would garble its accented
// letters.
std::string caption(const Diagram& diagram, const DiagramRange& range) {
  return "x da 0 a " + diagram_value(diagram.length, 2) + " m; min " +
         diagram_value(range.smallest, diagram.decimals) + " " + diagram.unit + ", max " +
         diagram_value(range.largest, diagram.decimals) + " " + diagram.unit + "; sotto: " + diagram.marks_caption +
         " e valori (" + diagram.unit + ")";
}

void paint(Canvas& canvas, const Diagram& diagram) {
  const DiagramRange range = diagram_range(diagram);
  // Keeps the horizontal range from being empty for a beam without length. The axis line below
  // still uses the diagram's own length.
  const double length = diagram.length > 0 ? diagram.length : 1;
  const drawing::Plot plot(PLOT, 0, length, -range.half_height, range.half_height, diagram.positive_down);
  named_text(canvas, "title", "title", {WIDTH / 2, 34}, utf8_of(diagram.title), TITLE, Align::centre);
  named_text(canvas, "subtitle", "subtitle", {WIDTH / 2, 52}, utf8_of(diagram.subtitle), SUBTITLE, Align::centre);
  // Filled white, so it has to come before the marks, the curve and the axis, which it would
  // otherwise cover.
  canvas.polygon({{PLOT.left, PLOT.top}, {PLOT.right, PLOT.top}, {PLOT.right, PLOT.bottom}, {PLOT.left, PLOT.bottom}},
                 {1, 1, 1}, {{0.8, 0.8, 0.8}, 1});
  marks(canvas, diagram, plot);
  std::vector<drawing::Sample> curve;
  // Values go in with their own sign, unlike in the PNG form, where the curve is multiplied by -1
  // for positive_down.
  for (const DiagramPoint& p : diagram.curve) curve.push_back({p.x, p.value});
  drawing::draw_curve(canvas, plot, curve, {"curve", "curve", ""});
  canvas.line({plot.page_x(0), plot.axis_y()}, {plot.page_x(diagram.length), plot.axis_y()}, {drawing::colours::black, 2});
  value_scale(canvas, diagram, plot, range.half_height);
  // The extremes come from diagram_range, so they include 0 even when the curve stays on one side
  // of the axis.
  named_text(canvas, "caption", "caption", {PLOT.left, HEIGHT - 10}, utf8_of(caption(diagram, range)), SMALL,
             Align::left);
}

}  // namespace

std::string diagram_svg(const Diagram& diagram) {
  // The diagram is captured by reference, so the painting must be over before this function
  // returns its string.
  return drawing::picture_svg({WIDTH, HEIGHT, [&diagram](Canvas& canvas) { paint(canvas, diagram); }});
}

}  // namespace travi
