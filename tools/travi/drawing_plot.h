// One diagram panel: a quantity along the beam on a page box, with its
// axis, a value scale, the curve (or the band of an envelope) and values
// written beside it. Shared by the engine's drawings and the batch tools'.
#pragma once

#include <string>
#include <vector>

#include "tools/travi/drawing_canvas.h"

namespace travi::drawing {

struct Sample {
  double x = 0;      // along the beam, model units
  double value = 0;  // the quantity, with its own sign
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// Where abscissae and values fall in a box. Values from `lo` to `hi` fill
// its height (0 always inside); positive values go down when asked, as
// moments are drawn on the tension side and deflections like the beam.
class Plot {
 public:
  Plot(const Box& box, double x_from, double x_to, double lo, double hi, bool positive_down);
  double page_x(double x) const { return box_.left + (x - x_from_) * per_x_; }
  double page_y(double value) const;
  Point at(double x, double value) const { return {page_x(x), page_y(value)}; }
  double axis_y() const { return page_y(0); }
  const Box& box() const { return box_; }
  double lo() const { return lo_; }
  double hi() const { return hi_; }
  bool positive_down() const { return positive_down_; }
  double x_from() const { return x_from_; }
  double x_to() const { return x_to_; }

 private:
  Box box_;
  double x_from_, x_to_, per_x_;
  double lo_, hi_;
  bool positive_down_;
};

// The range a set of curves needs, with 0 inside and some headroom; a
// flat curve gets -1..1.
struct Range {
  double lo = 0, hi = 0;
};
Range range_of(const std::vector<const std::vector<Sample>*>& curves, double headroom);

// The axis of the beam across the box, and a value scale on its left edge
// with round ticks written in `significant` digits.
void draw_axis(Canvas& canvas, const Plot& plot);
void draw_value_scale(Canvas& canvas, const Plot& plot, int significant);

// The curve from the axis to the axis, its area lightly filled.
void draw_curve(Canvas& canvas, const Plot& plot, const std::vector<Sample>& curve, const Tag& tag);

// A curve as a thin light line, with no fill: one of many behind a band.
void draw_faint_curve(Canvas& canvas, const Plot& plot, const std::vector<Sample>& curve, const Tag& tag);

// The area between a maximum and a minimum curve shaded, both drawn.
void draw_band(Canvas& canvas, const Plot& plot, const std::vector<Sample>& max, const std::vector<Sample>& min,
               const Tag& tag);

// The room the values of one panel have taken, so that the next value
// moves away from the axis, a line at a time, rather than over them.
class LabelRoom {
 public:
  bool free(const Box& box) const;
  void take(const Box& box) { taken_.push_back(box); }

 private:
  std::vector<Box> taken_;
};

// A value written beside the curve at (x, value), on the side away from
// the axis, with a dot on the curve. `shift` moves it along the beam
// (page units) so that two values at one support do not meet.
void draw_value_label(Canvas& canvas, const Plot& plot, const Sample& at, const std::string& text, double shift,
                      const Tag& tag, LabelRoom& room);

}  // namespace travi::drawing
