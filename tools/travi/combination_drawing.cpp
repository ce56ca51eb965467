/*
 * Has all the combinations' envelopes computed before drawing the first, then draws them in turn.
 */
#include "tools/travi/combination_drawing.h"

#include "tools/travi/drawing_combinations.h"

namespace travi {

void draw_combinations(const engine::Model& model, const std::string& prefix, drawing::Formats formats,
                       bool arrangements) {
  const std::vector<drawing::CombinationDrawing> drawings = drawing::combination_drawings(model, arrangements);
  // File numbers start at 1: drawings[0] goes to prefix-1.
  for (std::size_t c = 0; c < drawings.size(); ++c)
    drawing::draw_envelope(drawings[c].beam, drawings[c].envelope, prefix + "-" + std::to_string(c + 1), formats);
}

}  // namespace travi
