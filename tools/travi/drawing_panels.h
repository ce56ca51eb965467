// A whole drawing: the title, the beam panel, and under it one diagram
// panel per quantity on the same abscissa. What a panel holds comes from
// the results (drawing_curves.cpp) or from an envelope.
#pragma once

#include <string>
#include <vector>

#include "engine/model.h"
#include "tools/travi/drawing_output.h"
#include "tools/travi/drawing_plot.h"

namespace travi::drawing {

struct Label {
  Sample at;
  std::string text;
  double shift = 0;  // see draw_value_label
  Tag tag;
};

struct Panel {
  std::string key;     // "M", "V", "w": names its parts in the SVG
  std::string title;   // "Bending moment M"
  std::string legend;  // how it is drawn
  bool positive_down = false;
  std::vector<Sample> curve;     // a single curve, or
  std::vector<Sample> max, min;  // the two curves of an envelope
  std::vector<std::vector<Sample>> faint;  // drawn thin and light behind them
  std::vector<Label> labels;
};

// The drawing `width` points wide; its height follows from the model.
Picture beam_picture(const engine::Model& model, const std::vector<Panel>& panels, double width);

}  // namespace travi::drawing
