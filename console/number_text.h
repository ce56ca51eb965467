// Number texts shared by both programs.
#pragma once

#include <string>

namespace travi {

// The unformatted text of a number: 7 significant digits, plain or
// exponent form; with the sign position a non-negative number gets a blank.
std::string free_number_text(float value, bool sign_position);

// The free number text (without the sign position) in at most `width`
// characters: as it is when it fits, else rounded to fewer significant
// digits in the plain or the exponent form, whichever fits with more of
// them. Never cut: empty when no form fits.
std::string number_text_within(float value, int width);

// The leading-number rule: blanks skipped, then a sign, digits with at most
// one point and an optional exponent (E or D) as far as they go; no number
// at the start gives 0.
float leading_number(const std::string& text);

}  // namespace travi
