// The envelopes of a model's combinations as the "combinations" member of
// its results: bounds with the patterns that give them.
#pragma once

#include "engine/envelope.h"
#include "tools/travi/json_out.h"

namespace travi {

void write_combinations(JsonOut& json, const engine::Model& model, const engine::Envelopes& envelopes);

}  // namespace travi
