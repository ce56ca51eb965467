// The JSON Lines stream of `travi solve --jsonl` end to end: 100,000 random
// sixteen-span models (mixed supports, loads and foundations, no points)
// read, solved and written by the built travi on one core, with its peak
// memory at two stream lengths; and the parts of one model's work in
// process (parse, solve, write) on the same models.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/model_writer.h"
#include "tools/travi/results_json.h"

namespace {

constexpr int SPANS = 16;
constexpr long LONG_STREAM = 100000;
constexpr long SHORT_STREAM = 10000;

// Rounded to 1/per as a user would type it, so the lines are of a
// realistic size.
double rounded(double value, double per) { return std::round(value * per) / per; }

// A random beam that is never a mechanism: node 1 and the last node always
// hold the beam up (a pin, a fixed end or a spring), the others are a mix
// of every support; a third of the spans on a foundation.
engine::Model random_model(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  // A value from lo to hi, rounded to 1/per, or to a multiple of `step`.
  auto between = [&](double lo, double hi, double per) { return rounded(lo + (hi - lo) * unit(rng), per); };
  auto about = [&](double lo, double hi, double step) { return std::round((lo + (hi - lo) * unit(rng)) / step) * step; };
  engine::Model m;
  m.points_per_span = 0;
  m.title = "random";
  for (int i = 0; i < SPANS; ++i) {
    engine::Span span{between(2, 8, 20), about(2e4, 5e5, 100), 0};
    if (unit(rng) < 1.0 / 3) span.foundation = about(5e3, 8e4, 100);
    m.spans.push_back(span);
  }
  for (int k = 0; k <= SPANS; ++k) {
    engine::Support s;
    const double pick = unit(rng);
    const bool end = k == 0 || k == SPANS;
    if (pick < 0.45) s.fix_deflection = true;
    else if (pick < 0.55) s.fix_deflection = s.fix_rotation = true;
    else if (pick < 0.7) s.spring = about(2e4, 4e5, 1000);
    else if (pick < 0.8 && !end) s.fix_rotation = true;
    else if (pick < 0.9) { s.spring = about(2e4, 4e5, 1000); s.rotational_spring = about(1e4, 1e5, 1000); }
    else if (end) s.fix_deflection = true;
    m.supports.push_back(s);
  }
  for (int i = 0; i < SPANS; ++i) {
    const double L = m.spans[i].length;
    engine::Load udl{engine::LoadType::udl, i, between(2, 40, 2)};
    m.loads.push_back(udl);
    if (unit(rng) < 0.5) m.loads.push_back({engine::LoadType::point, i, between(5, 150, 1), 0, 0, rounded(L * unit(rng), 100)});
    if (unit(rng) < 0.25) {
      const double a = rounded(L * unit(rng) / 2, 100);
      m.loads.push_back({engine::LoadType::patch, i, between(1, 20, 2), a, rounded(a + (L - a) * unit(rng), 100), 0});
    }
    if (unit(rng) < 0.15) m.loads.push_back({engine::LoadType::couple, i, between(-30, 30, 1), 0, 0, rounded(L * unit(rng), 100)});
  }
  for (int k = 0; k <= SPANS; ++k) {
    if (unit(rng) < 0.1) m.loads.push_back({engine::LoadType::node_point, k, between(10, 200, 1)});
    if (m.supports[k].fix_deflection && unit(rng) < 0.05)
      m.loads.push_back({engine::LoadType::settlement, k, between(0.001, 0.02, 1000)});
  }
  return m;
}

// The stream files, written once per run of the benchmark in the build tree.
std::string stream_file(long models) {
  const std::filesystem::path path =
      std::filesystem::path(TRAVI_BINARY_DIR) / ("travi-stream-" + std::to_string(models) + ".jsonl");
  if (std::filesystem::exists(path)) return path;
  std::mt19937_64 rng(17);
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (long i = 0; i < models; ++i) {
    line.clear();
    travi::append_model_json(line, random_model(rng));
    line += '\n';
    out << line;
  }
  return path;
}

struct ChildRun {
  int status = -1;
  double cpu_seconds = 0;
  double peak_mb = 0;
};

// travi solve --jsonl FILE -o /dev/null, pinned to one core.
ChildRun run_travi(const std::string& file) {
  const std::string travi = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  const pid_t pid = ::fork();
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    ::sched_setaffinity(0, sizeof one, &one);
    ::execl(travi.c_str(), "travi", "solve", "--jsonl", file.c_str(), "-o", "/dev/null", nullptr);
    ::_exit(127);
  }
  ChildRun run;
  struct rusage usage {};
  ::wait4(pid, &run.status, 0, &usage);
  run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6 +
                    static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

void BM_StreamEndToEnd(benchmark::State& state) {
  const long models = state.range(0);
  const std::string file = stream_file(models);
  ChildRun run;
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run = run_travi(file);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) state.SkipWithError("travi did not solve every model");
    state.SetIterationTime(wall);
    cpu += run.cpu_seconds;
  }
  state.counters["models_per_cpu_s"] = benchmark::Counter(static_cast<double>(models) * static_cast<double>(state.iterations()) / cpu);
  state.counters["peak_MB"] = run.peak_mb;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.SetItemsProcessed(models * state.iterations());
}
BENCHMARK(BM_StreamEndToEnd)->Arg(SHORT_STREAM)->Arg(LONG_STREAM)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The parts, on the first thousand models of the stream.
std::vector<std::string> model_lines() {
  std::vector<std::string> lines;
  std::ifstream in(stream_file(LONG_STREAM));
  for (std::string line; lines.size() < 1000 && std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each line followed by the padding the reader may read past it, as the
// stream's line reader gives it.
std::vector<std::string> padded_lines() {
  std::vector<std::string> lines = model_lines();
  for (std::string& line : lines) line.resize(line.size() + travi::JSON_PADDING, ' ');
  return lines;
}

// As the stream reads a line: the quick path, in place.
void BM_Parse(benchmark::State& state) {
  const auto lines = padded_lines();
  travi::ModelReader reader;
  engine::Model model;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& line = lines[i++ % lines.size()];
    reader.read_padded(std::string_view(line.data(), line.size() - travi::JSON_PADDING), model);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Parse);

// The checked reader alone (the DOM parse and its walk), which every
// refusal comes from, and every model before the quick path.
void BM_ParseChecked(benchmark::State& state) {
  const auto lines = model_lines();
  travi::ModelReader reader;
  engine::Model model;
  std::size_t i = 0;
  for (auto _ : state) reader.read_checked(lines[i++ % lines.size()], model);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseChecked);

std::vector<engine::Model> models() {
  std::vector<engine::Model> out;
  travi::ModelReader reader;
  for (const std::string& line : model_lines()) reader.read(line, out.emplace_back());
  return out;
}

void BM_Solve(benchmark::State& state) {
  const auto all = models();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::solve(all[i++ % all.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Solve);

void BM_Write(benchmark::State& state) {
  const auto all = models();
  std::vector<engine::Results> results;
  for (const auto& m : all) results.push_back(engine::solve(m));
  // Into a buffer that keeps its room, as the stream's output block does.
  std::string out;
  std::size_t end = 0;
  std::size_t i = 0;
  travi::JsonLineMemo memo;
  for (auto _ : state) {
    end = 0;
    travi::write_results_line(out, end, memo, all[i % all.size()], results[i % all.size()]);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_result"] = static_cast<double>(end);
}
BENCHMARK(BM_Write);

}  // namespace
