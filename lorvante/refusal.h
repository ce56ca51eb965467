// How the data-entry pages refuse what was typed.
#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace lorvante {

// The error chime and `message` across the bottom row for a moment; then
// the row shows again what it showed before (the key legend).
void show_refusal(travi::Console& con, const std::string& message);

}  // namespace lorvante
