// Number texts of the data-entry fields.
#pragma once

#include <string>

namespace lorvante {

// The free number text of x (no sign position) in exactly the whole part
// of `width` characters: right-aligned when shorter; when longer, its
// decimals cut if the point still fits, else asterisks.
std::string number_field_text(float x, float width);

}  // namespace lorvante
