// The results of a model as one compact JSON object, spans and nodes
// numbered from 1 as in the model document.
#pragma once

#include <string>

#include "engine/model.h"
#include "engine/results.h"

namespace travi {

// Appends the results of `model` to `out`, without a line end. Throws
// std::domain_error for a result that is not a finite number.
void append_results_json(std::string& out, const engine::Model& model, const engine::Results& results);

}  // namespace travi
