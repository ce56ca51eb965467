// The items of a data file as read_items takes them: separated by commas
// or line ends (CR LF or LF), blanks around them skipped, a text in double
// quotes taken without the quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace travi {

// The next item of `text` from `at`, which moves past its separator;
// nothing when only blanks and line ends are left.
std::optional<std::string> next_data_item(const std::string& text, std::size_t& at);

// The value of an item that is a whole number text (sign, digits, point,
// exponent E or D); nothing for any other text.
std::optional<float> data_number(const std::string& item);

}  // namespace travi
