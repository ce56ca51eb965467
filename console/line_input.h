// ask_line: a prompt, "? ", and an edited line with echo up to Enter.
#pragma once

#include <string>

namespace travi {

struct Console;

// Number entry: refused and asked again until it is one number (empty = 0).
float ask_line_number(Console& con, const std::string& prompt);
// Text entry: blanks around dropped, quotes taken off, one item only.
std::string ask_line_text(Console& con, const std::string& prompt);

}  // namespace travi
