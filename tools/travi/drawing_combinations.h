// The envelope drawings of a model's combinations, made once for the files
// of `travi solve --draw` and for the calculation sheet.
#pragma once

#include <string>
#include <vector>

#include "engine/model.h"
#include "tools/travi/drawing.h"
#include "tools/travi/drawing_output.h"

namespace travi::drawing {

// A combination's envelopes and the beam drawn above them, with every
// load that acts in the combination.
struct CombinationDrawing {
  engine::Model beam;
  Envelope envelope;
};

// One for each combination, in the model's order, from the model solved
// with enough points for smooth curves; with `arrangements`, the single
// arrangements that give the extremes too.
std::vector<CombinationDrawing> combination_drawings(const engine::Model& model, bool arrangements);

// The drawings of them all, in the formats asked: PREFIX-1, PREFIX-2, ...
// in the combinations' order.
void draw_combinations(const engine::Model& model, const std::string& prefix, Formats formats, bool arrangements);

// The picture draw_envelope writes, `width` points wide (for pages that
// embed it). Throws as draw_envelope.
Picture envelope_picture(const engine::Model& model, const Envelope& envelope, double width);

}  // namespace travi::drawing
