// Beams per second through the batch solvers: a data file of the largest
// beam each program takes (15 columns, 16 spans) read, solved and written
// out, as lorvante_solve and mirdasco_solve do it for every file.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/batch.h"
#include "console/platform/settings.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_test_beams.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/report_test_beams.h"
#include "tools/batch_run.h"
#include "tools/lorvante_batch.h"
#include "tools/mirdasco_batch.h"

namespace {

// A folder with one data file of each program, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/batch-bench-XXXXXX";
    path_ = ::mkdtemp(pattern);
    travi::BatchPlatform platform(travi::Settings{}, stdout, false);
    travi::Console con(platform);
    travi::open_channel(con, 1, soil_file(), travi::Direction::output);
    lorvante::write_beam_data(con, 1, lorvante::fifteen_column_beam(2));
    travi::close_channel(con, 1);
    mirdasco::write_beam_file(con, span_file(), mirdasco::sixteen_spans());
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string soil_file() const { return (path_ / "fifteen.dat").string(); }
  std::string span_file() const { return (path_ / "sixteen.dat").string(); }
  std::string output() const { return (path_ / "out.txt").string(); }

 private:
  std::filesystem::path path_;
};

const BenchFolder& folder() {
  static const BenchFolder f;
  return f;
}

// The whole tool run but for the process: options, a fresh batch
// console, the data file read and solved, the report written to a file.
void run_tool(benchmark::State& state, const travi::BatchTool& tool, const std::vector<std::string>& arguments) {
  std::FILE* null_out = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (travi::run_batch(tool, travi::Settings{}, arguments, null_out, stderr) != 0) state.SkipWithError("the batch run failed");
  }
  std::fclose(null_out);
  state.SetItemsProcessed(state.iterations());
}

const travi::BatchTool LORVANTE{"lorvante_solve", "", "", lorvante::solve_batch};
const travi::BatchTool MIRDASCO{"mirdasco_solve", "", "", mirdasco::solve_batch};

void BM_LorvanteReport(benchmark::State& state) {
  run_tool(state, LORVANTE, {"-o", folder().output(), folder().soil_file()});
}
BENCHMARK(BM_LorvanteReport);

void BM_LorvanteJson(benchmark::State& state) {
  run_tool(state, LORVANTE, {"--json", "-o", folder().output(), folder().soil_file()});
}
BENCHMARK(BM_LorvanteJson);

void BM_LorvanteSvg(benchmark::State& state) {
  const std::string prefix = folder().output() + "-d";
  run_tool(state, LORVANTE, {"-o", folder().output(), "--svg", prefix, folder().soil_file()});
}
BENCHMARK(BM_LorvanteSvg);

void BM_MirdascoReport(benchmark::State& state) {
  run_tool(state, MIRDASCO, {"--technical", "-o", folder().output(), folder().span_file()});
}
BENCHMARK(BM_MirdascoReport);

void BM_MirdascoJson(benchmark::State& state) {
  run_tool(state, MIRDASCO, {"--technical", "--json", "-o", folder().output(), folder().span_file()});
}
BENCHMARK(BM_MirdascoJson);

void BM_MirdascoSvg(benchmark::State& state) {
  const std::string prefix = folder().output() + "-d";
  run_tool(state, MIRDASCO, {"--technical", "-o", folder().output(), "--svg", prefix, folder().span_file()});
}
BENCHMARK(BM_MirdascoSvg);

// The parts of a run: the equilibrium check alone, which integrates the
// settlement line point by point.
void BM_LorvanteEquilibrium(benchmark::State& state) {
  travi::BatchPlatform platform(travi::Settings{}, stdout, false);
  travi::Console con(platform);
  const lorvante::SolvedSoilBeam beam = lorvante::read_and_solve(con, folder().soil_file(), 2);
  for (auto _ : state) benchmark::DoNotOptimize(lorvante::soil_equilibrium(beam));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LorvanteEquilibrium);

}  // namespace
