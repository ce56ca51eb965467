// CPU time that LORVANTE spends while a field waits 10 s for a key in a
// real terminal (a pseudo-terminal read by the end-to-end emulator). The
// cursor blinks all the while, so the figure covers the blink redraws and
// the sleeps between them. The reported time is the program's CPU time
// during the wait, not the wall time.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/e2e/driver.h"

namespace {

constexpr double WAIT_SECONDS = 10;

// CPU time of a process so far: the scheduler's run time (nanosecond
// resolution) where the kernel shows it, else user plus system time in
// clock ticks from /proc/<pid>/stat.
double cpu_seconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream sched(proc + "/sched");
  for (std::string line; std::getline(sched, line);) {
    if (line.rfind("se.sum_exec_runtime", 0) == 0) {
      return std::stod(line.substr(line.find(':') + 1)) / 1000;  // shown in ms
    }
  }
  std::ifstream in(proc + "/stat");
  std::string line;
  std::getline(in, line);
  // The command name may hold blanks; the fields after it are plain.
  const auto close = line.rfind(')');
  if (close == std::string::npos) throw std::runtime_error("no /proc stat for the program");
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;  // state .. cmajflt
  long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_FieldWaitingTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    travi::e2e::Session lorvante("lorvante");
    if (!lorvante.wait_for_text("INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO", 5, 24)) {
      state.SkipWithError("no title frame");
      return;
    }
    lorvante.type("2");
    if (!lorvante.wait_for_text("INDICAZIONI SUI FILES", 5, 3)) {
      state.SkipWithError("no first data-entry page");
      return;
    }
    lorvante.settle();

    const double cpu_before = cpu_seconds(lorvante.pid());
    const std::size_t output_before = lorvante.output().size();
    lorvante.pump(WAIT_SECONDS);
    const double cpu = cpu_seconds(lorvante.pid()) - cpu_before;

    state.SetIterationTime(cpu);
    state.counters["cpu_percent"] = 100 * cpu / WAIT_SECONDS;
    state.counters["cpu_ms"] = 1000 * cpu;
    state.counters["output_bytes"] = static_cast<double>(lorvante.output().size() - output_before);
    lorvante.signal(SIGTERM);
    lorvante.wait_exit(5);
  }
}

BENCHMARK(BM_FieldWaitingTenSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
