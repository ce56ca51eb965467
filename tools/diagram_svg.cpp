// The SVG form of a diagram: 800 x 500 user units, the beam from x = 70 to
// x = 770, the axis across the middle of the plot.
#include <cstdio>
#include <string>

#include "console/platform/cp437.h"
#include "tools/diagram.h"

namespace travi {
namespace {

constexpr double WIDTH = 800, HEIGHT = 500;
constexpr double PLOT_LEFT = 70, PLOT_RIGHT = 770, PLOT_TOP = 70, PLOT_BOTTOM = 390;
constexpr double AXIS_Y = (PLOT_TOP + PLOT_BOTTOM) / 2;

// Texts of the diagrams are code page 437, as the programs keep them.
std::string xml_text(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 allows no control characters other than tab and line ends.
        if (c < 0x20) {
          out += ' ';
        } else {
          append_utf8(out, cp437_glyph(c));
        }
    }
  }
  return out;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

struct Scale {
  double per_metre;
  double per_unit;
  bool positive_down;
  double x(float metres) const { return PLOT_LEFT + metres * per_metre; }
  double y(float value) const { return AXIS_Y + (positive_down ? 1 : -1) * value * per_unit; }
};

std::string text_element(double x, double y, const std::string& anchor, int size, const std::string& text,
                         const std::string& extra = "") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
         std::to_string(size) + "\"" + extra + ">" + xml_text(text) + "</text>\n";
}

std::string line_element(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" +
         number(y2) + "\" " + style + "/>\n";
}

std::string points_of(const Diagram& diagram, const Scale& scale) {
  std::string points;
  for (const DiagramPoint& p : diagram.curve) {
    if (!points.empty()) points += ' ';
    points += number(scale.x(p.x)) + "," + number(scale.y(p.value));
  }
  return points;
}

// The window's values at its top and bottom edge and on the axis.
std::string value_scale(const Diagram& diagram, const DiagramRange& range) {
  const float top = diagram.positive_down ? -range.half_height : range.half_height;
  return text_element(PLOT_LEFT - 6, PLOT_TOP + 4, "end", 11, diagram_value(top, diagram.decimals)) +
         text_element(PLOT_LEFT - 6, AXIS_Y + 4, "end", 11, "0") +
         text_element(PLOT_LEFT - 6, PLOT_BOTTOM + 4, "end", 11, diagram_value(-top, diagram.decimals));
}

// Labels under the plot; the values alternate between two rows so that
// neighbouring columns do not write over each other.
std::string marks(const Diagram& diagram, const Scale& scale) {
  std::string out;
  for (std::size_t m = 0; m < diagram.marks.size(); ++m) {
    const DiagramMark& mark = diagram.marks[m];
    const double x = scale.x(mark.x);
    out += line_element(x, PLOT_TOP, x, PLOT_BOTTOM, "stroke=\"#999999\" stroke-dasharray=\"4 4\"");
    if (diagram.marks_are_columns) {
      out += "<rect x=\"" + number(x - 4) + "\" y=\"" + number(AXIS_Y - 14) +
             "\" width=\"8\" height=\"14\" fill=\"#777777\" fill-opacity=\"0.6\"/>\n";
    } else {
      out += line_element(x, AXIS_Y, x - 5, AXIS_Y + 8, "stroke=\"black\"");
      out += line_element(x - 5, AXIS_Y + 8, x + 5, AXIS_Y + 8, "stroke=\"black\"");
      out += line_element(x + 5, AXIS_Y + 8, x, AXIS_Y, "stroke=\"black\"");
    }
    out += text_element(x, PLOT_BOTTOM + 18, "middle", 12, mark.label, " font-weight=\"bold\"");
    out += text_element(x, PLOT_BOTTOM + 34 + 15 * static_cast<double>(m % 2), "middle", 11, mark.value);
  }
  return out;
}

std::string caption(const Diagram& diagram, const DiagramRange& range) {
  return text_element(PLOT_LEFT, HEIGHT - 14, "start", 11,
                      "x da 0 a " + diagram_value(diagram.length, 2) + " m; min " +
                          diagram_value(range.smallest, diagram.decimals) + " " + diagram.unit + ", max " +
                          diagram_value(range.largest, diagram.decimals) + " " + diagram.unit + "; sotto: " +
                          diagram.marks_caption + " e valori (" + diagram.unit + ")");
}

}  // namespace

std::string diagram_svg(const Diagram& diagram) {
  const DiagramRange range = diagram_range(diagram);
  const double length = diagram.length > 0 ? diagram.length : 1;
  const Scale scale{(PLOT_RIGHT - PLOT_LEFT) / length, (AXIS_Y - PLOT_TOP) / range.half_height,
                    diagram.positive_down};
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(WIDTH) + "\" height=\"" +
         number(HEIGHT) + "\" viewBox=\"0 0 " + number(WIDTH) + " " + number(HEIGHT) +
         "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += text_element(WIDTH / 2, 28, "middle", 18, diagram.title, " font-weight=\"bold\"");
  svg += text_element(WIDTH / 2, 48, "middle", 12, diagram.subtitle);
  svg += "<rect x=\"" + number(PLOT_LEFT) + "\" y=\"" + number(PLOT_TOP) + "\" width=\"" +
         number(PLOT_RIGHT - PLOT_LEFT) + "\" height=\"" + number(PLOT_BOTTOM - PLOT_TOP) +
         "\" fill=\"none\" stroke=\"#cccccc\"/>\n";
  svg += marks(diagram, scale);
  const std::string points = points_of(diagram, scale);
  svg += "<polygon points=\"" + points + "\" fill=\"#3366cc\" fill-opacity=\"0.15\" stroke=\"none\"/>\n";
  svg += line_element(scale.x(0), AXIS_Y, scale.x(diagram.length), AXIS_Y, "stroke=\"black\" stroke-width=\"2\"");
  svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#1f4e99\" stroke-width=\"2\"/>\n";
  svg += value_scale(diagram, range);
  svg += caption(diagram, range);
  svg += "</svg>\n";
  return svg;
}

}  // namespace travi
