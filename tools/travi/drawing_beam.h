// The beam panel: the spans to scale, their supports, the foundation
// hatched under the spans that have one, the loads, and a dimension line
// with a scale bar.
#pragma once

#include <vector>

#include "engine/model.h"
#include "tools/travi/drawing_canvas.h"
#include "tools/travi/drawing_plot.h"

namespace travi::drawing {

// Abscissae of the nodes from the left end of the beam, one more than spans.
std::vector<double> node_abscissae(const engine::Model& model);

// How tall the panel is for this model: more rows of distributed loads
// need more room above the beam.
double beam_panel_height(const engine::Model& model);

// The beam across `box`, abscissa 0 at box.left, the beam's length at box.right.
void draw_beam_panel(Canvas& canvas, const engine::Model& model, const Box& box);

// Parts of the panel, drawn at the beam's axis y in page units.
void draw_support(Canvas& canvas, const engine::Support& support, int node, int nodes, Point at);
void draw_loads(Canvas& canvas, const engine::Model& model, const Plot& along, double beam_y);

// Rows of distributed loads: which row each load of the model takes (-1
// for the others) so that loads that overlap along the beam do not meet.
std::vector<int> load_rows(const engine::Model& model, int* rows);

// Small pieces shared by the symbols.
void arrow_head(Canvas& canvas, Point tip, Point direction, double size, const Colour& colour);
void hatched_ground(Canvas& canvas, Point left, double width);

}  // namespace travi::drawing
