// Text kept within a width: a title cut short with an ellipsis, or
// wrapped onto lines at its spaces. Titles come from the model and may be
// any length; drawn whole they would run off the page.
#pragma once

#include <string>
#include <vector>

#include "tools/travi/drawing_canvas.h"

namespace travi::drawing {

// `text` when it fits in `room`, else as many of its first characters as
// fit with "…" after them.
std::string fitted(Canvas& canvas, const std::string& text, const Font& font, double room);

// `text` in lines that each fit in `room`, broken at spaces; a word wider
// than `room` alone is cut as fitted() cuts it. At least one line.
std::vector<std::string> wrapped(Canvas& canvas, const std::string& text, const Font& font, double room);

}  // namespace travi::drawing
