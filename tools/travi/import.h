// The data files of LORVANTE and MIRDASCO as engine models, read by the
// programs' own readers and converted to consistent units by the programs'
// own rules: lengths in m, forces in t or kN, moduli in t/m2 or kN/m2.
#pragma once

#include <string>

#include "engine/model.h"
#include "lorvante/soil_beam_data.h"
#include "mirdasco/beam_data.h"

namespace travi {

// A free foundation beam on Winkler soil: one span per segment (the
// cantilevers and the spans between columns; a segment of length 0 joins
// its two nodes), free nodes, the uniform load on every span, each
// column's force and couple on its node. `data` holds the internal
// modulus and subgrade constant as the program's reader derives them.
engine::Model model_of(const lorvante::SoilBeamData& data, const std::string& title);

// A continuous beam on pins: each span's EI from the program's modulus
// conversion and section inertia, its uniform load, the support moments
// as couples on the nodes. Throws std::invalid_argument with the program's
// message for a beam the program refuses.
engine::Model model_of(const mirdasco::BeamData& beam);

// The files themselves, in `unit_system` (1 technical, 2 international).
// A file fault is a travi::RunError naming the file.
engine::Model import_lorvante(const std::string& path, int unit_system);
engine::Model import_mirdasco(const std::string& path, int unit_system);

}  // namespace travi
