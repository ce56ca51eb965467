// Envelopes of a sixteen-span floor beam: a permanent case G and a
// variable case Q patterned span by span, two combinations (factor pairs,
// plain factors), 20 points per span. The envelope in process, the whole
// `travi solve` work in process (parse, cases, envelopes, JSON) and its
// JSON text alone, the built travi as a user runs it, and brute force:
// arrangements solved one by one with the single-case solver, a sample of
// them timed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/envelope.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/results_json.h"

namespace {

constexpr int SPANS = 16;

std::string model_json() {
  std::string spans, supports = "\"pin\"", g, q;
  for (int e = 1; e <= SPANS; ++e) {
    const std::string L = std::to_string(4.0 + 0.25 * (e % 5));
    const std::string sep = e > 1 ? "," : "";
    spans += sep + R"({"length":)" + L + R"(,"EI":45000})";
    supports += ",\"pin\"";
    g += sep + R"({"type":"udl","span":)" + std::to_string(e) + R"(,"w":12})";
    if (e % 3 == 0) g += R"(,{"type":"point","span":)" + std::to_string(e) + R"(,"P":20,"at":1.5})";
    q += sep + R"({"type":"udl","span":)" + std::to_string(e) + R"(,"w":8})";
  }
  return R"({"title":"sixteen spans","spans":[)" + spans + R"(],"supports":[)" + supports +
         R"(],"cases":{"G":{"loads":[)" + g + R"(]},"Q":{"loads":[)" + q +
         R"(],"pattern":"span"}},"combinations":[{"name":"SLU","factors":{"G":[1.0,1.3],"Q":[0.0,1.5]}},)"
         R"({"name":"SLE rara","factors":{"G":1.0,"Q":1.0}}],"points_per_span":20})";
}

engine::Model model() {
  engine::Model m;
  travi::ModelReader().read(model_json(), m);
  engine::check_model(m);
  return m;
}

void BM_EnvelopeSixteenSpans(benchmark::State& state) {
  const engine::Model m = model();
  for (auto _ : state) benchmark::DoNotOptimize(engine::envelopes(m));
}
BENCHMARK(BM_EnvelopeSixteenSpans);

// What `travi solve` does with the document, short of the files: parse,
// check, the model's own loads, each case, the envelopes, the JSON text
// laid out for a reader.
// The text handed out a block at a time, as `travi solve -o FILE` writes
// it, to a sink that only counts its bytes.
travi::JsonSink counting_sink(std::size_t& bytes) {
  return [&bytes](std::string_view block) {
    benchmark::DoNotOptimize(block.data());
    bytes += block.size();
  };
}

void BM_SolveCommandInProcess(benchmark::State& state) {
  const std::string json = model_json();
  travi::ModelReader reader;
  engine::Model m;
  std::size_t bytes = 0;
  for (auto _ : state) {
    reader.read(json, m);
    std::string text;
    bytes = 0;
    travi::append_solved_json(text, m, travi::JsonLayout::for_reader, counting_sink(bytes));
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SolveCommandInProcess);

// The writing of that JSON text alone, from the solved cases, laid out for
// a reader and compact.
void BM_ResultsJson(benchmark::State& state) {
  const engine::Model m = model();
  const engine::Results results = engine::solve(m);
  const travi::CaseResults cases = travi::solve_cases(m);
  const auto layout = state.range(0) ? travi::JsonLayout::for_reader : travi::JsonLayout::compact;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    bytes = 0;
    travi::append_results_json(text, m, results, &cases, layout, counting_sink(bytes));
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResultsJson)->ArgName("for_reader")->Arg(1)->Arg(0);

// PROGRAM ARGS... run to its end (its output to /dev/null) at every
// iteration, as a user's shell runs it.
void run_program(benchmark::State& state, const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError((program + " failed").c_str());
  }
}

const std::string travi = std::string(TRAVI_BINARY_DIR) + "/bin/travi";

// The built travi, started, solving the file and writing to /dev/null.
void BM_TraviRun(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "envelope_bench.json";
  std::ofstream(file) << model_json();
  run_program(state, travi, {"solve", file, "-o", "/dev/null"});
  std::filesystem::remove(file);
}
BENCHMARK(BM_TraviRun)->UseRealTime()->Unit(benchmark::kMillisecond);

// The start alone: travi started, its help written, and ended.
void BM_TraviStart(benchmark::State& state) { run_program(state, travi, {"--help"}); }
BENCHMARK(BM_TraviStart)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor under any run on this machine: a static C program that does
// nothing, and a C++ program that does nothing but is linked with
// libsimdjson as travi is (which loads libstdc++, libm and libgcc_s).
// Not built under the sanitizers.
#ifdef TRAVI_START_FLOOR
void BM_StartFloor(benchmark::State& state, const char* name) {
  run_program(state, std::string(TRAVI_BINARY_DIR) + "/bin/" + name, {});
}
BENCHMARK_CAPTURE(BM_StartFloor, static_c, "start_floor_static")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartFloor, cxx_simdjson, "start_floor_simdjson")->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

// Brute force for one combination and one choice of factors: each of the
// 2^16 patterns solved as one case and evaluated at the same sections and
// reactions. A sample of 512 patterns is timed; the figure is per pattern.
void BM_BruteForcePattern(benchmark::State& state) {
  const engine::Model m = model();
  const engine::Envelopes env = engine::envelopes(m);
  const engine::CombinationEnvelope& c = env.combinations[0];
  const std::vector<engine::Load>& g = m.cases[0].loads;
  const std::vector<engine::Load>& q = m.cases[1].loads;
  std::vector<double> most(4 * SPANS * 21, -1e300);
  unsigned mask = 0;
  for (auto _ : state) {
    std::vector<engine::Load> loads = g;
    for (engine::Load& l : loads) l.value *= 1.3;
    for (int e = 0; e < SPANS; ++e)
      if (mask >> e & 1) loads.push_back(q[e]), loads.back().value *= 1.5;
    const engine::Solution s = engine::solve_for(m, loads);
    std::size_t k = 0;
    for (const engine::EnvelopeSpan& span : c.spans)
      for (const engine::EnvelopeSection& p : span.points) {
        const engine::Section v = engine::evaluate(m, s, p.span, p.span_x, p.side);
        for (double value : {v.M, v.V, v.w, v.theta}) most[k] = std::max(most[k], value), ++k;
      }
    benchmark::DoNotOptimize(most.data());
    mask = (mask * 2654435761u + 1) & 0xffff;
  }
}
BENCHMARK(BM_BruteForcePattern)->Iterations(512);

}  // namespace
