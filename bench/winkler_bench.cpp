// Solving and reporting the largest beam LORVANTE takes: 15 columns.
#include <benchmark/benchmark.h>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "lorvante/report.h"
#include "lorvante/winkler_solver.h"
#include "lorvante/winkler_test_beams.h"

namespace {

// Times the solver alone. The beam is built before the loop, so its cost stays out of the figure,
// and one solution object is overwritten by every iteration.
void BM_SolveFifteenColumns(benchmark::State& state) {
  const lorvante::SoilBeamData data = lorvante::fifteen_column_beam();
  lorvante::SoilBeamSolution solution;
  for (auto _ : state) {
    // Using the returned value keeps the optimizer from dropping the call; the clobber after it
    // makes the writes into the solution count as observed too.
    benchmark::DoNotOptimize(lorvante::solve_soil_beam(data, solution));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SolveFifteenColumns);

// Both sections through a disk-file channel (the null device, so that the
// figure is the formatting and channel work, not the disk).
void BM_ReportFifteenColumns(benchmark::State& state) {
  const lorvante::SoilBeamData data = lorvante::fifteen_column_beam();
  lorvante::SoilBeamSolution solution;
  // Solved once, outside the timed loop, because both report sections only read the result.
  lorvante::solve_soil_beam(data, solution);
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::open_channel(con, lorvante::REPORT_CHANNEL, "/dev/null", travi::Direction::output);
  for (auto _ : state) {
    lorvante::write_report_heading(con, data, solution, 1);
    lorvante::write_results_table(con, data, solution, 1);
  }
  travi::close_channel(con, lorvante::REPORT_CHANNEL);
}
BENCHMARK(BM_ReportFifteenColumns);

// The whole path from data to report. The solution is constructed inside the loop, so each
// iteration starts from a new object and pays for it.
void BM_SolveAndReportFifteenColumns(benchmark::State& state) {
  const lorvante::SoilBeamData data = lorvante::fifteen_column_beam();
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  // Opened once for all iterations: opening a number that is already open throws.
  travi::open_channel(con, lorvante::REPORT_CHANNEL, "/dev/null", travi::Direction::output);
  for (auto _ : state) {
    lorvante::SoilBeamSolution solution;
    lorvante::solve_soil_beam(data, solution);
    lorvante::write_report_heading(con, data, solution, 2);
    lorvante::write_results_table(con, data, solution, 2);
  }
  travi::close_channel(con, lorvante::REPORT_CHANNEL);
}
BENCHMARK(BM_SolveAndReportFifteenColumns);

}  // namespace
