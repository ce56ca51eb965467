// The sheet's tables of a model's combinations: for each, the envelope of
// the reactions and each span's extremes with the pattern that gives them.
#pragma once

#include <vector>

#include "engine/envelope.h"
#include "engine/model.h"
#include "tools/travi/sheet_content.h"

namespace travi::sheet {

std::vector<Table> envelope_tables(const engine::Model& model, const engine::Envelopes& envelopes);

}  // namespace travi::sheet
