/*
 * Gathers the pictures of a sheet at one width, in the order they are to appear.
 */
#include "tools/travi/sheet_drawings.h"

#include "tools/travi/drawing_combinations.h"
#include "tools/travi/drawing_curves.h"
#include "tools/travi/drawing_smooth.h"

namespace travi::sheet {

std::vector<drawing::Picture> sheet_pictures(const engine::Model& model, const engine::Results& results,
                                             double width) {
  std::vector<drawing::Picture> pictures;
  // Combinations are tested here, not cases as for the tables: a model with cases but neither
  // combinations nor top-level loads still gets this picture.
  if (!model.loads.empty() || model.combinations.empty())
    pictures.push_back(
        drawing::beam_picture(model, drawing::result_panels(model, drawing::smooth_results(model, results)), width));
  for (const drawing::CombinationDrawing& d : drawing::combination_drawings(model, false))
    pictures.push_back(drawing::envelope_picture(d.beam, d.envelope, width));
  return pictures;
}

}  // namespace travi::sheet
