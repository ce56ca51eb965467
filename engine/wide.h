#pragma once
// The wide floating type the solution falls back on for a beam that its
// own stiffness holds only weakly against moving as a rigid body (a short
// stiff span on a soft foundation, a stiff span beside a soft spring): the
// stiffness that holds it is then many orders below the bending terms it
// is summed with, and double keeps too few of its digits. __float128 (113
// bits, GCC's software arithmetic, no library) keeps them; only such rare
// beams pay its cost.

#include <cmath>

namespace engine {

using Wide = __float128;

inline double magnitude(double x) { return std::fabs(x); }
inline Wide magnitude(Wide x) { return x < 0 ? -x : x; }

}  // namespace engine
