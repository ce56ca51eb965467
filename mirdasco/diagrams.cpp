#include "mirdasco/diagrams.h"

#include <cmath>

#include "console/console.h"
#include "console/graphics.h"
#include "console/screen.h"
#include "console/tones.h"
#include "mirdasco/hardcopy.h"
#include "mirdasco/solver.h"

namespace mirdasco {
namespace {

constexpr int COPY_MODE = 2;
constexpr int POINTS_PER_SPAN = 20;
constexpr int HARDCOPY_DENSITY = 1;
constexpr int EMPHASIS_COLOUR = 2;  // shows as the foreground in mode 2

// The first two-colour screen the display takes: mode 2, or the caller's
// own mode on an adapter without it (a mode-3 adapter draws in mode 3).
bool switch_to_drawing(travi::Console& con, int graphics_mode) {
  if (travi::set_display_mode(con, COPY_MODE)) return true;
  return graphics_mode != 0 && travi::set_display_mode(con, graphics_mode);
}

// A beam with no moments (or no shears) gives a half-height of 0 and the
// window no height at all; any height then draws the same flat line on the
// axis, with supports of the usual proportion.
float drawable(float half_height) { return half_height > 0 ? half_height : 1.0f; }

void start_diagram(travi::Console& con, const BeamData& beam, const DiagramScale& scale, float half_height) {
  const float h = drawable(half_height);
  travi::set_window(con, -0.02f * scale.total_length, -h, 1.02f * scale.total_length, h);
  draw_beam_axis(con, beam, scale.total_length, h / 25);
  travi::LineStyle emphasis;
  emphasis.colour = EMPHASIS_COLOUR;
  travi::draw_line_to(con, 0, 0, emphasis);
}

// Sagging moments are plotted below the axis, on the side of the stretched
// fibres, so every point goes in with its sign reversed.
void draw_moment_line(travi::Console& con, const BeamData& beam, const BeamResults& results) {
  const int n = span_count_of(beam);
  float xs = 0;
  for (int i = 1; i <= n; ++i) {
    travi::draw_line_to(con, xs, -results.moment_left[i]);
    for (int j = 1; j <= POINTS_PER_SPAN; ++j) {
      const float x = beam.span_length[i] * static_cast<float>(j) / POINTS_PER_SPAN;
      travi::draw_line_to(con, xs + x, -span_forces_at(beam, results, i, x).moment);
    }
    xs += beam.span_length[i];
  }
  travi::draw_line_to(con, xs, 0);
}

void draw_shear_line(travi::Console& con, const BeamData& beam, const BeamResults& results) {
  const int n = span_count_of(beam);
  float xs = 0;
  for (int i = 1; i <= n; ++i) {
    travi::draw_line_to(con, xs, results.shear_left[i]);
    travi::draw_line_to(con, xs + beam.span_length[i], results.shear_right[i]);
    xs += beam.span_length[i];
  }
  travi::draw_line_to(con, xs, 0);
}

void hand_over(travi::Console& con, int graphics_mode, const std::string& diagram_destination, int diagram_channel) {
  // Show the finished diagram while the copy goes out, too.
  travi::present(con);
  const bool copy_asked = diagram_destination != "CON";
  if (copy_asked && graphics_mode == COPY_MODE) {
    hardcopy_screen(con, graphics_mode, HARDCOPY_DENSITY, diagram_channel);
    return;
  }
  if (copy_asked) {
    travi::locate(con, 1, 1);
    travi::write_text(con, "Impossibile inviare il diagramma all'unita` prescelta", true);
  }
  travi::timed_pause(con, DIAGRAM_PAUSE_SECONDS);
}

float raised_to(float value, float floor) { return value < floor ? floor : value; }

}  // namespace

DiagramScale diagram_scale(const BeamData& beam, const BeamResults& results) {
  const int n = span_count_of(beam);
  DiagramScale s;
  for (int i = 1; i <= n; ++i) {
    s.total_length += beam.span_length[i];
    if (beam.span_length[i] > s.longest_span) s.longest_span = beam.span_length[i];
  }
  for (int i = 1; i <= n; ++i) {
    const float free_span_moment = beam.span_length[i] * beam.span_length[i] * beam.span_load[i] / 8;
    for (float m : {results.moment_left[i], results.moment_right[i], free_span_moment})
      if (std::fabs(m) > s.moment_peak) s.moment_peak = std::fabs(m);
    for (float v : {results.shear_left[i], results.shear_right[i]})
      if (std::fabs(v) > s.shear_peak) s.shear_peak = std::fabs(v);
  }
  s.moment_half_height = raised_to(
      s.moment_peak * s.total_length / s.longest_span * HEIGHT_FACTOR / WIDTH_FACTOR, s.moment_peak);
  s.shear_half_height = raised_to(
      2 * s.shear_peak * s.total_length / s.longest_span * HEIGHT_FACTOR / WIDTH_FACTOR, s.shear_peak);
  return s;
}

void draw_beam_axis(travi::Console& con, const BeamData& beam, float total_length, float support_height) {
  travi::clear_screen(con);
  travi::draw_line(con, 0, 0, total_length, 0);
  const int n = span_count_of(beam);
  const float half_base = total_length / 50;
  float xs = 0;
  for (int i = 0; i <= n; ++i) {
    if (i > 0) xs += beam.span_length[i];
    travi::draw_line(con, xs, 0, xs - half_base, -support_height);
    travi::draw_line_to(con, xs + half_base, -support_height);
    travi::draw_line_to(con, xs, 0);
  }
}

void draw_diagrams(travi::Console& con, const BeamData& beam, const BeamResults& results, int graphics_mode,
                   const std::string& diagram_destination, int diagram_channel) {
  if (switch_to_drawing(con, graphics_mode)) {
    const DiagramScale scale = diagram_scale(beam, results);

    start_diagram(con, beam, scale, scale.moment_half_height);
    draw_moment_line(con, beam, results);
    hand_over(con, graphics_mode, diagram_destination, diagram_channel);

    start_diagram(con, beam, scale, scale.shear_half_height);
    draw_shear_line(con, beam, results);
    hand_over(con, graphics_mode, diagram_destination, diagram_channel);
  }
  travi::set_display_mode(con, 0);
}

}  // namespace mirdasco
