// Numbers as the drawings and the calculation sheet write them: in the
// model's own units, to a number of significant digits, without trailing
// zeros, in the C locale whatever the user's.
#pragma once

#include <string>

namespace travi::drawing {

// 62.5, -0.0125, 1.2e-13; "0" for zero and for a rounded "-0".
std::string number_text(double value, int significant);

// A round step near `span` / `count`: 1, 2 or 5 times a power of ten.
double nice_step(double span, int count);

}  // namespace travi::drawing
