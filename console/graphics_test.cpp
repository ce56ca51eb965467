/*
 * Drives mode selection, lines, fills and cell text through a console on a headless platform, then
 * reads the results straight from the framebuffer. Each test gets its own platform and console, so
 * no picture carries over to the next. The usual path is to set a mode, lay a window over the
 * screen, draw, and compare single pixels and whole-screen colour counts; the counts catch stray
 * pixels that spot checks miss. Window y grows upward and pixel rows downward, so expected rows
 * are often written as 199 - y.
 */
#include "console/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/platform/headless.h"
#include "console/screen.h"

namespace travi {
namespace {

// The console is built from the platform, so platform must stay declared first: members are built
// in this order and destroyed in reverse.
struct GraphicsTest : ::testing::Test {
  HeadlessPlatform platform;
  Console con{platform};

  Console& in_mode(int mode) {
    EXPECT_TRUE(set_display_mode(con, mode));
    return con;
  }
  const Framebuffer& frame() const { return con.surface.frame; }
  int pixel(int x, int y) const { return frame().at(x, y); }
  int count(int colour) const {
    int n = 0;
    for (auto p : frame().pixels) n += p == colour;
    return n;
  }
};

// The chain tries 12, 11, 8, 2 and 3 in that order. With only 2 accepted it stops after four
// attempts; with none accepted it returns 0 and the display stays in text mode.
TEST_F(GraphicsTest, ChainStopsAtTheFirstAcceptedMode) {
  struct Case {
    std::set<int> accepted;
    std::vector<int> attempts;
    int result;
  };
  const std::vector<Case> cases = {
      {{2, 3, 8, 11, 12}, {12}, 12},
      {{2}, {12, 11, 8, 2}, 2},
      {{3}, {12, 11, 8, 2, 3}, 3},
      {{}, {12, 11, 8, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    p.accept_modes(c.accepted);
    Console console(p);
    EXPECT_EQ(select_graphics_mode(console), c.result);
    EXPECT_EQ(p.mode_attempts, c.attempts);
    EXPECT_EQ(display_mode(console), c.result);
  }
}

TEST_F(GraphicsTest, ModeTwelveIsA640By480ScreenWithThirtyTextRows) {
  ASSERT_EQ(select_graphics_mode(con), 12);
  EXPECT_EQ(frame().width, 640);
  EXPECT_EQ(frame().height, 480);
  EXPECT_EQ(frame().pixels.size(), 640u * 480u);
  EXPECT_EQ(count(0), 640 * 480);
  EXPECT_EQ(mode_info(12)->text_rows, 30);
  // The bottom text row is row 30: text written there lands in the last 16
  // pixel lines.
  locate(con, 30, 1);
  write_text(con, "\xDB", false);
  EXPECT_EQ(pixel(0, 479), 15);
  EXPECT_EQ(pixel(0, 464), 15);
  EXPECT_EQ(pixel(0, 463), 0);
}

TEST_F(GraphicsTest, ModesHaveTheirSizesAndCellHeights) {
  struct Case {
    int mode, width, height, colours, rows, cell;
  };
  // Rows times cell height gives the screen height except in mode 3, where 25 * 14 = 350 is two
  // lines more than 348 and the bottom row is cut short.
  for (const Case c : {Case{12, 640, 480, 16, 30, 16}, Case{11, 640, 480, 2, 30, 16}, Case{8, 640, 200, 16, 25, 8},
                       Case{2, 640, 200, 2, 25, 8}, Case{3, 720, 348, 2, 25, 14}}) {
    const auto info = mode_info(c.mode);
    ASSERT_TRUE(info) << c.mode;
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height);
    EXPECT_EQ(info->colours, c.colours);
    EXPECT_EQ(info->text_rows, c.rows);
    EXPECT_EQ(info->cell_height, c.cell);
  }
  EXPECT_FALSE(mode_info(0));
  EXPECT_FALSE(mode_info(7));
}

TEST_F(GraphicsTest, RefusedModeLeavesTheDisplayAsItWas) {
  platform.accept_modes({2});
  in_mode(2);
  // No window is set, so the coordinates are plain pixels. Both ends are lit: 10 to 20 makes the
  // 11 pixels counted after the refusal.
  draw_line(con, 10, 10, 20, 10);
  EXPECT_FALSE(set_display_mode(con, 12));
  EXPECT_EQ(display_mode(con), 2);
  EXPECT_EQ(frame().width, 640);
  EXPECT_EQ(count(1), 11);
}

TEST_F(GraphicsTest, ModeZeroBringsBackAClearedTextScreen) {
  write_text(con, "ABC", false);
  in_mode(12);
  // Lowered first, so that the check below passes only if the mode change itself raises it.
  con.changed = false;
  ASSERT_TRUE(set_display_mode(con, 0));
  EXPECT_EQ(display_mode(con), 0);
  EXPECT_TRUE(frame().pixels.empty());
  EXPECT_TRUE(con.changed);
  EXPECT_EQ(read_cell(con, 1, 1), ' ');
  EXPECT_EQ(con.screen.cursor.row, 1);
  EXPECT_EQ(con.screen.cursor.column, 1);
  present(con);
  ASSERT_TRUE(platform.last_text);
  EXPECT_EQ(platform.last_text->at(1, 2).code, ' ');
}

TEST_F(GraphicsTest, WindowPutsYUpwardOverTheWholeScreen) {
  in_mode(12);
  ASSERT_TRUE(set_window(con, 0, 0, 100, 100));
  // The window's 0 to 100 spans pixels 0 to 639 across, so 50 falls on 319.5 and is expected on
  // 320. A line of no length lights one pixel.
  draw_line(con, 50, 50, 50, 50);
  draw_line(con, 0, 0, 0, 0, {.colour = 2});
  draw_line(con, 100, 100, 100, 100, {.colour = 3});
  EXPECT_EQ(pixel(320, 240), 15);  // the centre of 640 x 480
  EXPECT_EQ(pixel(0, 479), 2);     // lower left corner
  EXPECT_EQ(pixel(639, 0), 3);     // upper right corner
  EXPECT_EQ(count(0), 640 * 480 - 3);
}

TEST_F(GraphicsTest, CallerErrorsDrawNothing) {
  EXPECT_FALSE(draw_line(con, 0, 0, 10, 10));
  EXPECT_FALSE(draw_line_to(con, 10, 10));
  EXPECT_FALSE(flood_fill(con, 1, 1, 1));
  EXPECT_FALSE(set_window(con, 0, 0, 1, 1));
  in_mode(2);
  // A window without width or height gives no scale from its units to pixels, so it is refused.
  EXPECT_FALSE(set_window(con, 5, 0, 5, 1));
  EXPECT_FALSE(set_window(con, 0, 3, 1, 3));
  ASSERT_TRUE(set_window(con, 0, 0, 10, 10));
  EXPECT_FALSE(set_window(con, 0, 0, 0, 0));
  // The window of before still holds.
  draw_line(con, 10, 10, 10, 10);
  EXPECT_EQ(pixel(639, 0), 1);
  EXPECT_EQ(count(1), 1);
}

TEST_F(GraphicsTest, DashPatternRunsFromTheMostSignificantBit) {
  in_mode(12);
  set_window(con, 0, 0, 100, 100);
  // The 16 bits repeat along the line as four lit, four dark: x 0 to 3 lit, 4 to 7 dark, 320 of
  // 640 in all. Without a colour the line takes the mode's highest, 15.
  ASSERT_TRUE(draw_line(con, 0, 0, 100, 0, {.colour = std::nullopt, .pattern = 0xF0F0}));
  for (int x = 0; x < 640; ++x) EXPECT_EQ(pixel(x, 479), (x / 4) % 2 == 0 ? 15 : 0) << x;
  EXPECT_EQ(count(15), 320);
}

TEST_F(GraphicsTest, LinesToFarPointsAreClippedAndKeepTheirSlope) {
  in_mode(2);
  set_window(con, 0, 0, 100, 100);
  // From the left edge halfway up to a point far beyond the right edge on
  // the same level: exactly the row across the screen.
  ASSERT_TRUE(draw_line(con, 0, 50, 1e9f, 50));
  // Steps of 71 touch both edges, since 9 * 71 = 639.
  for (int x = 0; x < 640; x += 71) EXPECT_EQ(pixel(x, 100), 1) << x;
  EXPECT_EQ(count(1), 640);
  clear_frame(con);
  draw_line(con, -1e30f, -1e30f, 2e30f, 2e30f);
  EXPECT_GT(count(1), 0);
}

TEST_F(GraphicsTest, LineToStartsAtTheCurrentPoint) {
  in_mode(2);
  set_window(con, 0, 0, 639, 199);
  draw_line(con, 10, 100, 20, 100);
  ASSERT_TRUE(draw_line_to(con, 20, 110));
  EXPECT_EQ(con.surface.current_x, 20);
  EXPECT_EQ(con.surface.current_y, 110);
  for (int y = 89; y <= 99; ++y) EXPECT_EQ(pixel(20, y), 1) << y;
  // The second line covers rows 99 to 89, 11 pixels, but shares its first with the end of the line
  // before, so it adds only 10.
  EXPECT_EQ(count(1), 11 + 10);
}

TEST_F(GraphicsTest, ColourIsClampedToTheModesHighest) {
  in_mode(2);
  draw_line(con, 0, 0, 0, 0, {.colour = 2});
  EXPECT_EQ(pixel(0, 0), 1);
  in_mode(8);
  draw_line(con, 0, 0, 0, 0, {.colour = 40});
  draw_line(con, 1, 0, 1, 0);
  EXPECT_EQ(pixel(0, 0), 15);
  EXPECT_EQ(pixel(1, 0), 15);
}

TEST_F(GraphicsTest, BoxDrawsTheOutlineOnly) {
  in_mode(8);
  set_window(con, 0, 0, 639, 199);
  ASSERT_TRUE(draw_line(con, 10, 10, 20, 30, {.colour = 4, .shape = Shape::box}));
  // The box is 11 wide and 21 high; the corners belong to the horizontal sides, which leaves 19
  // for each vertical one.
  EXPECT_EQ(count(4), 2 * 11 + 2 * 19);
  EXPECT_EQ(pixel(10, 199 - 10), 4);
  EXPECT_EQ(pixel(20, 199 - 30), 4);
  EXPECT_EQ(pixel(15, 199 - 20), 0);
  EXPECT_EQ(con.surface.current_x, 20);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColourOnly) {
  in_mode(8);
  set_window(con, 0, 0, 639, 199);
  draw_line(con, 100, 50, 200, 150, {.colour = 4, .shape = Shape::box});
  // A line of another colour inside does not stop the fill; the fill
  // covers it.
  draw_line(con, 120, 100, 180, 100, {.colour = 2});
  ASSERT_TRUE(flood_fill(con, 150, 70, 1, 4));
  // The border stands at 100 and 200 across and at 50 and 150 up, so 99 by 99 pixels lie inside
  // it.
  EXPECT_EQ(count(1), 99 * 99);
  EXPECT_EQ(count(2), 0);
  EXPECT_EQ(count(4), 2 * 101 + 2 * 99);
  EXPECT_EQ(pixel(50, 50), 0);
}

TEST_F(GraphicsTest, FloodFillOfTheWholeScreenNeedsNoRecursion) {
  in_mode(12);
  // With no border colour given, the fill colour itself is the border. A fill that called itself
  // for each pixel could go 307200 calls deep.
  ASSERT_TRUE(flood_fill(con, 5, 5, 9));
  EXPECT_EQ(count(9), 640 * 480);
  // Seeded on the border colour: nothing to paint.
  flood_fill(con, 5, 5, 9);
  EXPECT_EQ(count(9), 640 * 480);
}

TEST_F(GraphicsTest, TextPaintsWholeCellsWithTheFontGlyphs) {
  struct Case {
    int mode, row, column;
  };
  for (const Case c : {Case{12, 30, 80}, Case{2, 25, 1}, Case{3, 1, 40}, Case{3, 25, 2}}) {
    in_mode(c.mode);
    const ModeInfo info = *mode_info(c.mode);
    const int width = info.width / 80;
    // The screen is filled with colour 1 first, so a cell that left its background unpainted would
    // fail the comparison with 0.
    flood_fill(con, 0, 0, 1);
    draw_text_cells(con, c.row, c.column, "A");
    const auto glyph = glyph_rows(info.cell_height, 'A');
    int set = 0;
    for (int line = 0; line < info.cell_height; ++line) {
      const int y = (c.row - 1) * info.cell_height + line;
      if (y >= info.height) break;
      for (int x = 0; x < width; ++x) {
        // Bit 7 is the leftmost pixel. The test x < 8 must come first: the ninth column of mode 3
        // has no bit, and the shift count would be negative there.
        const bool on = x < 8 && (glyph[line] >> (7 - x)) & 1;
        set += on;
        EXPECT_EQ(pixel((c.column - 1) * width + x, y), on ? info.colours - 1 : 0) << c.mode << " " << line << " " << x;
      }
    }
    EXPECT_GT(set, 10) << c.mode;
  }
}

TEST_F(GraphicsTest, BoxCharactersJoinAcrossNinePixelCells) {
  in_mode(3);
  // The literal is split because A is a hex digit and would otherwise be read as part of the
  // escape before it.
  draw_text_cells(con, 1, 1, "\xC4\xC4" "A");
  const auto line = glyph_rows(14, 0xC4);
  int row = 0;
  while (line[row] == 0) ++row;
  // Two nine-pixel cells cover x 0 to 17 without a gap at 8, while the letter's ninth column, x
  // 26, stays blank.
  for (int x = 0; x < 18; ++x) EXPECT_EQ(pixel(x, row), 1) << x;
  EXPECT_EQ(pixel(26, row), 0);
}

TEST_F(GraphicsTest, TextOutsideTheGridIsDropped) {
  in_mode(2);
  draw_text_cells(con, 26, 1, "A");
  draw_text_cells(con, 1, 0, "\xDB");
  draw_text_cells(con, 1, 80, "\xDB\xDB");
  // One block of 8 by 8 remains: the second character at column 80 is dropped, not wrapped to the
  // next row.
  EXPECT_EQ(count(1), 8 * 8);
  EXPECT_EQ(pixel(639, 7), 1);
}

TEST_F(GraphicsTest, TextLayerRecordsTheWrittenCellsAndFollowsTheDrawing) {
  in_mode(12);
  const TextLayer& text = frame().text;
  ASSERT_EQ(text.rows, 30);
  locate(con, 14, 23);
  write_text(con, "A\x85", false);
  draw_text_cells(con, 1, 80, "XY");
  draw_text_cells(con, 31, 1, "X");
  int written = 0;
  for (const auto& cell : text.cells) written += cell.has_value();
  // Only A, 0x85 and X count; Y would stand in column 81 and the last X in row 31 of 30.
  EXPECT_EQ(written, 3);
  EXPECT_EQ(text.at(14, 23), 'A');
  EXPECT_EQ(text.at(14, 24), 0x85);
  EXPECT_EQ(text.at(1, 80), 'X');
  // Writing past the bottom row scrolls the text with the pixels.
  locate(con, 30, 1);
  write_text(con, "Z", true);
  EXPECT_EQ(text.at(13, 23), 'A');
  EXPECT_EQ(text.at(29, 1), 'Z');
  EXPECT_FALSE(text.at(14, 23));
  EXPECT_FALSE(text.at(30, 1));
  clear_screen(con);
  for (const auto& cell : text.cells) EXPECT_FALSE(cell);
  write_text(con, "A", false);
  in_mode(2);
  // A mode change starts an empty layer with the new mode's rows, so the A just written at 1, 1 is
  // gone.
  EXPECT_EQ(frame().text.rows, 25);
  EXPECT_FALSE(frame().text.at(1, 1));
}

}  // namespace
}  // namespace travi
