/*
 * Draws the top panel of the picture: the beam with its foundations, supports and loads, and below
 * it the span lengths, node numbers and a scale bar. Horizontal positions come from the node
 * abscissae through one Plot, so the parts stay aligned; vertical ones are offsets from the beam's
 * line, which lies below the room kept for the loads. beam_panel_height has to be used for the
 * box, as it reserves that same room.
 */
#include "tools/travi/drawing_beam.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/travi/drawing_numbers.h"

namespace travi::drawing {
namespace {

const Font DIMENSION_FONT{7.5, false, false, colours::black};
const Font NODE_FONT{7, true, false, colours::grey};
const Font SOIL_FONT{7, false, true, colours::soil};
const Pen THIN{colours::black, 0.6};
constexpr double FOUNDATION_DEPTH = 10, DIMENSION_Y = 56, SCALE_Y = 88, BELOW_BEAM = 100;
constexpr double LOAD_ROOM = 66, ROW_PITCH = 25;

// Diagonal strokes across a rectangle, cut at its edges by hand: the
// drawing does not clip (see drawing_svg_tags.h).
void hatch(Canvas& canvas, const Box& box, double pitch, const Pen& pen) {
  // Strokes rise at 45 degrees and start one height left of the box, so that the left corner is
  // covered too. For a box from 0 to 20 and 10 high, the stroke at c = -6 is cut to x from 0 to 4
  // and runs from 6 above the bottom to the top.
  const double h = box.height();
  for (double c = box.left - h; c < box.right; c += pitch) {
    // The stroke from (c, bottom) to (c + h, top), kept inside left..right.
    const double x0 = std::max(c, box.left), x1 = std::min(c + h, box.right);
    if (x1 <= x0) continue;
    canvas.line({x0, box.bottom - (x0 - c)}, {x1, box.bottom - (x1 - c)}, pen);
  }
}

void foundations(Canvas& canvas, const engine::Model& model, const std::vector<double>& nodes, const Plot& along,
                 double beam_y) {
  for (std::size_t i = 0; i < model.spans.size(); ++i) {
    const double k = model.spans[i].foundation;
    // A span with no positive foundation value gets neither hatching nor text.
    if (k <= 0) continue;
    Tagged part(canvas, {"foundation-" + std::to_string(i + 1), "foundation", "k = " + number_text(k, 4)});
    const Box box{along.page_x(nodes[i]), beam_y + 2, along.page_x(nodes[i + 1]), beam_y + 2 + FOUNDATION_DEPTH};
    hatch(canvas, box, 4, {colours::soil, 0.6});
    canvas.line({box.left, box.bottom}, {box.right, box.bottom}, {colours::soil, 0.8});
    canvas.text({(box.left + box.right) / 2, beam_y + DIMENSION_Y + 13}, "k = " + number_text(k, 4), SOIL_FONT,
                Align::centre, Baseline::top);
  }
}

// Ticks at the nodes, the span lengths over the line, the node numbers under it.
void dimension_line(Canvas& canvas, const engine::Model& model, const std::vector<double>& nodes, const Plot& along,
                    double beam_y) {
  Tagged part(canvas, {"dimensions", "dimensions", ""});
  const double y = beam_y + DIMENSION_Y;
  canvas.line({along.page_x(0), y}, {along.page_x(nodes.back()), y}, THIN);
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const double x = along.page_x(nodes[n]);
    canvas.line({x, y - 4}, {x, y + 4}, THIN);
    canvas.text({x, y + 3}, std::to_string(n + 1), NODE_FONT, n == 0 ? Align::left : Align::centre, Baseline::top);
    // There is one node more than there are spans, so the last has no length to write.
    if (n + 1 < nodes.size())
      canvas.text({(x + along.page_x(nodes[n + 1])) / 2, y - 1}, number_text(model.spans[n].length, 4),
                  DIMENSION_FONT, Align::centre, Baseline::bottom);
  }
}

// A bar of a round length, about a fifth of the beam.
void scale_bar(Canvas& canvas, const Plot& along, double length, double beam_y) {
  Tagged part(canvas, {"scale", "scale", ""});
  const double step = nice_step(length, 5);
  const double y = beam_y + SCALE_Y, x0 = along.page_x(0), x1 = along.page_x(step);
  canvas.polygon({{x0, y - 1.5}, {x1, y - 1.5}, {x1, y + 1.5}, {x0, y + 1.5}}, colours::black);
  canvas.text({x1 + 4, y}, "scale: " + number_text(step, 3) + " (model length units)", DIMENSION_FONT, Align::left,
              Baseline::middle);
}

double load_room(const engine::Model& model) {
  int rows = 0;
  // Called for the number of rows alone, which it returns through the pointer. One row needs 25 +
  // 38 = 63 and gets the minimum of 66; two need 88.
  load_rows(model, &rows);
  return std::max(LOAD_ROOM, rows * ROW_PITCH + 38);
}

}  // namespace

// Running sums from 0, one more than the spans: lengths 5 and 4 give 0, 5 and 9.
std::vector<double> node_abscissae(const engine::Model& model) {
  std::vector<double> x{0};
  for (const engine::Span& span : model.spans) x.push_back(x.back() + span.length);
  return x;
}

// The fixed part covers the lowest item, the scale bar 88 below the beam.
double beam_panel_height(const engine::Model& model) { return load_room(model) + BELOW_BEAM; }

void draw_beam_panel(Canvas& canvas, const engine::Model& model, const Box& box) {
  const std::vector<double> nodes = node_abscissae(model);
  const Plot along(box, 0, nodes.back(), -1, 1, false);
  const double beam_y = box.top + load_room(model);
  foundations(canvas, model, nodes, along, beam_y);
  {
    Tagged part(canvas, {"beam", "beam", ""});
    canvas.line({along.page_x(0), beam_y}, {along.page_x(nodes.back()), beam_y}, {colours::beam, 3});
  }
  const int count = static_cast<int>(model.supports.size());
  // Bounded by both lists, so a model with more supports than nodes does not read past the
  // abscissae.
  for (int n = 0; n < count && n < static_cast<int>(nodes.size()); ++n)
    draw_support(canvas, model.supports[static_cast<std::size_t>(n)], n, count,
                 {along.page_x(nodes[static_cast<std::size_t>(n)]), beam_y});
  draw_loads(canvas, model, along, beam_y);
  dimension_line(canvas, model, nodes, along, beam_y);
  scale_bar(canvas, along, nodes.back(), beam_y);
}

}  // namespace travi::drawing
