/*
 * Draws lines, filled areas and text on a cairo context, with pango laying out the text in one
 * layout kept for the canvas's life. Each shape call starts a fresh path and sets its own colour
 * or pen, so none depends on the path or pen an earlier call left behind. Text is loaded into the
 * shared layout by set_text before it is measured or shown. On a tagged canvas, begin records the
 * tag and paints a marker square, and end paints a closing one, so the marks enter the drawing in
 * the same order as the parts.
 */
#include "tools/travi/drawing_canvas.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "tools/travi/drawing_svg_tags.h"

namespace travi::drawing {
namespace {

// DejaVu comes with the project's packages; pango falls back to another
// sans face if it is missing.
constexpr const char* FAMILY = "DejaVu Sans";

void set_colour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void set_pen(cairo_t* cr, const Pen& pen) {
  set_colour(cr, pen.colour);
  cairo_set_line_width(cr, pen.width);
  if (pen.dash > 0) {
    // A dash array of one entry serves for dashes and gaps alike: 3 gives 3 on, 3 off.
    cairo_set_dash(cr, &pen.dash, 1, 0);
  } else {
    // The dash pattern stays in the context after a stroke, so a solid pen has to clear it or it
    // would inherit the last dashed one.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

void trace(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_path(cr);
  // With no current point after cairo_new_path, the first cairo_line_to acts as a move.
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
}

}  // namespace

// The context is kept without taking a reference, so it must outlive the canvas; only the layout
// is owned.
Canvas::Canvas(cairo_t* cr, bool tagged) : cr_(cr), tagged_(tagged), layout_(pango_cairo_create_layout(cr)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  // Unhinted metrics keep the text where it is placed at every scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
  cairo_font_options_destroy(options);
  // The layout has to be told when its context is changed directly, or it may go on using the old
  // font options.
  pango_layout_context_changed(layout_);
}

Canvas::~Canvas() { g_object_unref(layout_); }

void Canvas::line(Point a, Point b, const Pen& pen) { polyline({a, b}, pen); }

void Canvas::polyline(const std::vector<Point>& points, const Pen& pen) {
  if (points.size() < 2) return;
  trace(cr_, points);
  set_pen(cr_, pen);
  cairo_stroke(cr_);
}

void Canvas::polygon(const std::vector<Point>& points, const Colour& fill) {
  if (points.size() < 3) return;
  trace(cr_, points);
  cairo_close_path(cr_);
  set_colour(cr_, fill);
  cairo_fill(cr_);
}

void Canvas::polygon(const std::vector<Point>& points, const Colour& fill, const Pen& outline) {
  if (points.size() < 3) return;
  trace(cr_, points);
  cairo_close_path(cr_);
  set_colour(cr_, fill);
  // The path is kept for the outline, which is stroked over the fill's edge.
  cairo_fill_preserve(cr_);
  set_pen(cr_, outline);
  cairo_stroke(cr_);
}

void Canvas::circle(Point centre, double radius, const Pen& pen) {
  arc(centre, radius, 0, 2 * M_PI, pen);
}

void Canvas::disc(Point centre, double radius, const Colour& fill) {
  cairo_new_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
  set_colour(cr_, fill);
  cairo_fill(cr_);
}

void Canvas::arc(Point centre, double radius, double a0, double a1, const Pen& pen) {
  // Without a fresh path cairo_arc would join the current point to the arc's start with a straight
  // line.
  cairo_new_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, a0, a1);
  set_pen(cr_, pen);
  cairo_stroke(cr_);
}

void Canvas::set_text(const std::string& utf8, const Font& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family_static(description, FAMILY);
  // An absolute size is free of the font resolution: size 9 is 9 units of the drawing, passed as 9
  // * 1024 pango units.
  pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout_, utf8.c_str(), static_cast<int>(utf8.size()));
}

double Canvas::text_width(const std::string& utf8, const Font& font) {
  set_text(utf8, font);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

double Canvas::text_height(const Font& font) {
  set_text("0", font);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

void Canvas::text(Point at, const std::string& utf8, const Font& font, Align align, Baseline baseline) {
  if (utf8.empty()) return;
  set_text(utf8, font);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  const double height = static_cast<double>(logical.height) / PANGO_SCALE;
  // Pango puts the layout's top left corner at the current point, so the other alignments move it
  // back: a text 40 wide centred at x = 100 starts at 80.
  double x = at.x, y = at.y;
  if (align == Align::centre) x -= width / 2;
  if (align == Align::right) x -= width;
  if (baseline == Baseline::middle) y -= height / 2;
  if (baseline == Baseline::bottom) y -= height;
  set_colour(cr_, font.colour);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout_);
  // Drops the current point that cairo_move_to left.
  cairo_new_path(cr_);
}

void Canvas::mark(const Colour& colour) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, MARK_SIZE, MARK_SIZE);
  set_colour(cr_, colour);
  cairo_fill(cr_);
}

void Canvas::begin(const Tag& tag) {
  // Counted on untagged canvases too, so that end() pairs up the same way on both.
  ++open_;
  if (!tagged_) return;
  tags_.push_back(tag);
  mark(BEGIN_MARK);
}

void Canvas::end() {
  // An end without a begin is ignored, so a closing mark cannot appear without its opening one.
  if (open_ == 0) return;
  --open_;
  if (tagged_) mark(END_MARK);
}

}  // namespace travi::drawing
