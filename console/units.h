// The unit systems of both programs and the conversions their solvers make
// from the units the user types to the ones they compute in.
#pragma once

namespace travi {

// A modulus in kg/cm2 to t/m2 in the technical system (unit_system 1),
// or in N/mm2 to kN/m2 in the international one (every other value).
inline float internal_modulus(float modulus, int unit_system) {
  return modulus * (unit_system == 1 ? 10.0f : 1000.0f);
}

// A subgrade constant in kg/cm3 to t/m3, or in N/cm3 to kN/m3.
inline float internal_subgrade(float constant) { return constant * 1000.0f; }

// A section dimension in cm to m.
inline float metres_from_centimetres(float centimetres) { return centimetres / 100; }

}  // namespace travi
