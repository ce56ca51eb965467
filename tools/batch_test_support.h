// Test support for the batch solvers: a scratch folder, the beams of the
// report fixtures stored as data files by the programs' own writers, and
// runs of a tool with its standard output and error kept.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_test_beams.h"
#include "mirdasco/beam_data.h"
#include "mirdasco/beam_file.h"
#include "tools/batch_run.h"
#include "tools/lorvante_batch.h"
#include "tools/mirdasco_batch.h"

namespace travi::batch_testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixture(const std::string& folder, const std::string& name) {
  return read_bytes(std::filesystem::path(TRAVI_SOURCE_DIR) / folder / "testdata" / name);
}

// A fresh working directory for the test's life.
class Scratch {
 public:
  Scratch() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/batch-XXXXXX";
    path_ = ::mkdtemp(pattern);
    std::filesystem::current_path(path_);
  }
  ~Scratch() {
    ::unsetenv("TRAVI_PRINTER");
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
  HeadlessPlatform platform;
  Console con(platform);
  open_channel(con, 1, name, Direction::output);
  lorvante::write_beam_data(con, 1, beam);
  close_channel(con, 1);
}

inline void store(const std::string& name, const mirdasco::BeamData& beam) {
  HeadlessPlatform platform;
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

inline ToolRun run_tool(const BatchTool& tool, const std::vector<std::string>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = run_batch(tool, arguments, out, err);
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

// The beams of the MIRDASCO report fixtures (mirdasco/report_test.cpp).
inline std::string padded_heading(const std::string& text) {
  std::string heading = text;
  heading.resize(60, ' ');
  return heading;
}

inline mirdasco::BeamData two_spans(int unit_system) {
  mirdasco::BeamData beam;
  beam.unit_system = unit_system;
  beam.span_count = 2;
  beam.elastic_modulus = 300000;
  beam.heading = padded_heading("TRAVE DI PROVA SU TRE APPOGGI");
  for (int i = 1; i <= 2; ++i) {
    beam.span_length[i] = 5;
    beam.web_width[i] = 30;
    beam.total_height[i] = 50;
    beam.span_load[i] = 2;
  }
  return beam;
}

inline mirdasco::BeamData one_span() {
  mirdasco::BeamData beam;
  beam.unit_system = 2;
  beam.span_count = 1;
  beam.elastic_modulus = 30000;
  beam.heading = padded_heading("Trave a T, una campata, momenti agli estremi");
  beam.span_length[1] = 6.4f;
  beam.web_width[1] = 30;
  beam.total_height[1] = 60;
  beam.flange_overhang[1] = 25;
  beam.flange_thickness[1] = 12;
  beam.span_load[1] = 18.5f;
  beam.support_moment[1] = -12;
  beam.support_moment[2] = 20;
  return beam;
}

inline mirdasco::BeamData sixteen_spans() {
  mirdasco::BeamData beam;
  beam.unit_system = 1;
  beam.span_count = 16;
  beam.elastic_modulus = 250000;
  beam.heading = padded_heading("SOLAIO SU SEDICI CAMPATE");
  for (int i = 1; i <= 16; ++i) {
    beam.span_length[i] = 3.0f + 0.25f * static_cast<float>(i % 5);
    beam.web_width[i] = 20.0f + 10.0f * static_cast<float>(i % 2);
    beam.total_height[i] = 40.0f + 5.0f * static_cast<float>(i % 3);
    beam.flange_overhang[i] = i % 4 == 0 ? 30.0f : 0.0f;
    beam.flange_thickness[i] = i % 4 == 0 ? 6.0f : 0.0f;
    beam.span_load[i] = i == 7 ? -1.5f : 2.0f + 0.5f * static_cast<float>(i % 3);
  }
  beam.support_moment[1] = 1.5f;
  beam.support_moment[9] = -4;
  beam.support_moment[17] = 2.25f;
  return beam;
}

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
