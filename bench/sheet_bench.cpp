// The calculation sheet and the drawings of a sixteen-span beam, in
// process: the model solved, the sheet laid out and written to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "tools/travi/drawing.h"
#include "tools/travi/sheet.h"

namespace {

// Mixed supports, loads and a foundation under some spans; 0 points per
// span, as a sweep asks, so the drawing solves the beam again with more.
engine::Model sixteen_spans() {
  using engine::LoadType;
  engine::Model m;
  m.title = "Sixteen spans";
  for (int i = 0; i < 16; ++i) {
    m.spans.push_back({4.0 + 0.25 * (i % 3), 50000, i % 5 == 4 ? 9000.0 : 0.0});
    m.loads.push_back({LoadType::udl, i, 15.0 + i, 0, 0, 0});
    if (i % 2) m.loads.push_back({LoadType::point, i, 30, 0, 0, 1.5});
    if (i % 4 == 1) m.loads.push_back({LoadType::patch, i, 8, 0.5, 2.5, 0});
  }
  for (int n = 0; n <= 16; ++n) m.supports.push_back({true, n == 0, 0, 0});
  m.supports[9] = {false, false, 40000, 0};
  m.points_per_span = 0;
  return m;
}

std::string scratch(const char* name) { return std::string(P_tmpdir) + "/travi_bench_" + name; }

void sheet(benchmark::State& state, const char* file) {
  const engine::Model model = sixteen_spans();
  const std::string path = scratch(file);
  for (auto _ : state) {
    const engine::Results results = engine::solve(model);
    travi::sheet::write_sheet(model, results, {"2026-12-23", "travi bench"}, path);
  }
  std::remove(path.c_str());
}

void drawing(benchmark::State& state, travi::drawing::Formats formats) {
  const engine::Model model = sixteen_spans();
  const std::string prefix = scratch("drawing");
  for (auto _ : state) travi::drawing::draw_results(model, engine::solve(model), prefix, formats);
  for (const char* ext : {".svg", ".png", ".pdf"}) std::remove((prefix + ext).c_str());
}

BENCHMARK_CAPTURE(sheet, pdf, "sheet.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sheet, html, "sheet.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawing, svg, {true, false, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawing, png, {false, true, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawing, pdf, {false, false, true})->Unit(benchmark::kMillisecond);

}  // namespace
