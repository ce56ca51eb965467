// Where a JSON document holds a number the parser cannot take: one beyond
// the range of a double (so not finite), or a whole number of more digits
// than 64 bits hold. The parser only says that there is one; a user needs
// the JSON pointer of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travi {

struct UnreadableNumber {
  std::string pointer;  // as "/spans/0/EI"
  std::string fault;    // names the number and what is wrong with it
};

// The first such number of `json`, a document that is otherwise well formed.
std::optional<UnreadableNumber> find_unreadable_number(std::string_view json);

}  // namespace travi
