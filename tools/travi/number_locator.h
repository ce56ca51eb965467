// What is wrong with a number the parser cannot take: one beyond the range
// of a double (so not finite), or a whole number of more digits than 64
// bits hold. The parser only says that there is one; syntax_locator.h
// finds it and names it by its JSON pointer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travi {

// The fault of the number that `token` begins with, or nothing for a
// number the parser reads (or one it cannot read for its form, not its size).
std::optional<std::string> unreadable_number_fault(std::string_view token);

}  // namespace travi
