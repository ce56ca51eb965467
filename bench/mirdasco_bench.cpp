// Solving and reporting the largest beam MIRDASCO takes: 16 spans.
#include <benchmark/benchmark.h>

#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "mirdasco/beam_data.h"
#include "mirdasco/report.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/solver.h"

namespace {

// The sixteen-span beam of the printer report fixture: spans of 3 to 4 m,
// rectangles and T sections, one span lifted, moments at the two ends and
// in the middle, so that every line of the report has work.
using mirdasco::sixteen_spans;

void write_report(travi::Console& con, const mirdasco::BeamData& beam, const mirdasco::BeamResults& results) {
  mirdasco::write_report_data(con, beam, results, "RISULT.TXT");
  mirdasco::write_report_results(con, beam, results);
}

// The size of one report, written once to a file, so that the figures can
// be read as bytes per second too.
double report_bytes(const mirdasco::BeamData& beam, const mirdasco::BeamResults& results) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, mirdasco::REPORT_CHANNEL, "RISULT.TXT", travi::Direction::output);
  write_report(con, beam, results);
  travi::close_channel(con, mirdasco::REPORT_CHANNEL);
  return static_cast<double>(platform.disk.content("RISULT.TXT").size());
}

void BM_SolveSixteenSpans(benchmark::State& state) {
  const mirdasco::BeamData beam = sixteen_spans();
  mirdasco::BeamResults results;
  for (auto _ : state) {
    mirdasco::solve_beam(beam, results);
    benchmark::DoNotOptimize(results);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SolveSixteenSpans);

// Both halves through a disk-file channel on the null device, so that the
// figure is the formatting and channel work, not the disk.
void BM_ReportSixteenSpans(benchmark::State& state) {
  const mirdasco::BeamData beam = sixteen_spans();
  mirdasco::BeamResults results;
  mirdasco::solve_beam(beam, results);
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, mirdasco::REPORT_CHANNEL, "/dev/null", travi::Direction::output);
  for (auto _ : state) write_report(con, beam, results);
  travi::close_channel(con, mirdasco::REPORT_CHANNEL);
  state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * report_bytes(beam, results)));
}
BENCHMARK(BM_ReportSixteenSpans);

// One calculation as the cycle runs it: the check of the data, the solution
// and the whole report.
void BM_SolveAndReportSixteenSpans(benchmark::State& state) {
  const mirdasco::BeamData beam = sixteen_spans();
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, mirdasco::REPORT_CHANNEL, "/dev/null", travi::Direction::output);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mirdasco::beam_data_problem(beam));
    mirdasco::BeamResults results;
    mirdasco::solve_beam(beam, results);
    write_report(con, beam, results);
  }
  travi::close_channel(con, mirdasco::REPORT_CHANNEL);
}
BENCHMARK(BM_SolveAndReportSixteenSpans);

}  // namespace
