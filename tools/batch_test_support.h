// Test support for the batch solvers: a platform on files in memory, the
// beams of the report fixtures stored as data files by the programs' own
// writers, and runs of a tool with its standard output and error kept.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "console/platform/settings.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_test_beams.h"
#include "mirdasco/beam_data.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/report_test_beams.h"
#include "tests/test_support.h"
#include "tools/batch_run.h"
#include "tools/lorvante_batch.h"
#include "tools/mirdasco_batch.h"

namespace travi::batch_testing {

using travi::test::fixture;
using travi::test::read_file;

// The platform a test runs the tools on: their files and printer in
// memory (disk, disk.printed), and "CON" the standard output, whose bytes
// run_tool returns.
class Scratch : public HeadlessPlatform {
 public:
  std::optional<OutputId> standard_output() override {
    if (!standard_output_) standard_output_ = disk.open_stream();
    return standard_output_;
  }

 private:
  std::optional<OutputId> standard_output_;
};

inline void store(Scratch& scratch, const std::string& name, const lorvante::SoilBeamData& beam) {
  Console con(scratch);
  open_channel(con, 1, name, Direction::output);
  lorvante::write_beam_data(con, 1, beam);
  close_channel(con, 1);
}

inline void store(Scratch& scratch, const std::string& name, const mirdasco::BeamData& beam) {
  Console con(scratch);
  mirdasco::write_beam_file(con, name, beam);
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string drained(std::FILE* file) {
  std::rewind(file);
  std::string bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

// A run of `tool` on the scratch platform, as run_batch runs it on the
// batch platform.
inline ToolRun run_tool(Scratch& scratch, const BatchTool& tool, const std::vector<std::string>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const auto command_line = batch_command_line(tool, arguments, out, err);
  const int* ended = std::get_if<int>(&command_line);
  const int status = ended ? *ended : solve_on(tool, std::get<BatchOptions>(command_line), scratch, Settings{}, err);
  std::string standard_output = drained(out) + scratch.disk.streamed;
  scratch.disk.streamed.clear();
  return {status, standard_output, drained(err)};
}

inline const BatchTool& lorvante_tool() {
  static const BatchTool tool{"lorvante_solve", "", "", lorvante::solve_batch};
  return tool;
}

inline const BatchTool& mirdasco_tool() {
  static const BatchTool tool{"mirdasco_solve", "", "", mirdasco::solve_batch};
  return tool;
}

using mirdasco::one_span;
using mirdasco::padded_heading;
using mirdasco::sixteen_spans;
using mirdasco::two_spans;

// Every beam of a report fixture, with the unit system and destination it
// was written for.
struct LorvanteFixture {
  const char* fixture;
  lorvante::SoilBeamData beam;
  int unit_system;
};

inline std::vector<LorvanteFixture> lorvante_fixtures() {
  return {{"report_example_technical.txt", lorvante::example_beam(1), 1},
          {"report_example_international.txt", lorvante::example_beam(2), 2},
          {"report_single_column.txt", lorvante::single_column_beam(1), 1},
          {"report_fifteen_columns.txt", lorvante::fifteen_column_beam(2), 2}};
}

struct MirdascoFixture {
  const char* fixture;
  mirdasco::BeamData beam;
  const char* destination;
};

inline std::vector<MirdascoFixture> mirdasco_fixtures() {
  return {{"report_two_spans_technical.txt", two_spans(1), "RISULT.TXT"},
          {"report_two_spans_international.txt", two_spans(2), "RISULT.TXT"},
          {"report_one_span.txt", one_span(), "RISULT.TXT"},
          {"report_sixteen_spans_printer.txt", sixteen_spans(), "PRN"}};
}

}  // namespace travi::batch_testing
