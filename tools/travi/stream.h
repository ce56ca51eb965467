// `travi solve --jsonl`: one model document a line in, one result a line
// out, in the same order.
#pragma once

#include "tools/travi/line_io.h"

namespace travi {

struct StreamCounts {
  long lines = 0;
  long failed = 0;
};

// A line that is not a sound model gets {"line": N, "error": "..."} in its
// place (N counted from 1) and the stream goes on. Throws
// std::runtime_error when reading or writing fails.
StreamCounts solve_stream(LineReader& in, LineWriter& out);

}  // namespace travi
