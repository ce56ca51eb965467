// The engine solving one 16-span beam: supports of every kind, a load of
// each type and foundations under half of the spans (beta L from 0.4 to 6,
// so both bases of the element appear).
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

engine::Model sixteen_spans(int points_per_span) {
  using engine::LoadType;
  engine::Model m;
  const engine::Support kinds[] = {{true, false}, {true, false}, {false, false, 5e4, 0}, {true, false},
                                   {false, false, 8e4, 2e4}, {true, false}, {false, false, 0, 0}, {true, false}};
  for (int e = 0; e < 16; ++e) {
    const double L = 3 + 0.25 * (e % 5), EI = 4e4 + 5e3 * (e % 3);
    const double beta_L = e % 2 ? 0.4 + 0.75 * (e % 8) : 0;  // 0.4 ... 5.65 on the odd spans
    const double beta = beta_L / L;
    m.spans.push_back({L, EI, 4 * EI * beta * beta * beta * beta});
    m.supports.push_back(kinds[e % 8]);
    m.loads.push_back({LoadType::udl, e, 10.0 + e});
    switch (e % 4) {
      case 0: m.loads.push_back({LoadType::point, e, 40, 0, 0, L / 3}); break;
      case 1: m.loads.push_back({LoadType::patch, e, 15, L / 4, 3 * L / 4}); break;
      case 2: m.loads.push_back({LoadType::couple, e, 12, 0, 0, L / 2}); break;
      case 3: m.loads.push_back({LoadType::node_point, e, 25}); break;
    }
  }
  m.supports.push_back({true, true});
  m.loads.push_back({LoadType::settlement, 3, 0.002});
  m.points_per_span = points_per_span;
  engine::check_model(m);
  return m;
}

// The solution alone: elements, fixed-end forces, the banded system, the
// spans' coefficients and the reactions.
void BM_SolveForSixteenSpans(benchmark::State& state) {
  const engine::Model m = sixteen_spans(0);
  for (auto _ : state) benchmark::DoNotOptimize(engine::solve_for(m, m.loads));
}
BENCHMARK(BM_SolveForSixteenSpans);
// Fixed counts for counting the flops under callgrind (see README.md).
BENCHMARK(BM_SolveForSixteenSpans)->Iterations(100);
BENCHMARK(BM_SolveForSixteenSpans)->Iterations(300);

// solve() as a stream of models runs it: the check, the solution, end
// forces, extremes and equilibrium, no sections.
void BM_SolveSixteenSpansNoPoints(benchmark::State& state) {
  const engine::Model m = sixteen_spans(0);
  for (auto _ : state) benchmark::DoNotOptimize(engine::solve(m));
}
BENCHMARK(BM_SolveSixteenSpansNoPoints);
BENCHMARK(BM_SolveSixteenSpansNoPoints)->Iterations(100);
BENCHMARK(BM_SolveSixteenSpansNoPoints)->Iterations(300);

void BM_SolveSixteenSpansTenPoints(benchmark::State& state) {
  const engine::Model m = sixteen_spans(10);
  for (auto _ : state) benchmark::DoNotOptimize(engine::solve(m));
}
BENCHMARK(BM_SolveSixteenSpansTenPoints);

}  // namespace
