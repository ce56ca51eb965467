// Answers are compared after turning a to z into capitals; letters of the
// code page's upper half are left as typed.
#pragma once

#include <string>

namespace mirdasco {

inline std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace mirdasco
