// The points of every span as one CSV table, LF line ends.
#pragma once

#include <string>

#include "engine/model.h"
#include "engine/results.h"

namespace travi {

// Header "span,x,M,V,w,theta,soil", then one line per point; spans are
// numbered from 1, x runs from the left end of the beam, and soil is empty
// on a span without foundation.
std::string results_csv(const engine::Model& model, const engine::Results& results);

}  // namespace travi
