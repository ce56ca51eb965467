/*
 * Maps samples of a quantity along a beam to page positions and paints them: axis, value scale,
 * curves, bands and written values. The limits from range_of suit the constructor of a Plot, whose
 * mapping the drawing functions share, so the parts of a panel line up only when they are given
 * the same Plot. Labels also depend on their order: draw_value_label reads and extends the
 * caller's LabelRoom, and an earlier label keeps its place while a later one moves.
 */
#include "tools/travi/drawing_plot.h"

#include <algorithm>
#include <cmath>

#include "tools/travi/drawing_numbers.h"

namespace travi::drawing {
namespace {

const Font SCALE_FONT{7, false, false, colours::grey};
const Font LABEL_FONT{7.5, false, false, colours::black};
constexpr double LABEL_GAP = 3, DOT = 1.6, TICK = 3;
constexpr int MOVES = 4;  // lines a value may move away from the axis to find room

// Keeps the order of the samples, so two at the same x, as at a jump, become a vertical stroke.
std::vector<Point> traced(const Plot& plot, const std::vector<Sample>& curve) {
  std::vector<Point> points;
  points.reserve(curve.size());
  for (const Sample& s : curve) points.push_back(plot.at(s.x, s.value));
  return points;
}

}  // namespace

// An empty or reversed x range is made 1 unit long, which keeps the division in per_x_ finite;
// x_to_ must stay declared before per_x_, which is computed from it. Limits of 2 and 10 become 0
// and 10.
Plot::Plot(const Box& box, double x_from, double x_to, double lo, double hi, bool positive_down)
    : box_(box),
      x_from_(x_from),
      x_to_(x_to > x_from ? x_to : x_from + 1),
      per_x_(box.width() / (x_to_ - x_from_)),
      lo_(std::min(lo, 0.0)),
      hi_(std::max(hi, 0.0)),
      positive_down_(positive_down) {
  // Reached when both limits ended at 0; page_y divides by their difference.
  if (hi_ - lo_ <= 0) lo_ = -1, hi_ = 1;
}

// With limits -10 and 30 on a height of 80, the value 0 has fraction 0.25: 20 below the top when
// positive goes down, else 20 above the bottom.
double Plot::page_y(double value) const {
  const double fraction = (value - lo_) / (hi_ - lo_);
  return positive_down_ ? box_.top + fraction * box_.height() : box_.bottom - fraction * box_.height();
}

Range range_of(const std::vector<const std::vector<Sample>*>& curves, double headroom) {
  Range r;
  for (const auto* curve : curves)
    for (const Sample& s : *curve) r.lo = std::min(r.lo, s.value), r.hi = std::max(r.hi, s.value);
  // Taken before either limit moves, so both get the same margin, and a limit at 0 stays there:
  // -10 to 30 with headroom 0.1 gives -14 to 34, but 0 to 30 gives 0 to 33.
  const double extra = (r.hi - r.lo) * headroom;
  if (r.hi > 0) r.hi += extra;
  if (r.lo < 0) r.lo -= extra;
  if (r.hi - r.lo <= 0) r = {-1, 1};
  return r;
}

void draw_axis(Canvas& canvas, const Plot& plot) {
  const double y = plot.axis_y();
  canvas.line({plot.page_x(plot.x_from()), y}, {plot.page_x(plot.x_to()), y}, {colours::black, 0.8});
}

void draw_value_scale(Canvas& canvas, const Plot& plot, int significant) {
  Tagged part(canvas, {"", "value-scale", ""});
  const Box& box = plot.box();
  const double x = box.left - 6;
  canvas.line({x, box.top}, {x, box.bottom}, {colours::grey, 0.6});
  const double step = nice_step(plot.hi() - plot.lo(), 4);
  // Starts at the first multiple of the step not below lo: -10 for lo = -14 and a step of 10. The
  // small tolerance keeps a tick that falls on hi despite rounding in the repeated sums.
  for (double v = std::ceil(plot.lo() / step) * step; v <= plot.hi() + step * 1e-9; v += step) {
    // Those sums can miss 0 by a tiny remainder, which would be written as something like -1e-20.
    const double value = std::fabs(v) < step * 1e-9 ? 0 : v;
    const double y = plot.page_y(value);
    canvas.line({x - TICK, y}, {x, y}, {colours::grey, 0.6});
    canvas.line({box.left, y}, {box.right, y}, {colours::light_grey, 0.4, 2});
    canvas.text({x - TICK - 2, y}, number_text(value, significant), SCALE_FONT, Align::right, Baseline::middle);
  }
}

void draw_curve(Canvas& canvas, const Plot& plot, const std::vector<Sample>& curve, const Tag& tag) {
  if (curve.empty()) return;
  Tagged part(canvas, tag);
  std::vector<Point> points = traced(plot, curve);
  std::vector<Point> area = points;
  // The two added points on the axis close the fill only; the line is drawn from the samples
  // alone, after the fill so that it stays on top.
  area.insert(area.begin(), {points.front().x, plot.axis_y()});
  area.push_back({points.back().x, plot.axis_y()});
  canvas.polygon(area, colours::curve_fill);
  canvas.polyline(points, {colours::curve, 1.3});
}

void draw_faint_curve(Canvas& canvas, const Plot& plot, const std::vector<Sample>& curve, const Tag& tag) {
  if (curve.empty()) return;
  Tagged part(canvas, tag);
  canvas.polyline(traced(plot, curve), {colours::light_grey, 0.7});
}

void draw_band(Canvas& canvas, const Plot& plot, const std::vector<Sample>& max, const std::vector<Sample>& min,
               const Tag& tag) {
  if (max.empty() || min.empty()) return;
  Tagged part(canvas, tag);
  const std::vector<Point> upper = traced(plot, max), lower = traced(plot, min);
  std::vector<Point> area = upper;
  // The minimum is walked backwards so that the outline returns along it; in forward order the
  // polygon would cross itself.
  area.insert(area.end(), lower.rbegin(), lower.rend());
  canvas.polygon(area, colours::envelope_fill);
  canvas.polyline(upper, {colours::curve, 1.2});
  canvas.polyline(lower, {colours::curve, 1.2, 3});
}

// Strict comparisons: boxes that only share an edge do not collide, so labels may sit on adjoining
// lines.
bool LabelRoom::free(const Box& box) const {
  for (const Box& t : taken_)
    if (box.left < t.right && t.left < box.right && box.top < t.bottom && t.top < box.bottom) return false;
  return true;
}

void draw_value_label(Canvas& canvas, const Plot& plot, const Sample& at, const std::string& text, double shift,
                      const Tag& tag, LabelRoom& room) {
  Tagged part(canvas, tag);
  const Point p = plot.at(at.x, at.value);
  canvas.disc(p, DOT, colours::curve);
  // Away from the axis: above a point drawn above it, below one below it.
  const bool above = p.y < plot.axis_y() || (p.y == plot.axis_y() && !plot.positive_down());
  const Align align = shift < 0 ? Align::right : shift > 0 ? Align::left : Align::centre;
  const double width = canvas.text_width(text, LABEL_FONT), height = canvas.text_height(LABEL_FONT);
  // For a point at 100, a width of 20 and a shift of -4, the text runs from 76 to 96.
  const double left = p.x + shift - (align == Align::centre ? width / 2 : align == Align::right ? width : 0);
  const auto at_line = [&](int line) {
    const double near = above ? p.y - LABEL_GAP - line * height : p.y + LABEL_GAP + line * height;
    return above ? Box{left, near - height, left + width, near} : Box{left, near, left + width, near + height};
  };
  Box box = at_line(0);  // where it goes when every line is taken
  for (int line = 0; line < MOVES; ++line)
    if (room.free(at_line(line))) {
      box = at_line(line);
      break;
    }
  // Recorded even when it overlaps, so that later labels still avoid it.
  room.take(box);
  canvas.text({box.left, box.top}, text, LABEL_FONT);
}

}  // namespace travi::drawing
