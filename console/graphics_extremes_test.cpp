// The drawing surface under the coordinates that extreme beams give the
// diagrams: ends far outside the screen, a window many orders of magnitude
// wider than the picture. Each line costs no more than one across the
// screen and lands where it should.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/graphics.h"
#include "console/platform/headless.h"

namespace travi {
namespace {

// Where such a line crosses the screen is lost in the rounding of its
// ends; what counts is that drawing it ends at once, lights no more than a
// line across the screen would, and nothing for a line wholly above it.
TEST(GraphicsExtremes, LinesWithFarAwayEndsCostNoMoreThanOneAcrossTheScreen) {
  HeadlessPlatform platform;
  Console con{platform};
  ASSERT_TRUE(set_display_mode(con, 2));  // 640 x 200
  const Framebuffer& frame = con.surface.frame;
  const struct {
    float x1, y1, x2, y2;
    bool on_screen;
  } far_lines[] = {
      {-1e30f, 0.25f, 1e30f, 0.25f, true},
      {-3e38f, 0.25f, 3e38f, 0.75f, true},
      {0.5f, -1e35f, 0.5f, 1e35f, true},
      {-1e30f, -1e30f, 1e30f, 1e30f, true},
      {-1e30f, 5.0f, 1e30f, 5.0f, false},
      {0.5f, 0.5f, 1e38f, -3e37f, true},
      {1e38f, -3e37f, 0.5f, 0.5f, true},      // from far away onto the screen
      {-1e30f, -7e29f, 0.25f, 0.75f, true},
      {0.05f, 3e38f, 0.5f, -2.5e15f, true},  // a diagram in a window it does not fit
      {0.05f, 3.1e38f, 0.06f, -1.3e38f, true},
      {0.5f, -1e35f, 0.5f, 3e35f, true},
      {-2e33f, 0.3f, 7e32f, 0.6f, true},
  };
  for (const auto& line : far_lines) {
    clear_frame(con);
    ASSERT_TRUE(set_window(con, 0, 0, 1, 1));
    draw_line(con, line.x1, line.y1, line.x2, line.y2);
    int lit = 0;
    for (auto p : frame.pixels) lit += p != 0;
    if (!line.on_screen) {
      EXPECT_EQ(lit, 0) << line.x1 << "," << line.y1;
    }
    EXPECT_LE(lit, 641) << line.x1 << "," << line.y1;
  }
  // An end on the screen stays where it is, whatever the other.
  clear_frame(con);
  draw_line(con, -1e30f, -7e29f, 0.5f, 0.5f);
  EXPECT_NE(frame.at(320, 100) | frame.at(319, 100) | frame.at(320, 99) | frame.at(319, 99), 0);
}

// A window as wide as a beam of 1E+37 m: the steps near its left end are
// far below one pixel, and the line to the far end stays one row long.
TEST(GraphicsExtremes, AHugeWindowWithTinySteps) {
  HeadlessPlatform platform;
  Console con{platform};
  ASSERT_TRUE(set_display_mode(con, 12));
  ASSERT_TRUE(set_window(con, -5e35f, -1e20f, 1.05e37f, 1e20f));
  draw_line(con, 1e-38f, 0, 1e-38f, 5e19f);
  draw_line_to(con, 2e-30f, -3e19f);
  draw_line_to(con, 1e37f, 9e19f);
  draw_line_to(con, 1.5e37f, 0);
  int lit = 0;
  for (auto p : con.surface.frame.pixels) lit += p != 0;
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, 4 * 640);
}

}  // namespace
}  // namespace travi
