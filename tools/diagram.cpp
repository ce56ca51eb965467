/*
 * Scales diagrams, writes their numbers as text and sends the drawings to files. The PNG and SVG
 * forms both take their height from diagram_range and their numbers from diagram_value, so they
 * show the same scale. write_diagram_files finishes one diagram before the next, PNG before SVG,
 * and an error ends the loop.
 */
#include "tools/diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/channels.h"
#include "console/console.h"

namespace travi {
namespace {

constexpr float HEADROOM = 1.15f;
constexpr int SVG_CHANNEL = 3;

}  // namespace

DiagramRange diagram_range(const Diagram& diagram) {
  // Starting from 0 keeps the axis in the range: values from 3 to 8 give 0 and 8, with a half
  // height of about 9.2.
  DiagramRange range{0, 0, 1};
  for (const DiagramPoint& p : diagram.curve) {
    range.smallest = std::min(range.smallest, p.value);
    range.largest = std::max(range.largest, p.value);
  }
  const float peak = std::max(range.largest, -range.smallest);
  if (peak > 0) range.half_height = HEADROOM * peak;
  return range;
}

std::string diagram_value(float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  std::string written = text;
  // A tiny negative residue would read "-0.00".
  if (written.find_first_not_of("-0.") == std::string::npos && written[0] == '-') written.erase(0, 1);
  return written;
}

std::string mark_value(float left, float right, int decimals) {
  const std::string l = diagram_value(left, decimals), r = diagram_value(right, decimals);
  // Compared as text: 1.001 and 1.004 with two decimals give a single "1.00".
  return l == r ? l : l + " / " + r;
}

void write_diagram_files(Console& con, const std::vector<Diagram>& diagrams, const std::string& png_prefix,
                         const std::string& svg_prefix) {
  for (const Diagram& diagram : diagrams) {
    if (!png_prefix.empty()) write_diagram_png(con, diagram, png_prefix + "_" + diagram.name + ".png");
    if (!svg_prefix.empty()) {
      open_channel(con, SVG_CHANNEL, svg_prefix + "_" + diagram.name + ".svg", Direction::output);
      print_to(con, SVG_CHANNEL, {diagram_svg(diagram)}, false);
      close_channel(con, SVG_CHANNEL);
    }
  }
}

}  // namespace travi
