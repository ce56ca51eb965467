#include "tools/travi/stream.h"

#include <exception>

#include "engine/engine.h"
#include "tools/travi/json_out.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/results_json.h"

namespace travi {
namespace {

// A stream's error names its line already: a text that is not JSON is
// placed within it.
std::string_view message_of(const std::exception& failure) {
  if (const auto* syntax = dynamic_cast<const JsonSyntaxError*>(&failure)) return syntax->within_line();
  return failure.what();
}

void write_error(LineWriter& out, long line, std::string_view message) {
  JsonOut(out.block(), out.end()).begin_object().field_integer("line", line).field_text("error", message).end_object();
}

}  // namespace

StreamCounts solve_stream(LineReader& in, LineWriter& out) {
  ModelReader reader;
  engine::Model model;  // its lists are reused from line to line
  JsonLineMemo memo;
  StreamCounts counts;
  std::string_view line;
  while (in.next(line)) {
    ++counts.lines;
    const std::size_t mark = out.size();
    try {
      if (line.find_first_not_of(" \t") == std::string_view::npos)
        throw std::invalid_argument("an empty line, where a model was expected");
      reader.read_padded(line, model);
      write_solved_line(out.block(), out.end(), memo, model);
    } catch (const std::exception& failure) {
      out.truncate(mark);
      write_error(out, counts.lines, message_of(failure));
      ++counts.failed;
    }
    out.end_line();
  }
  out.flush();
  return counts;
}

}  // namespace travi
