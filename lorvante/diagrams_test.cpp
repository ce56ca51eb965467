#include "lorvante/diagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/platform/headless.h"
#include "console/screen.h"
#include "lorvante/winkler_solver.h"
#include "lorvante/winkler_test_beams.h"

namespace lorvante {
namespace {

SoilBeamSolution solved(const SoilBeamData& data) {
  SoilBeamSolution solution;
  EXPECT_EQ(solve_soil_beam(data, solution), "");
  return solution;
}

// The three frames shown, one at each wait for a key.
struct Shown {
  std::vector<travi::Framebuffer> frames;
  travi::Framebuffer after;  // the drawing when show_diagrams returned
  int mode_after = 0;
};

Shown show(const SoilBeamData& data, const SoilBeamSolution& solution, int mode,
           const std::vector<int>& keys = {'x', travi::KEY_UP, travi::KEY_F1 - 9}) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  EXPECT_TRUE(travi::set_display_mode(con, mode));
  platform.push_keys(keys);
  show_diagrams(con, mode, data, solution);
  EXPECT_EQ(platform.keys_left(), 0u);
  return {platform.graphics_frames, con.surface.frame, travi::display_mode(con)};
}

// The pixel rows of text-grid row `row` (mode 3's last row is cut short).
std::vector<std::uint8_t> band_of(const travi::Framebuffer& f, int mode, int row) {
  const int cell = travi::mode_info(mode)->cell_height;
  const int first = (row - 1) * cell, end = std::min(row * cell, f.height);
  return {f.pixels.begin() + first * f.width, f.pixels.begin() + end * f.width};
}

// The pixels of text-grid row `row` with only `text` written there at
// `column`, as the surface paints it.
std::vector<std::uint8_t> text_band(int mode, int row, int column, const std::string& text) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::set_display_mode(con, mode);
  travi::locate(con, row, column);
  travi::write_text(con, text, false);
  return band_of(con.surface.frame, mode, row);
}

// The window of a diagram in pixels: logical x from -0.05 L to 1.05 L over
// the width, y from -f peak at the bottom row to +f peak at the top row.
struct Window {
  const travi::Framebuffer& f;
  float length;
  float half_height;
  double px(double x) const { return (x + 0.05 * length) / (1.1 * length) * (f.width - 1); }
  double py(double y) const { return (half_height - y) / (2 * half_height) * (f.height - 1); }
};

bool lit_near(const travi::Framebuffer& f, double x, double y) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const long px = std::lround(x) + dx, py = std::lround(y) + dy;
      if (px >= 0 && px < f.width && py >= 0 && py < f.height && f.at(static_cast<int>(px), static_cast<int>(py)) != 0) return true;
    }
  }
  return false;
}

// Rows with any lit pixel between the title band and the prompt band.
std::pair<int, int> lit_rows(const travi::Framebuffer& f, int first_row, int last_row) {
  int top = -1, bottom = -1;
  for (int y = first_row; y <= last_row; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (f.at(x, y) == 0) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  return {top, bottom};
}

TEST(Diagrams, ValueRangeStartsFromZero) {
  ResultTable table{};
  EXPECT_EQ(value_range(2, table).smallest, 0);
  EXPECT_EQ(value_range(2, table).largest, 0);
  table[0][1] = 3;
  table[1][5] = 7;
  table[3][0] = -50;  // beyond segment n = 2
  EXPECT_EQ(value_range(2, table).largest, 7);
  EXPECT_EQ(value_range(2, table).smallest, 0);
  table[2][2] = -4;
  EXPECT_EQ(value_range(2, table).smallest, -4);
}

TEST(Diagrams, ThreeDiagramsInOrderWithTitlesAndPrompt) {
  const SoilBeamData data = example_beam();
  const SoilBeamSolution solution = solved(data);
  for (int mode : {12, 11, 8, 2, 3}) {
    const Shown shown = show(data, solution, mode);
    ASSERT_EQ(shown.frames.size(), 3u) << mode;
    const int prompt_row = (mode == 11 || mode == 12) ? 30 : 25;
    const char* titles[] = {"MOMENTO", "TAGLIO", "ABBASSAMENTO"};
    const int columns[] = {36, 37, 34};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(band_of(shown.frames[k], mode, 1), text_band(mode, 1, columns[k], titles[k]))
          << "mode " << mode << ", " << titles[k];
      EXPECT_EQ(band_of(shown.frames[k], mode, prompt_row),
                text_band(mode, prompt_row, 1, "premere un tasto per continuare"))
          << "mode " << mode << ", " << titles[k];
    }
    EXPECT_EQ(shown.mode_after, mode);
    EXPECT_EQ(std::count(shown.after.pixels.begin(), shown.after.pixels.end(), 0),
              static_cast<long>(shown.after.pixels.size()))
        << "cleared on return";
  }
}

// Each diagram's peak reaches 1/1.2 (moment, shear) or 1/1.5 (settlement)
// of the half-height, at the point where it occurs, on its side of the axis.
TEST(Diagrams, WindowsAreScaledToThePeak) {
  const SoilBeamData data = example_beam();
  const SoilBeamSolution s = solved(data);
  const Shown shown = show(data, s, 12);
  const int below_title = 16, above_prompt = 29 * 16 - 1;

  // Moment: largest |M| = 65.11 hogging at 3 m, drawn above the axis.
  const float moment_peak = -s.moment[1][2];
  const Window moment{shown.frames[0], 7, 1.2f * moment_peak};
  EXPECT_TRUE(lit_near(shown.frames[0], moment.px(3), moment.py(moment_peak)));
  EXPECT_NEAR(lit_rows(shown.frames[0], below_title, above_prompt).first, moment.py(moment_peak), 1.0);

  // Shear: largest |V| = 79.51 just left of column 2, drawn above.
  const float shear_peak = s.shear[1][5];
  const Window shear{shown.frames[1], 7, 1.2f * shear_peak};
  EXPECT_TRUE(lit_near(shown.frames[1], shear.px(6), shear.py(shear_peak)));
  EXPECT_NEAR(lit_rows(shown.frames[1], below_title, above_prompt).first, shear.py(shear_peak), 1.0);

  // Settlement: every value positive, so all of it lies below the axis; its
  // deepest point is the right end.
  const float settlement_peak = s.settlement[2][2];
  const Window settlement{shown.frames[2], 7, 1.5f * settlement_peak};
  const auto [top, bottom] = lit_rows(shown.frames[2], below_title, above_prompt);
  EXPECT_NEAR(top, settlement.py(0), 1.0);
  EXPECT_NEAR(bottom, settlement.py(-settlement_peak), 1.0);
  EXPECT_NEAR(bottom - settlement.py(0), (479 / 2.0) / 1.5, 1.5);

  // The axis runs from the left end (x = 0) to the right end, dashed.
  const travi::Framebuffer& f = shown.frames[2];
  const long axis_row = std::lround(settlement.py(0));
  const long left = std::lround(settlement.px(0)), right = std::lround(settlement.px(7));
  EXPECT_EQ(f.at(static_cast<int>(left - 2), static_cast<int>(axis_row)), 0);
  EXPECT_EQ(f.at(static_cast<int>(right + 2), static_cast<int>(axis_row)), 0);
  int unlit = 0;
  for (long x = left + 2; x <= right - 2; ++x) unlit += f.at(static_cast<int>(x), static_cast<int>(axis_row)) == 0;
  EXPECT_GT(unlit, (right - left) / 3) << "dashed, four on and four off";
}

// A column is sampled on both sides, so the shear jump under its force is
// a vertical line at its abscissa.
TEST(Diagrams, ColumnForcesAreVerticalStepsOfTheShear) {
  const SoilBeamData data = example_beam();
  const SoilBeamSolution s = solved(data);
  const Shown shown = show(data, s, 12);
  const travi::Framebuffer& f = shown.frames[1];
  const Window w{f, 7, 1.2f * s.shear[1][5]};
  struct Step {
    float x, before, after;
  };
  for (const Step& step : {Step{1, s.shear[0][2], s.shear[1][0]}, Step{6, s.shear[1][5], s.shear[2][0]}}) {
    const double x = w.px(step.x);
    for (double y = w.py(step.before); y <= w.py(step.after); y += 1)
      EXPECT_TRUE(lit_near(f, x, y)) << "column at " << step.x << " m, row " << y;
  }
}

// Moment and shear of a beam under the uniform load alone are zero
// everywhere: the diagram is the axis with the flat polyline over it.
TEST(Diagrams, AllZeroTableIsAFlatLineOnTheAxis) {
  SoilBeamData data = example_beam();
  data.column_force = {};
  data.column_couple = {};
  const SoilBeamSolution s = solved(data);
  const Shown shown = show(data, s, 2);
  for (int k : {0, 1}) {
    const travi::Framebuffer& f = shown.frames[k];
    const Window w{f, 7, 1};
    const long axis_row = std::lround(w.py(0));
    const auto [top, bottom] = lit_rows(f, 8, 191);
    EXPECT_EQ(top, axis_row) << k;
    EXPECT_EQ(bottom, axis_row) << k;
    for (long x = std::lround(w.px(0)); x <= std::lround(w.px(7)); ++x)
      EXPECT_NE(f.at(static_cast<int>(x), static_cast<int>(axis_row)), 0) << "solid from end to end, x " << x;
  }
}

TEST(Diagrams, SingleColumnGoesFromCantileverToCantilever) {
  const SoilBeamData data = single_column_beam();
  const SoilBeamSolution s = solved(data);
  const Shown shown = show(data, s, 12);
  const travi::Framebuffer& f = shown.frames[1];
  const Window w{f, 2, 1.2f * larger_of(s.shear[0][2], -s.shear[1][0])};
  EXPECT_TRUE(lit_near(f, w.px(0.6), w.py(s.shear[0][1])));
  EXPECT_TRUE(lit_near(f, w.px(1.2), w.py(s.shear[0][2])));
  EXPECT_TRUE(lit_near(f, w.px(1.2), w.py(s.shear[1][0])));
  EXPECT_TRUE(lit_near(f, w.px(1.6), w.py(s.shear[1][1])));
}

}  // namespace
}  // namespace lorvante
