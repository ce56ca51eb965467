// Test support for the batch solvers: a scratch folder, the beams of the
// report fixtures stored as data files by the programs' own writers, and
// runs of a tool with its standard output and error kept.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/batch.h"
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

// A fresh working directory for the test's life.
class Scratch {
 public:
  Scratch() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/batch-XXXXXX";
    path_ = ::mkdtemp(pattern);
    std::filesystem::current_path(path_);
  }
  ~Scratch() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline void store(const std::string& name, const lorvante::SoilBeamData& beam) {
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
  open_channel(con, 1, name, Direction::output);
  lorvante::write_beam_data(con, 1, beam);
  close_channel(con, 1);
}

inline void store(const std::string& name, const mirdasco::BeamData& beam) {
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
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

inline ToolRun run_tool(const BatchTool& tool, const std::vector<std::string>& arguments,
                        const Settings& settings = {}) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = run_batch(tool, settings, arguments, out, err);
  return {status, drained(out), drained(err)};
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
