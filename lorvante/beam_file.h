// The LORVANTE beam data file (3n + 3 comma-separated lines for n columns)
// and the solution path's prompt for the data file and report destination.
#pragma once

#include <functional>
#include <string>

#include "lorvante/soil_beam_data.h"

namespace travi {
struct Console;
}

namespace lorvante {

// Writes `beam` on the open output channel; the caller opens and closes it.
void write_beam_data(travi::Console& con, int channel, const SoilBeamData& beam);

// Reads a beam from the open input channel in the units of `unit_system`
// and derives modulus_internal and subgrade_internal. Throws
// travi::RunError when the column count is not a whole number from 1 to
// MAX_COLUMNS, when the file ends early or an item is not a number.
SoilBeamData read_beam_data(travi::Console& con, int channel, int unit_system);

// `text` cut or padded with blanks to the whole part of `width`.
std::string fit_to_width(const std::string& text, float width);

// The check of a name as it is given (trailing blanks removed): the message
// that refuses it, or "" to take it.
using NameCheck = std::function<std::string(const std::string& name)>;

// Asks for the data file (offering data_file_name, which becomes the name
// typed, trailing blanks removed) and returns the report destination. A
// name its check refuses is asked again, the message on the bottom row.
std::string ask_file_names(travi::Console& con, std::string& data_file_name, const NameCheck& data_check = {},
                           const NameCheck& destination_check = {});

}  // namespace lorvante
