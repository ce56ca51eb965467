// Time to turn one 640 x 480 frame (the opening picture of mode 12) into
// terminal output, as sixel, as a kitty graphics PNG and as braille cells,
// at a small and a large terminal, with the bytes each frame costs.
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

// The picture over 80 x 24 cells: of 10 x 20 pixels, and of 24 x 45 (a
// full-HD screen).
void sixel(benchmark::State& state) {
  const travi::Framebuffer frame = opening_frame();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = travi::encode_sixel(frame, width, height);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(sixel)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The terminal scales the PNG itself: one size only.
void kitty(benchmark::State& state) {
  const travi::Framebuffer frame = opening_frame();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = travi::encode_kitty(frame, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(kitty)->Unit(benchmark::kMillisecond);

// Cells: the 80 x 25 grid the picture covers, and a larger one of 240 x 67.
void cells(benchmark::State& state) {
  const travi::Framebuffer frame = opening_frame();
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = travi::encode_cells(frame, columns, rows, 1, 1);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(cells)->Args({80, 25})->Args({240, 67})->Unit(benchmark::kMillisecond);

}  // namespace
