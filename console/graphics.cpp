#include "console/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen.h"

namespace travi {
namespace {

static_assert(TextLayer::columns == SCREEN_COLUMNS);

constexpr std::array<ModeInfo, 5> MODES = {{
    {12, 640, 480, 16, 30, 16},
    {11, 640, 480, 2, 30, 16},
    {8, 640, 200, 16, 25, 8},
    {2, 640, 200, 2, 25, 8},
    {3, 720, 348, 2, 25, 14},
}};

int next_in_chain(int mode) {
  switch (mode) {
    case 12: return 11;
    case 11: return 8;
    case 8: return 2;
    case 2: return 3;
    default: return 0;
  }
}

bool drawing(const Console& con) { return con.display_mode != 0 && !con.surface.frame.pixels.empty(); }

int highest_colour(const Framebuffer& frame) { return frame.colours - 1; }

std::uint8_t clamped_colour(const Framebuffer& frame, std::optional<int> colour) {
  return static_cast<std::uint8_t>(std::clamp(colour.value_or(highest_colour(frame)), 0, highest_colour(frame)));
}

struct Point {
  double x, y;
};

// Logical coordinates to pixels: x1 lies on the left column, x2 on the
// right one, y1 on the bottom row, y2 on the top row.
Point to_pixel(const Surface& s, float x, float y) {
  const Framebuffer& f = s.frame;
  return {(double(x) - s.x1) / (double(s.x2) - s.x1) * (f.width - 1),
          (double(s.y2) - y) / (double(s.y2) - s.y1) * (f.height - 1)};
}

// A fresh surface shows the mode's own pixels, y downward, with the current
// point in the middle, until a diagram sets its window.
Surface fresh_surface(const ModeInfo& info) {
  Surface s;
  s.frame = Framebuffer{info.mode, info.width, info.height, info.colours,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(info.width) * info.height, 0),
                        TextLayer{info.text_rows, std::vector<std::optional<std::uint8_t>>(
                                                      static_cast<std::size_t>(info.text_rows) * TextLayer::columns)}};
  s.x1 = 0;
  s.x2 = static_cast<float>(info.width - 1);
  s.y1 = static_cast<float>(info.height - 1);
  s.y2 = 0;
  s.current_x = static_cast<float>(info.width / 2);
  s.current_y = static_cast<float>(info.height / 2);
  return s;
}

// Cuts the segment a-b to a margin around the screen (Liang-Barsky), so
// that a line to a far-away point costs no more than one across the
// screen. Gives the fraction of the line cut off at its start.
bool clip_segment(Point& a, Point& b, double width, double height, double& cut_start) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const std::array<std::pair<double, double>, 4> edges = {{
      {-dx, a.x + 1}, {dx, width - a.x}, {-dy, a.y + 1}, {dy, height - a.y}}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  cut_start = t0;
  if (t1 < 1) b = {a.x + t1 * dx, a.y + t1 * dy};
  if (t0 > 0) a = {a.x + t0 * dx, a.y + t0 * dy};
  // Far-away ends (1E+30 pixels) leave rounding errors of many pixels in
  // the cut points: brought back to the margin, or the run would be that
  // long.
  for (Point* p : {&a, &b}) {
    p->x = std::clamp(p->x, -1.0, width);
    p->y = std::clamp(p->y, -1.0, height);
  }
  return true;
}

// One straight run of pixels; `phase` is the bit of the dash pattern for
// the first pixel and moves on by the run's length, so that the sides of
// a box continue the pattern.
void raster_line(Framebuffer& frame, Point a, Point b, std::uint8_t colour, std::uint16_t pattern, long long& phase) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  const double full_steps = std::max(std::abs(std::round(b.x) - std::round(a.x)), std::abs(std::round(b.y) - std::round(a.y)));
  const long long start_phase = phase;
  phase += static_cast<long long>(std::fmod(full_steps, 16.0));
  double cut = 0;
  if (!clip_segment(a, b, frame.width, frame.height, cut)) return;
  const long long offset = start_phase + static_cast<long long>(std::fmod(std::round(cut * full_steps), 16.0));
  const double ax = std::round(a.x), ay = std::round(a.y);
  const double dx = std::round(b.x) - ax, dy = std::round(b.y) - ay;
  const long long steps = static_cast<long long>(std::max(std::abs(dx), std::abs(dy)));
  for (long long i = 0; i <= steps; ++i) {
    if (!(pattern & (0x8000u >> ((offset + i) & 15)))) continue;
    const double t = steps ? static_cast<double>(i) / static_cast<double>(steps) : 0;
    const long x = std::lround(ax + dx * t), y = std::lround(ay + dy * t);
    if (x >= 0 && x < frame.width && y >= 0 && y < frame.height) frame.at(static_cast<int>(x), static_cast<int>(y)) = colour;
  }
}

void draw_shape(Console& con, float x1, float y1, float x2, float y2, const LineStyle& style) {
  Surface& s = con.surface;
  const std::uint8_t colour = clamped_colour(s.frame, style.colour);
  const Point a = to_pixel(s, x1, y1), b = to_pixel(s, x2, y2);
  long long phase = 0;
  if (style.shape == Shape::line) {
    raster_line(s.frame, a, b, colour, style.pattern, phase);
  } else {
    const Point corners[] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    for (int side = 0; side < 4; ++side) raster_line(s.frame, corners[side], corners[side + 1], colour, style.pattern, phase);
  }
  s.current_x = x2;
  s.current_y = y2;
  con.changed = true;
}

// Scan-line fill over every pixel not of the border colour reachable from
// the seed; an explicit stack keeps large areas off the call stack, and the
// visited marks end it when the fill colour differs from the border.
void fill_from(Framebuffer& frame, long sx, long sy, std::uint8_t colour, std::uint8_t border) {
  const int w = frame.width, h = frame.height;
  std::vector<bool> visited(static_cast<std::size_t>(w) * h, false);
  auto fillable = [&](int x, int y) { return !visited[static_cast<std::size_t>(y) * w + x] && frame.at(x, y) != border; };
  std::vector<std::pair<int, int>> seeds{{static_cast<int>(sx), static_cast<int>(sy)}};
  while (!seeds.empty()) {
    const auto [x, y] = seeds.back();
    seeds.pop_back();
    if (!fillable(x, y)) continue;
    int left = x, right = x;
    while (left > 0 && fillable(left - 1, y)) --left;
    while (right < w - 1 && fillable(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) {
      frame.at(i, y) = colour;
      visited[static_cast<std::size_t>(y) * w + i] = true;
    }
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int i = left; i <= right; ++i)
        if (fillable(i, ny) && (i == left || !fillable(i - 1, ny))) seeds.emplace_back(i, ny);
    }
  }
}

// The line-drawing characters of CP437 reach across the ninth column of
// the 9-pixel cells, so that frames join up; other glyphs leave it blank.
bool joins_next_cell(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

void paint_cell(Framebuffer& frame, const ModeInfo& info, int row, int column, std::uint8_t code, std::uint8_t colour) {
  const int cell_width = info.width / SCREEN_COLUMNS;
  const std::span<const std::uint8_t> glyph = glyph_rows(info.cell_height, code);
  const int left = (column - 1) * cell_width, top = (row - 1) * info.cell_height;
  for (int line = 0; line < info.cell_height && top + line < frame.height; ++line) {
    const unsigned bits = glyph[line];
    for (int x = 0; x < cell_width; ++x) {
      const bool set = x < 8 ? (bits >> (7 - x)) & 1 : joins_next_cell(code) && (bits & 1);
      frame.at(left + x, top + line) = set ? colour : 0;
    }
  }
}

}  // namespace

std::optional<ModeInfo> mode_info(int mode) {
  for (const ModeInfo& info : MODES)
    if (info.mode == mode) return info;
  return std::nullopt;
}

int display_mode(const Console& con) { return con.display_mode; }

bool set_display_mode(Console& con, int mode) {
  if (mode == 0) {
    con.display_mode = 0;
    con.surface = Surface{};
  } else {
    const auto info = mode_info(mode);
    if (!info || !con.platform.accepts_display_mode(mode)) return false;
    con.display_mode = mode;
    con.surface = fresh_surface(*info);
  }
  // The text screen or the new drawing starts empty, its cursor at home.
  clear_screen(con);
  con.changed = true;
  return true;
}

int select_graphics_mode(Console& con) {
  int mode = 12;
  while (!set_display_mode(con, mode)) mode = next_in_chain(mode);
  return mode;
}

bool set_window(Console& con, float x1, float y1, float x2, float y2) {
  if (!drawing(con) || x1 == x2 || y1 == y2) return false;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  Surface& s = con.surface;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  return true;
}

bool draw_line(Console& con, float x1, float y1, float x2, float y2, LineStyle style) {
  if (!drawing(con)) return false;
  draw_shape(con, x1, y1, x2, y2, style);
  return true;
}

bool draw_line_to(Console& con, float x2, float y2, LineStyle style) {
  if (!drawing(con)) return false;
  draw_shape(con, con.surface.current_x, con.surface.current_y, x2, y2, style);
  return true;
}

bool flood_fill(Console& con, float x, float y, int colour, std::optional<int> border) {
  if (!drawing(con)) return false;
  Surface& s = con.surface;
  s.current_x = x;
  s.current_y = y;
  const Point seed = to_pixel(s, x, y);
  const double px = std::round(seed.x), py = std::round(seed.y);
  if (!(px >= 0 && px < s.frame.width && py >= 0 && py < s.frame.height)) return true;
  fill_from(s.frame, static_cast<long>(px), static_cast<long>(py), clamped_colour(s.frame, colour),
            clamped_colour(s.frame, border.value_or(colour)));
  con.changed = true;
  return true;
}

void draw_text_cells(Console& con, int row, int column, const std::string& text) {
  if (!drawing(con)) return;
  const auto info = mode_info(con.display_mode);
  if (!info || row < 1 || row > info->text_rows) return;
  Framebuffer& frame = con.surface.frame;
  const std::uint8_t colour = clamped_colour(frame, std::nullopt);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long at = column + static_cast<long>(i);
    if (at > SCREEN_COLUMNS) break;
    if (at < 1) continue;
    const auto code = static_cast<std::uint8_t>(text[i]);
    paint_cell(frame, *info, row, static_cast<int>(at), code, colour);
    frame.text.at(row, static_cast<int>(at)) = code;
  }
  con.changed = true;
}

void clear_frame(Console& con) {
  if (!drawing(con)) return;
  Framebuffer& frame = con.surface.frame;
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
  std::fill(frame.text.cells.begin(), frame.text.cells.end(), std::nullopt);
  con.changed = true;
}

}  // namespace travi
