// How the programs say, in their own language, why a name they asked for
// cannot be opened.
#pragma once

#include <string>

#include "console/channels.h"
#include "console/run_error.h"

namespace travi {

// "Impossibile aprire NAME: WHY" (code page 437), or "Manca il nome del
// file" for an empty name.
std::string open_fault_message(const OpenError& fault);

// Opens channel `number` as open_channel does; "" once it is open, else the
// message that says why it would not.
std::string open_or_say_why(Console& con, int number, const std::string& name, Direction direction);

}  // namespace travi
