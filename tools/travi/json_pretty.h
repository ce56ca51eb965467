// Compact JSON laid out for a reader: a container that holds containers
// opens one line per member, indented by two blanks; a container of plain
// values stays on one line, members separated by ", ". So a span, a load
// or a point reads as one line, as in the model document's examples.
// JsonOut writes this layout itself as it goes; this second pass over its
// compact text is the plain statement of the rule the tests hold it to.
#pragma once

#include <string>
#include <string_view>

namespace travi {

// `compact` is JSON without blanks between tokens, as JsonOut writes it.
// The result ends with a line end.
std::string pretty_json(std::string_view compact);

}  // namespace travi
