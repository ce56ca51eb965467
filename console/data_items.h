// The items of a data file as read_items takes them: separated by commas
// or line ends (CR LF or LF), blanks around them skipped, a text in double
// quotes taken without the quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace travi {

// The next item of `text` from `at`, which moves past its separator;
// nothing when only blanks and line ends are left. `start`, when given,
// receives where the item begins.
std::optional<std::string> next_data_item(const std::string& text, std::size_t& at, std::size_t* start = nullptr);

// Whether the whole item is a number text: a sign, digits with at most one
// point, and an exponent (E or D, a sign, digits).
bool is_number_text(const std::string& item);

// The value of an item that is a whole number text; nothing for any other
// text, nor for one beyond the float range.
std::optional<float> data_number(const std::string& item);

}  // namespace travi
