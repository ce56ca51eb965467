// Where a text that the checked reader's parser refused is at fault. The
// parser says only what kind of fault there is, in its own long words; a
// user needs the place: the line and column where the text stops being
// JSON, or the JSON pointer of a number too large to read. The place is
// found by the parser's On-Demand walk over every value, which stops at
// the first fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace travi {

struct SyntaxFault {
  long line = 1;    // counted from 1
  long column = 1;  // in characters of UTF-8, counted from 1
  std::string fault;
};

struct NumberFault {
  std::string pointer;  // as "/spans/0/EI"
  std::string fault;    // names the number and what is wrong with it
};

using TextFault = std::variant<SyntaxFault, NumberFault>;

// The first fault of `json`; numbers are looked at for their size only
// when the parser refused a number. Nothing where the walk cannot place
// the fault (a byte that is not UTF-8, a control character in a string, a
// document nested deeper than the parser goes: find_byte_fault places
// those).
std::optional<TextFault> find_text_fault(std::string_view json, bool numbers_too_large);

// The faults the walk cannot place, which the parser finds in the bytes
// before it reads any value.
enum class ByteFault { not_utf8, control_character, too_deep };

// The first such fault of `json`, found by reading its bytes: the first
// byte that does not begin or continue a UTF-8 character, the first
// control character inside a string, or the bracket that opens one level
// deeper than the parser goes. Nothing where there is none of that kind.
std::optional<SyntaxFault> find_byte_fault(std::string_view json, ByteFault kind);

}  // namespace travi
