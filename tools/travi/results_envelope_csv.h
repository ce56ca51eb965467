// The envelopes of a model's combinations as one CSV table, LF line ends.
#pragma once

#include <string>

#include "engine/envelope.h"

namespace travi {

// Header "combination,span,x,M_max,M_min,V_max,V_min,w_max,w_min,theta_max,theta_min",
// then one line per point of every span of every combination; spans are
// numbered from 1, x runs from the left end of the beam, and a name is
// quoted where CSV needs it.
std::string envelopes_csv(const engine::Model& model, const engine::Envelopes& envelopes);

}  // namespace travi
