// Loads over the beam as engineers sketch them: a row of arrows under a
// line for a distributed load, one long arrow for a point load, a curved
// arrow for a couple, a short arrow under the support for a settlement.
// Arrows point the way the load acts: down for positive loads.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/travi/drawing_beam.h"
#include "tools/travi/drawing_numbers.h"

namespace travi::drawing {
namespace {

const Font LOAD_FONT{7.5, false, false, colours::load};
const Pen LOAD_PEN{colours::load, 1};
constexpr Colour PATCH_FILL{0.75, 0.15, 0.1, 0.1};
constexpr double ROW_PITCH = 25, BAND_LOW = 6, BAND_HIGH = 14, GAP = 2.5, HEAD = 5;
constexpr double POINT_ARROW = 40, COUPLE_RADIUS = 10;
constexpr int LABEL_MOVES = 2;

bool distributed(const engine::Load& load) {
  return load.type == engine::LoadType::udl || load.type == engine::LoadType::patch;
}

struct Interval {
  double from, to;
};

Interval extent(const engine::Model& model, const std::vector<double>& nodes, const engine::Load& load) {
  const double x0 = nodes[static_cast<std::size_t>(load.index)];
  if (load.type == engine::LoadType::patch) return {x0 + load.from, x0 + load.to};
  return {x0, x0 + model.spans[static_cast<std::size_t>(load.index)].length};
}

std::string load_id(std::size_t k) { return "load-" + std::to_string(k + 1); }

void vertical_arrow(Canvas& canvas, double x, double top, double bottom, bool downward, double head) {
  canvas.line({x, top}, {x, bottom}, LOAD_PEN);
  if (downward) {
    arrow_head(canvas, {x, bottom}, {0, 1}, head, colours::load);
  } else {
    arrow_head(canvas, {x, top}, {0, -1}, head, colours::load);
  }
}

// A load's value centred over x, its foot at `foot`, moved up a line when
// it would cover a value written before (and left where it is when the
// line above is taken too).
void load_label(Canvas& canvas, LabelRoom& room, double x, double foot, const std::string& text) {
  const double width = canvas.text_width(text, LOAD_FONT), height = canvas.text_height(LOAD_FONT);
  const auto at_line = [&](int line) {
    return Box{x - width / 2, foot - (line + 1) * height, x + width / 2, foot - line * height};
  };
  Box box = at_line(0);
  for (int line = 0; line < LABEL_MOVES; ++line)
    if (room.free(at_line(line))) {
      box = at_line(line);
      break;
    }
  room.take(box);
  canvas.text({box.left, box.top}, text, LOAD_FONT);
}

void distributed_load(Canvas& canvas, LabelRoom& room, const Plot& along, Interval span, double value,
                      double largest, int row, double beam_y) {
  const double left = along.page_x(span.from), right = along.page_x(span.to);
  const double bottom = beam_y - GAP - row * ROW_PITCH;
  const double height = BAND_LOW + (BAND_HIGH - BAND_LOW) * std::fabs(value) / largest;
  const double top = bottom - height;
  canvas.polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, PATCH_FILL);
  canvas.line({left, top}, {right, top}, LOAD_PEN);
  const int arrows = std::max(2, static_cast<int>((right - left) / 12) + 1);
  for (int k = 0; k < arrows; ++k) {
    const double x = left + (right - left) * k / (arrows - 1);
    vertical_arrow(canvas, x, top, bottom, value > 0, 3.5);
  }
  // The values of one row of loads stand on one line, over the tallest band.
  load_label(canvas, room, (left + right) / 2, bottom - BAND_HIGH - 1.5, "w = " + number_text(value, 4));
}

void point_load(Canvas& canvas, LabelRoom& room, double x, double value, double length, double beam_y) {
  const double bottom = beam_y - GAP, top = bottom - length;
  vertical_arrow(canvas, x, top, bottom, value > 0, HEAD);
  load_label(canvas, room, x, top - 1.5, "P = " + number_text(value, 4));
}

// Three quarters of a circle round the point, open at the bottom, with the
// head at the end a clockwise couple turns to.
void couple(Canvas& canvas, double x, double value, double beam_y) {
  const Point centre{x, beam_y};
  const double from = 0.75 * M_PI, to = 2.25 * M_PI;  // y down: angles grow clockwise
  canvas.arc(centre, COUPLE_RADIUS, from, to, {colours::load, 1.2});
  const double at = value > 0 ? to : from;
  const Point tip{x + COUPLE_RADIUS * std::cos(at), beam_y + COUPLE_RADIUS * std::sin(at)};
  const double turn = value > 0 ? 1 : -1;  // the tangent along the way of turning
  arrow_head(canvas, tip, {-std::sin(at) * turn, std::cos(at) * turn}, HEAD, colours::load);
  canvas.text({x + COUPLE_RADIUS * 0.8, beam_y - COUPLE_RADIUS - 1}, "M = " + number_text(value, 4), LOAD_FONT,
              Align::left, Baseline::bottom);
}

void settlement(Canvas& canvas, double x, double value, double beam_y) {
  const double top = beam_y + 28, bottom = top + 12;
  vertical_arrow(canvas, x + 9, top, bottom, value > 0, 4);
  canvas.text({x + 12, (top + bottom) / 2}, "d = " + number_text(value, 4), LOAD_FONT, Align::left,
              Baseline::middle);
}

const char* kind_of(engine::LoadType type) {
  switch (type) {
    case engine::LoadType::udl: return "load udl";
    case engine::LoadType::patch: return "load patch";
    case engine::LoadType::point:
    case engine::LoadType::node_point: return "load point";
    case engine::LoadType::couple:
    case engine::LoadType::node_couple: return "load couple";
    case engine::LoadType::settlement: return "load settlement";
  }
  return "load";
}

}  // namespace

std::vector<int> load_rows(const engine::Model& model, int* rows) {
  const std::vector<double> nodes = node_abscissae(model);
  std::vector<int> row(model.loads.size(), -1);
  std::vector<double> row_end;  // where each row is taken up to
  const double touch = 1e-9 * std::max(1.0, nodes.back());
  for (std::size_t k = 0; k < model.loads.size(); ++k) {
    if (!distributed(model.loads[k])) continue;
    const Interval span = extent(model, nodes, model.loads[k]);
    std::size_t r = 0;
    while (r < row_end.size() && row_end[r] > span.from + touch) ++r;
    if (r == row_end.size()) row_end.push_back(0);
    row_end[r] = span.to;
    row[k] = static_cast<int>(r);
  }
  *rows = static_cast<int>(row_end.size());
  return row;
}

void draw_loads(Canvas& canvas, const engine::Model& model, const Plot& along, double beam_y) {
  const std::vector<double> nodes = node_abscissae(model);
  int rows = 0;
  const std::vector<int> row = load_rows(model, &rows);
  double largest = 0;
  for (const engine::Load& load : model.loads)
    if (distributed(load)) largest = std::max(largest, std::fabs(load.value));
  const double arrow = std::max(POINT_ARROW, rows * ROW_PITCH + 12);
  LabelRoom room;
  for (std::size_t k = 0; k < model.loads.size(); ++k) {
    const engine::Load& load = model.loads[k];
    Tagged part(canvas, {load_id(k), kind_of(load.type), number_text(load.value, 4)});
    const double node_x = along.page_x(nodes[static_cast<std::size_t>(load.index)]);
    const double span_x = along.page_x(nodes[static_cast<std::size_t>(load.index)] + load.at);
    switch (load.type) {
      case engine::LoadType::udl:
      case engine::LoadType::patch:
        distributed_load(canvas, room, along, extent(model, nodes, load), load.value, largest > 0 ? largest : 1,
                         row[k], beam_y);
        break;
      case engine::LoadType::point: point_load(canvas, room, span_x, load.value, arrow, beam_y); break;
      case engine::LoadType::node_point: point_load(canvas, room, node_x, load.value, arrow, beam_y); break;
      case engine::LoadType::couple: couple(canvas, span_x, load.value, beam_y); break;
      case engine::LoadType::node_couple: couple(canvas, node_x, load.value, beam_y); break;
      case engine::LoadType::settlement: settlement(canvas, node_x, load.value, beam_y); break;
    }
  }
}

}  // namespace travi::drawing
