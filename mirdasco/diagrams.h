// The bending-moment and shear diagrams of a solved beam on the 640 x 200
// two-colour screen, each shown for a pause or sent to the diagram channel
// as a printer hard copy.
#pragma once

#include <string>

#include "mirdasco/beam_data.h"

namespace travi {
struct Console;
}

namespace mirdasco {

// How long a diagram stays on the screen when no hard copy follows it.
inline constexpr double DIAGRAM_PAUSE_SECONDS = 3.0;

// The screen's width and height are in this ratio; the half-heights use it
// so that the peak moment is drawn about half as tall as the longest span.
inline constexpr float WIDTH_FACTOR = 0.212f;
inline constexpr float HEIGHT_FACTOR = 0.16f;

struct DiagramScale {
  float total_length = 0;
  float longest_span = 0;
  float moment_peak = 0;
  float shear_peak = 0;
  float moment_half_height = 0;  // the window reaches this far above and below the axis
  float shear_half_height = 0;
};

DiagramScale diagram_scale(const BeamData& beam, const BeamResults& results);

// Clears the drawing, then the axis from 0 to `total_length` with a
// triangle of height `support_height` hanging under every support.
void draw_beam_axis(travi::Console& con, const BeamData& beam, float total_length, float support_height);

// Draws the moment diagram, then the shear diagram, each followed by its
// hand-over: the hard copy on `diagram_channel` when `diagram_destination`
// is not "CON" and `graphics_mode` is 2; otherwise the pause, after the
// refusal message when a copy was asked for. Returns in text mode 0.
void draw_diagrams(travi::Console& con, const BeamData& beam, const BeamResults& results, int graphics_mode,
                   const std::string& diagram_destination, int diagram_channel);

}  // namespace mirdasco
