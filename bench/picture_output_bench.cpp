// Time to turn one 640 x 480 frame (the opening picture of mode 12) into
// terminal output, as sixel and as braille cells, at a small and a large
// terminal, with the bytes each frame costs.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "console/graphics.h"
#include "console/platform/headless.h"
#include "console/platform/picture_output.h"
#include "lorvante/opening_picture.h"

namespace {

travi::Framebuffer opening_frame() {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  lorvante::show_opening_picture(con, 12);
  return con.surface.frame;
}

// Terminal size in pixels: 80 x 25 cells of 10 x 20, and a full-HD screen.
void sixel(benchmark::State& state) {
  const travi::Framebuffer frame = opening_frame();
  const auto area = travi::four_by_three_area(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = travi::encode_sixel(frame, area.columns, area.rows);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["width"] = area.columns;
  state.counters["height"] = area.rows;
}
BENCHMARK(sixel)->Args({800, 500})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Terminal size in cells, twice as tall as wide: 80 x 25 and 240 x 67.
void cells(benchmark::State& state) {
  const travi::Framebuffer frame = opening_frame();
  const auto area = travi::four_by_three_area(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1, 2);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = travi::encode_cells(frame, area.columns, area.rows, 1, 1);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["columns"] = area.columns;
  state.counters["rows"] = area.rows;
}
BENCHMARK(cells)->Args({80, 25})->Args({240, 67})->Unit(benchmark::kMillisecond);

}  // namespace
