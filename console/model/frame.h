// A graphics frame: the pixels of a display mode and the text written over
// them. Plain data, shown by the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace travi {

// The characters written over the drawing, cell by cell on the mode's
// text grid of `rows` x 80 (1-based, as on the text screen). The pixels
// hold their glyphs as well; an output too coarse to show those glyphs
// shows these characters instead.
struct TextLayer {
  int rows = 0;
  std::vector<std::optional<std::uint8_t>> cells;  // empty where nothing was written
  std::optional<std::uint8_t>& at(int row, int column) { return cells[index(row, column)]; }
  const std::optional<std::uint8_t>& at(int row, int column) const { return cells[index(row, column)]; }
  static constexpr int columns = 80;

 private:
  static std::size_t index(int row, int column) { return static_cast<std::size_t>(row - 1) * columns + (column - 1); }
};

// Pixels of the current graphics mode, one palette index a byte, row 0 at
// the top, and the text written over them.
struct Framebuffer {
  int mode = 0;
  int width = 0;
  int height = 0;
  int colours = 0;
  std::vector<std::uint8_t> pixels;
  TextLayer text = {};  // spelt out: frames that list only their pixels stay warning-free
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace travi
