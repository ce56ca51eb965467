#include "console/platform/picture_output.h"

#include <sixel.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "console/model/cp437.h"
#include "console/model/palette.h"
#include "console/model/png.h"

namespace travi {
namespace {

// Source pixels [first, last] that one of `target` pixels covers along an
// axis of `source` pixels.
struct Span {
  int first, last;
};
std::vector<Span> covered_spans(int source, int target) {
  std::vector<Span> spans(target);
  for (int i = 0; i < target; ++i) {
    const int first = static_cast<int>(static_cast<long long>(i) * source / target);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * source / target);
    spans[i] = {first, std::max(first, end - 1)};
  }
  return spans;
}

// The colour a scaled pixel shows: the most frequent drawn (non-zero)
// colour in its area, or background when nothing is drawn there, so that
// thin lines survive shrinking.
std::uint8_t area_colour(const Framebuffer& frame, Span xs, Span ys) {
  if (xs.first == xs.last && ys.first == ys.last) return frame.at(xs.first, ys.first) & 15;
  std::array<int, 16> counts{};
  for (int y = ys.first; y <= ys.last; ++y) {
    const std::uint8_t* line = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
    for (int x = xs.first; x <= xs.last; ++x) ++counts[line[x] & 15];
  }
  int best = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > counts[best] || (best == 0 && counts[c] > 0)) best = c;
  return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> resampled(const Framebuffer& frame, int width, int height) {
  const std::vector<Span> xs = covered_spans(frame.width, width);
  const std::vector<Span> ys = covered_spans(frame.height, height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = area_colour(frame, xs[x], ys[y]);
  return out;
}

int append_to_string(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return size;
}

// SGR colour numbers of a PC colour: the PC counts blue, green, red from
// the low bit, SGR red, green, blue.
int sgr_base(int pc_colour) {
  constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pc_colour & 7] + (pc_colour >= 8 ? 60 : 0);
}

// In the 2-colour modes the drawn colour is white.
int pc_colour_of(const Framebuffer& frame, std::uint8_t value) {
  if (frame.colours == 2) return value ? 15 : 0;
  return value & 15;
}

// The braille dot of sub-cell (x, y), x in 0..1, y in 0..3.
constexpr std::uint8_t braille_dot(int x, int y) {
  if (y == 3) return x ? 0x80 : 0x40;
  return static_cast<std::uint8_t>(1u << (y + 3 * x));
}

struct CellLook {
  int foreground;  // PC colour
  std::uint8_t dots;
};

// Every drawn dot is lit, in the most frequent drawn colour of the cell,
// on the frame's background (colour 0). A cell is never inverted: lit
// dots on a background of their own colour would turn a steep line or a
// filled triangle into a solid block.
CellLook cell_look(const std::array<int, 8>& dot_colours) {
  std::array<int, 16> counts{};
  for (int c : dot_colours) ++counts[c];
  int foreground = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > 0 && (foreground == 0 || counts[c] > counts[foreground])) foreground = c;
  CellLook look{foreground, 0};
  for (int i = 0; i < 8; ++i)
    if (dot_colours[i] != 0) look.dots |= braille_dot(i % 2, i / 2);
  return look;
}

struct ShownCell {
  char32_t glyph;
  int foreground, background;  // PC colours
};

ShownCell braille_cell(const Framebuffer& frame, const std::vector<Span>& xs, const std::vector<Span>& ys, int column,
                       int row) {
  std::array<int, 8> dot_colours;
  for (int i = 0; i < 8; ++i)
    dot_colours[i] = pc_colour_of(frame, area_colour(frame, xs[2 * column + i % 2], ys[4 * row + i / 2]));
  const CellLook look = cell_look(dot_colours);
  return {look.dots ? 0x2800 + char32_t{look.dots} : U' ', look.foreground, 0};
}

// Written cells next to each other on a row of the text grid, placed at a
// column of the picture (0-based).
struct TextRun {
  int column;
  std::vector<std::uint8_t> codes;
};

// Runs stay whole, so that their words can be read although the picture
// has fewer columns than the grid: each starts one blank past the one
// before it, and one that would pass the right edge moves left to end
// there, pushing those before it; what still does not fit is cut off.
void fit_runs(std::vector<TextRun>& runs, int columns) {
  int free_from = 0;
  for (TextRun& run : runs) {
    run.column = std::max(run.column, free_from);
    free_from = run.column + static_cast<int>(run.codes.size()) + 1;
  }
  int limit = columns;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const int length = static_cast<int>(run->codes.size());
    if (run->column + length > limit) run->column = std::max(0, limit - length);
    run->codes.resize(static_cast<std::size_t>(std::clamp(limit - run->column, 0, length)));
    limit = run->column - 1;
  }
}

// The text layer's runs on each of the picture's rows: a run goes to the
// row and column that the middle of its first cell falls in, scaled from
// the text grid. Two grid rows that fall in one picture row share it.
std::vector<std::vector<TextRun>> text_runs_by_row(const TextLayer& layer, int columns, int rows) {
  std::vector<std::vector<TextRun>> by_row(static_cast<std::size_t>(rows));
  if (layer.rows <= 0 || layer.cells.size() != static_cast<std::size_t>(layer.rows) * TextLayer::columns) return by_row;
  for (int grid_row = 1; grid_row <= layer.rows; ++grid_row) {
    const int row = static_cast<int>((grid_row - 0.5) * rows / layer.rows);
    for (int grid_column = 1; grid_column <= TextLayer::columns; ++grid_column) {
      const auto& code = layer.at(grid_row, grid_column);
      if (!code) continue;
      const bool starts_run = grid_column == 1 || !layer.at(grid_row, grid_column - 1);
      if (starts_run) by_row[row].push_back({static_cast<int>((grid_column - 0.5) * columns / TextLayer::columns), {}});
      by_row[row].back().codes.push_back(*code);
    }
  }
  for (std::vector<TextRun>& runs : by_row) {
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) { return a.column < b.column; });
    fit_runs(runs, columns);
  }
  return by_row;
}

}  // namespace

std::string encode_sixel(const Framebuffer& frame, int width, int height) {
  if (width <= 0 || height <= 0 || frame.pixels.empty()) return {};
  std::vector<std::uint8_t> pixels = resampled(frame, width, height);
  const int colours = frame.colours == 2 ? 2 : 16;
  std::array<unsigned char, 16 * 3> palette{};
  for (int c = 0; c < colours; ++c) {
    const Rgb rgb = mode_colour(frame.colours, static_cast<std::uint8_t>(c));
    palette[3 * c] = rgb.r;
    palette[3 * c + 1] = rgb.g;
    palette[3 * c + 2] = rgb.b;
  }
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_to_string, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, colours, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  return out;
}

namespace {

std::string base64(const std::string& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(group >> 18) & 63];
    out += digits[(group >> 12) & 63];
    out += left > 1 ? digits[(group >> 6) & 63] : '=';
    out += left > 2 ? digits[group & 63] : '=';
  }
  return out;
}

// The protocol takes at most 4096 bytes of base64 a chunk.
constexpr std::size_t kitty_chunk = 4096;

}  // namespace

std::string encode_kitty(const Framebuffer& frame, int columns, int rows) {
  if (columns <= 0 || rows <= 0 || frame.pixels.empty()) return {};
  const std::string png = png_file_bytes(frame);
  if (png.empty()) return {};
  const std::string payload = base64(png);
  std::string out = kitty_delete_all;
  for (std::size_t at = 0; at < payload.size(); at += kitty_chunk) {
    const bool last = at + kitty_chunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += "a=T,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    out += last ? "m=0;" : "m=1;";
    out += payload.substr(at, kitty_chunk);
    out += "\x1b\\";
  }
  return out;
}

std::string encode_cells(const Framebuffer& frame, int columns, int rows, int top_row, int left_column) {
  if (columns <= 0 || rows <= 0 || frame.pixels.empty()) return {};
  const std::vector<std::vector<TextRun>> text = text_runs_by_row(frame.text, columns, rows);
  const int text_colour = pc_colour_of(frame, static_cast<std::uint8_t>(frame.colours - 1));
  const std::vector<Span> xs = covered_spans(frame.width, 2 * columns);
  const std::vector<Span> ys = covered_spans(frame.height, 4 * rows);
  std::string out;
  out.reserve(static_cast<std::size_t>(columns) * rows * 4);
  int shown_foreground = -1, shown_background = -1;
  std::vector<ShownCell> line(static_cast<std::size_t>(columns));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) line[column] = braille_cell(frame, xs, ys, column, row);
    for (const TextRun& run : text[row])
      for (std::size_t i = 0; i < run.codes.size(); ++i)
        line[run.column + i] = ShownCell{cp437_glyph(run.codes[i]), text_colour, 0};
    out += "\x1b[" + std::to_string(top_row + row) + ";" + std::to_string(left_column) + "H";
    for (const ShownCell& cell : line) {
      if (cell.foreground != shown_foreground || cell.background != shown_background) {
        out += "\x1b[" + std::to_string(30 + sgr_base(cell.foreground)) + ";" +
               std::to_string(40 + sgr_base(cell.background)) + "m";
        shown_foreground = cell.foreground;
        shown_background = cell.background;
      }
      append_utf8(out, cell.glyph);
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace travi
