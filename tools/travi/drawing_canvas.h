// The one drawing code behind every picture of the engine's results: lines,
// areas and text on a cairo context, text laid out by pango. The same calls
// draw into an SVG, a PNG or a PDF surface.
//
// Parts of a drawing can be tagged (a support, a load, a label): on an SVG
// surface each tagged part becomes a <g> with an id, a class and its text,
// so that readers and tests find them (see drawing_svg_tags.h).
#pragma once

#include <cairo.h>

typedef struct _PangoLayout PangoLayout;

#include <string>
#include <vector>

namespace travi::drawing {

struct Point {
  double x = 0, y = 0;
};

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

namespace colours {
constexpr Colour black{0, 0, 0};
constexpr Colour grey{0.55, 0.55, 0.55};
constexpr Colour light_grey{0.82, 0.82, 0.82};
constexpr Colour beam{0.1, 0.1, 0.1};
constexpr Colour load{0.75, 0.15, 0.1};
constexpr Colour curve{0.12, 0.31, 0.6};
constexpr Colour curve_fill{0.2, 0.4, 0.8, 0.18};
constexpr Colour envelope_fill{0.2, 0.4, 0.8, 0.3};
constexpr Colour soil{0.45, 0.33, 0.2};
}  // namespace colours

struct Pen {
  Colour colour = colours::black;
  double width = 1;
  double dash = 0;  // length of the dashes and gaps; 0 for a solid line
};

enum class Align { left, centre, right };
enum class Baseline { top, middle, bottom };  // which edge of the text's box is at y

struct Font {
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  Colour colour = colours::black;
};

// One tagged part: what the SVG group says about it.
struct Tag {
  std::string id;     // unique in the drawing, may be empty
  std::string kind;   // the class, such as "load point" or "extreme"
  std::string text;   // the written value or a description, may be empty
};

class Canvas {
 public:
  // `tagged`: mark the tagged parts for the SVG post-pass; only SVG
  // surfaces want it (the marks are almost invisible, but not nothing).
  Canvas(cairo_t* cr, bool tagged);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  void line(Point a, Point b, const Pen& pen);
  void polyline(const std::vector<Point>& points, const Pen& pen);
  void polygon(const std::vector<Point>& points, const Colour& fill);
  void polygon(const std::vector<Point>& points, const Colour& fill, const Pen& outline);
  void circle(Point centre, double radius, const Pen& pen);
  void disc(Point centre, double radius, const Colour& fill);
  // An arc from angle a0 to a1 (radians, clockwise on the page as y grows down).
  void arc(Point centre, double radius, double a0, double a1, const Pen& pen);
  void text(Point at, const std::string& utf8, const Font& font, Align align = Align::left,
            Baseline baseline = Baseline::top);
  double text_width(const std::string& utf8, const Font& font);
  double text_height(const Font& font);

  // Everything drawn between begin and end is one tagged part. Parts nest.
  void begin(const Tag& tag);
  void end();
  const std::vector<Tag>& tags() const { return tags_; }

  cairo_t* context() const { return cr_; }

 private:
  void mark(const Colour& colour);
  void set_text(const std::string& utf8, const Font& font);

  cairo_t* cr_;
  bool tagged_;
  std::vector<Tag> tags_;
  int open_ = 0;
  PangoLayout* layout_;  // reused for every text
};

// An RAII tagged part.
class Tagged {
 public:
  Tagged(Canvas& canvas, const Tag& tag) : canvas_(canvas) { canvas_.begin(tag); }
  ~Tagged() { canvas_.end(); }
  Tagged(const Tagged&) = delete;
  Tagged& operator=(const Tagged&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace travi::drawing
