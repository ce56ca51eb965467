// LORVANTE at its title frame in a real terminal (a pseudo-terminal read by
// the end-to-end emulator): the time from start to a drawn frame, the CPU
// it uses while it waits for a key, and its peak memory.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/e2e/driver.h"

namespace {

constexpr const char* BOTTOM_RIGHT_ROW = "└──────────────────────────────────────────────────────────────────────────────┘";

// Nanosecond run time of the process from the scheduler.
double cpu_seconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1e9;
}

bool title_frame_drawn(travi::e2e::Session& lorvante) {
  // The bottom row is written last.
  return lorvante.wait_until([&] { return lorvante.row_text(25) == BOTTOM_RIGHT_ROW; }, 5);
}

// Ends the run with choice 4 and returns the child's peak resident memory.
double peak_megabytes(travi::e2e::Session& lorvante) {
  lorvante.type("4");
  const auto status = lorvante.wait_exit(5);
  return status ? static_cast<double>(status->usage.ru_maxrss) / 1024.0 : -1;
}

void BM_StartToTitleFrame(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    travi::e2e::Session lorvante("lorvante");
    if (!title_frame_drawn(lorvante)) {
      state.SkipWithError("no title frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    peak = std::max(peak, peak_megabytes(lorvante));
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
}

void BM_IdleAtTitleFrameTenSeconds(benchmark::State& state) {
  constexpr double wait_seconds = 10;
  for (auto _ : state) {
    travi::e2e::Session lorvante("lorvante");
    if (!title_frame_drawn(lorvante)) {
      state.SkipWithError("no title frame");
      return;
    }
    lorvante.settle();
    const double before = cpu_seconds(lorvante.pid());
    const std::size_t output_before = lorvante.output().size();
    lorvante.pump(wait_seconds);
    const double cpu = cpu_seconds(lorvante.pid()) - before;
    state.SetIterationTime(cpu);
    state.counters["cpu_ms"] = 1000 * cpu;
    state.counters["output_bytes"] = static_cast<double>(lorvante.output().size() - output_before);
    state.counters["peak_MB"] = peak_megabytes(lorvante);
  }
}

BENCHMARK(BM_StartToTitleFrame)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleAtTitleFrameTenSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
