// An engine::Model written as the model document, compact (one line) or
// laid out for a reader, the form `travi solve` reads back to the same model.
#pragma once

#include <string>

#include "engine/model.h"
#include "tools/travi/json_out.h"

namespace travi {

// Throws std::invalid_argument for a support the document has no word
// for: a fixed freedom with a spring on the other one.
void append_model_json(std::string& out, const engine::Model& model, JsonLayout layout = JsonLayout::compact);

}  // namespace travi
