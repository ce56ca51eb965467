// Where a text that is not JSON stops being JSON. The checked reader's
// parser only says that the text is not JSON, in its own long words; a
// user needs the line and column. The place is found by the parser's
// On-Demand walk over every value, which stops at the first fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travi {

struct SyntaxFault {
  long line = 1;    // counted from 1
  long column = 1;  // in characters of UTF-8, counted from 1
  std::string fault;
};

// The first fault of `json`, a text that the parser refused; nothing
// where the walk cannot place it (a byte that is not UTF-8, a control
// character in a string, a document nested deeper than the parser goes).
std::optional<SyntaxFault> find_syntax_fault(std::string_view json);

}  // namespace travi
