/*
 * Builds a page from top to bottom: title, beam, a stack of diagram panels and one shared x axis.
 * layout_of fixes the boxes and the page height before anything is drawn, and beam_picture returns
 * a Picture whose paint function draws into those boxes later. The panels, the node lines and the
 * axis span the same left and right edges and the same 0 to length range, which is what keeps an
 * abscissa aligned down the page.
 */
#include "tools/travi/drawing_panels.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/travi/drawing_beam.h"
#include "tools/travi/drawing_fit.h"
#include "tools/travi/drawing_numbers.h"

namespace travi::drawing {
namespace {

const Font TITLE_FONT{12, true, false, colours::black};
const Font PANEL_FONT{9, true, false, colours::black};
const Font LEGEND_FONT{7.5, false, true, colours::grey};
const Font AXIS_FONT{7, false, false, colours::grey};
constexpr double MARGIN_LEFT = 70, MARGIN_RIGHT = 30, TITLE_HEIGHT = 30;
constexpr double PANEL_HEIGHT = 150, PANEL_HEADER = 20, PANEL_GAP = 10, X_AXIS = 30, HEADROOM = 0.14;
constexpr double LEGEND_GAP = 12;  // between a panel's title and its legend
constexpr int SCALE_DIGITS = 3, AXIS_DIGITS = 4;

// Page boxes in points, y growing downward; plots[p] belongs to panels[p], and bottom is the
// height of the whole page, x axis strip included.
struct Layout {
  Box beam;
  std::vector<Box> plots;
  double bottom;
};

// Each panel takes 150 points: 20 of header above the plot box and 10 of gap below it, so 120 are
// left for the curve. With the beam ending at y = 100, the first box runs from 120 to 240 and the
// next panel starts at 250.
Layout layout_of(const engine::Model& model, std::size_t panels, double width) {
  Layout layout;
  const double left = MARGIN_LEFT, right = width - MARGIN_RIGHT;
  layout.beam = {left, TITLE_HEIGHT, right, TITLE_HEIGHT + beam_panel_height(model)};
  double y = layout.beam.bottom;
  for (std::size_t p = 0; p < panels; ++p) {
    layout.plots.push_back({left, y + PANEL_HEADER, right, y + PANEL_HEIGHT - PANEL_GAP});
    y += PANEL_HEIGHT;
  }
  layout.bottom = y + X_AXIS;
  return layout;
}

// Dashed verticals through every panel at the nodes, where the values at
// the supports are written.
void node_lines(Canvas& canvas, const std::vector<double>& nodes, const Plot& along, double top, double bottom) {
  for (double x : nodes) canvas.line({along.page_x(x), top}, {along.page_x(x), bottom}, {colours::light_grey, 0.6, 3});
}

// The abscissa under the last panel, in round steps of the model's length.
void x_axis(Canvas& canvas, const Plot& along, double length, double y) {
  Tagged part(canvas, {"x-axis", "x-axis", ""});
  canvas.line({along.page_x(0), y}, {along.page_x(length), y}, {colours::grey, 0.6});
  const double step = nice_step(length, 8);
  // The slack keeps the last tick when the added steps overshoot the length by rounding. A length
  // of 10 gives 10 / 8 = 1.25, a step of 1 and ticks from 0 to 10.
  for (double x = 0; x <= length * (1 + 1e-9); x += step) {
    canvas.line({along.page_x(x), y}, {along.page_x(x), y + 3}, {colours::grey, 0.6});
    canvas.text({along.page_x(x), y + 4}, number_text(x, AXIS_DIGITS), AXIS_FONT, Align::centre, Baseline::top);
  }
  canvas.text({along.page_x(length), y + 14}, "x from the left end of the beam", AXIS_FONT, Align::right,
              Baseline::top);
}

// The legend at the right of the panel's title, on as many lines as the
// room beside the title needs (an envelope's is long on a narrow page), the
// first ones above the title's line, in the gap over the panel.
void draw_legend(Canvas& canvas, const Panel& panel, const Box& box) {
  const double room = box.right - box.left - canvas.text_width(panel.title, PANEL_FONT) - LEGEND_GAP;
  const std::vector<std::string> lines = wrapped(canvas, panel.legend, LEGEND_FONT, room);
  const double step = canvas.text_height(LEGEND_FONT);
  // Starts one step higher for each extra line, so the last line stays at the same height however
  // many there are.
  double y = box.top - PANEL_HEADER + 4 - step * static_cast<double>(lines.size() - 1);
  for (std::size_t k = 0; k < lines.size(); ++k, y += step) {
    Tagged part(canvas, {"legend-" + panel.key + "-" + std::to_string(k + 1), "legend", lines[k]});
    canvas.text({box.right, y}, lines[k], LEGEND_FONT, Align::right);
  }
}

// The panel's key goes into the ids of its parts, so the panels of one picture need different
// keys.
void draw_panel(Canvas& canvas, const Panel& panel, const Box& box, double length) {
  Tagged part(canvas, {"panel-" + panel.key, "panel", panel.title});
  canvas.text({box.left, box.top - PANEL_HEADER + 3}, panel.title, PANEL_FONT);
  draw_legend(canvas, panel, box);
  // The faint curves are left out of the range: one reaching beyond the main curves does not widen
  // the scale.
  const Range range = range_of({&panel.curve, &panel.max, &panel.min}, HEADROOM);
  const Plot plot(box, 0, length, range.lo, range.hi, panel.positive_down);
  draw_value_scale(canvas, plot, SCALE_DIGITS);
  if (!panel.curve.empty()) draw_curve(canvas, plot, panel.curve, {"curve-" + panel.key, "curve", ""});
  for (std::size_t k = 0; k < panel.faint.size(); ++k)
    draw_faint_curve(canvas, plot, panel.faint[k],
                     {"arrangement-" + panel.key + "-" + std::to_string(k + 1), "arrangement", ""});
  // Only max is tested, so a panel that fills max must fill min as well.
  if (!panel.max.empty())
    draw_band(canvas, plot, panel.max, panel.min, {"envelope-" + panel.key, "envelope", "maximum and minimum"});
  draw_axis(canvas, plot);
  // One room for all labels of this panel, handed on in their order, and a new one for the next
  // panel.
  LabelRoom room;
  for (const Label& label : panel.labels)
    draw_value_label(canvas, plot, label.at, label.text, label.shift, label.tag, room);
}

}  // namespace

Picture beam_picture(const engine::Model& model, const std::vector<Panel>& panels, double width) {
  const Layout layout = layout_of(model, panels.size(), width);
  Picture picture;
  picture.width = width;
  picture.height = layout.bottom;
  // Captured by value, because the picture is painted after this call has returned and may be
  // painted more than once.
  picture.paint = [model, panels, layout, width](Canvas& canvas) {
    const std::vector<double> nodes = node_abscissae(model);
    const double length = nodes.back();
    // Used for its horizontal mapping only; the range from -1 to 1 is a filler.
    const Plot along(layout.beam, 0, length, -1, 1, false);
    {
      Tagged part(canvas, {"title", "title", model.title});
      // Comes to 16 points from the page edge, and the title is fitted to the width less 16 on
      // both sides.
      const double left = layout.beam.left - MARGIN_LEFT + 16;
      canvas.text({left, 8}, fitted(canvas, model.title, TITLE_FONT, width - 2 * left), TITLE_FONT);
    }
    // Drawn ahead of the panels, so that curves and labels lie over the dashed lines.
    node_lines(canvas, nodes, along, layout.beam.bottom, layout.bottom - X_AXIS);
    draw_beam_panel(canvas, model, layout.beam);
    for (std::size_t p = 0; p < panels.size(); ++p) draw_panel(canvas, panels[p], layout.plots[p], length);
    x_axis(canvas, along, length, layout.bottom - X_AXIS + 4);
  };
  return picture;
}

}  // namespace travi::drawing
