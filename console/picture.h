// Report pictures: "#", ".", "+", "^^^^", trailing "-" and backslash fields
// lay numbers and texts into fixed columns.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace travi {

using PictureItem = std::variant<float, std::string>;

// The line text without its line end. Throws std::logic_error for a
// picture without fields or a numeric field over 24 places.
std::string format_with_picture(const std::string& picture, const std::vector<PictureItem>& items);

}  // namespace travi
