// Small text helpers of the console and both programs.
#pragma once

#include <string>

namespace travi {

// a to z turned into capitals, as answers and device names are compared;
// letters of the code page's upper half are left as typed.
std::string upper_case(std::string text);
int upper_case(int key);

// The text without the blanks that fill a field or an item at its end.
std::string without_trailing_blanks(const std::string& text);

}  // namespace travi
