// The check both programs make on a number typed into a field before they
// take it by the leading-number rule, which would otherwise store 2 for
// "2,5" and an infinity for "1e39" without a word.
#pragma once

#include <string>

namespace travi {

inline constexpr const char* DECIMAL_COMMA_REFUSAL = "Usare il punto decimale";
inline constexpr const char* TOO_LARGE_REFUSAL = "Numero troppo grande";

// The message that refuses `text`, or "" when its leading number can be
// stored: a comma beside a digit, or a number beyond the float range.
std::string typed_number_refusal(const std::string& text);

}  // namespace travi
