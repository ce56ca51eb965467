/*
 * Runs the screen operations on a Console over HeadlessPlatform and reads the result back from the
 * model. ScreenTest looks at the cells, colours and cursor of the 25-row text screen;
 * GraphicsTextTest repeats writing, scrolling and clearing in mode 12, where it looks for pixels
 * instead. Each test gets a fresh fixture, so rows and cursor positions do not carry over.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "tests/test_support.h"

namespace travi {
namespace {

using test::row_text;

// The text must fit the row: the difference is unsigned and would wrap for more than 80
// characters.
std::string padded(const std::string& text) { return text + std::string(SCREEN_COLUMNS - text.size(), ' '); }

struct ScreenTest : ::testing::Test {
  HeadlessPlatform platform;
  Console con{platform};

  // Row r holds "row r" so that scrolling shows.
  void number_rows() {
    // Placing each row with locate instead of a line end keeps row 25 from scrolling. Only the
    // first letters of a row are overwritten.
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      locate(con, row, 1);
      write_text(con, "row " + std::to_string(row), false);
    }
  }
};

TEST_F(ScreenTest, ClearScreenBlanksInCurrentColoursAndHomesTheCursor) {
  write_text(con, "junk", false);
  set_colours(con, 0, 7);
  locate(con, 12, 40);
  clear_screen(con);
  for (const Cell& cell : con.screen.cells) ASSERT_EQ(cell, (Cell{' ', 0, 7}));
  EXPECT_EQ(con.screen.cursor.row, 1);
  EXPECT_EQ(con.screen.cursor.column, 1);
}

TEST_F(ScreenTest, LocateKeepsOmittedSettings) {
  locate(con, 3, 4, false, 3, 7);
  locate(con, 5, 6);
  EXPECT_EQ(con.screen.cursor.row, 5);
  EXPECT_EQ(con.screen.cursor.column, 6);
  EXPECT_FALSE(con.screen.cursor.visible);
  EXPECT_EQ(con.screen.cursor.first_line, 3);
  EXPECT_EQ(con.screen.cursor.last_line, 7);
  locate(con, 5, 6, true);
  EXPECT_TRUE(con.screen.cursor.visible);
  EXPECT_EQ(con.screen.cursor.first_line, 3);
}

TEST_F(ScreenTest, WriteTextUsesCurrentColoursAndLeavesTheCursorAfterIt) {
  locate(con, 4, 10);
  set_colours(con, 0, 15);
  write_text(con, "AB", false);
  set_colours(con, 7, 0);
  write_text(con, "C", true);
  EXPECT_EQ(con.screen.at(4, 10), (Cell{'A', 0, 15}));
  EXPECT_EQ(con.screen.at(4, 11), (Cell{'B', 0, 15}));
  EXPECT_EQ(con.screen.at(4, 12), (Cell{'C', 7, 0}));
  EXPECT_EQ(con.screen.cursor.row, 5);
  EXPECT_EQ(con.screen.cursor.column, 1);
  EXPECT_EQ(read_cell(con, 4, 11), 'B');
}

TEST_F(ScreenTest, EveryByteIsAGlyph) {
  // The length is given because the bytes hold a zero, at which the plain constructor would stop
  // after 7.
  const std::string bytes = std::string("\x1b[2J\r\n\x07\x00\xff\xc4", 10);
  write_text(con, bytes, false);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    EXPECT_EQ(read_cell(con, 1, 1 + static_cast<int>(i)), static_cast<unsigned char>(bytes[i])) << i;
  EXPECT_EQ(con.screen.cursor.column, 11);
}

TEST_F(ScreenTest, FullBottomRowDoesNotScroll) {
  number_rows();
  locate(con, 25, 1);
  // The 80th glyph only leaves a wrap pending; the scroll waits for the next glyph or line end, so
  // the cursor stays at column 80.
  write_text(con, std::string(80, 'x'), false);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(row_text(con.screen, row), padded("row " + std::to_string(row)));
  EXPECT_EQ(row_text(con.screen, 25), std::string(80, 'x'));
  EXPECT_EQ(con.screen.cursor.row, 25);
  EXPECT_EQ(con.screen.cursor.column, 80);
}

TEST_F(ScreenTest, TextPastColumn80ContinuesOnTheNextRowAndScrollsAtTheBottom) {
  number_rows();
  locate(con, 24, 75);
  // Columns 75 to 80 take "abcdef", and "gh" goes to row 25 without a scroll.
  write_text(con, "abcdefgh", false);
  EXPECT_EQ(row_text(con.screen, 24).substr(74), "abcdef");
  EXPECT_EQ(row_text(con.screen, 25).substr(0, 4), "ghw ");  // over "row 25"
  locate(con, 25, 79);
  // X and Y fill columns 79 and 80; Z then makes the grid scroll, so the row they stand on becomes
  // row 24 and Z opens the new row 25.
  write_text(con, "XYZ", false);
  EXPECT_EQ(row_text(con.screen, 1), padded("row 2"));
  EXPECT_EQ(row_text(con.screen, 24).substr(78), "XY");
  EXPECT_EQ(row_text(con.screen, 25), padded("Z"));
  EXPECT_EQ(con.screen.cursor.row, 25);
  EXPECT_EQ(con.screen.cursor.column, 2);
}

TEST_F(ScreenTest, LineEndAfterAFullRowMovesOneRow) {
  locate(con, 3, 1);
  write_text(con, std::string(80, 'x'), true);
  EXPECT_EQ(con.screen.cursor.row, 4);
  EXPECT_EQ(con.screen.cursor.column, 1);
  number_rows();
  locate(con, 25, 1);
  // "last" covers four letters of "row 25" and leaves "25"; the line end then scrolls it to row
  // 24.
  write_text(con, "last", true);
  EXPECT_EQ(row_text(con.screen, 23), padded("row 24"));
  EXPECT_EQ(row_text(con.screen, 24), padded("last25"));
  EXPECT_EQ(row_text(con.screen, 25), padded(""));
  EXPECT_EQ(con.screen.cursor.row, 25);
}

TEST_F(ScreenTest, WriteNumberHasSignPositionAndTrailingBlank) {
  // 7 gives a blank for the sign, the digit and the trailing blank; -0.5 puts its minus in the
  // sign position and has no leading zero.
  write_number(con, 7, false);
  write_number(con, -0.5f, true);
  EXPECT_EQ(row_text(con.screen, 1).substr(0, 8), " 7 -.5  ");
  EXPECT_EQ(con.screen.cursor.row, 2);
}

TEST_F(ScreenTest, StreamHandlesLineEndsAndScrolls) {
  number_rows();
  locate(con, 24, 1);
  // The first line feed goes from row 24 to 25, the second scrolls once. The last CR returns to
  // column 1 without erasing, so "TH" replaces only two letters of "third".
  write_stream(con, "first\r\nsecond\r\nthird\rTH");
  EXPECT_EQ(row_text(con.screen, 1), padded("row 2"));
  EXPECT_EQ(row_text(con.screen, 22), padded("row 23"));
  EXPECT_EQ(row_text(con.screen, 23), padded("first4"));  // over "row 24"
  EXPECT_EQ(row_text(con.screen, 24), padded("second"));
  EXPECT_EQ(row_text(con.screen, 25), padded("THird"));
  EXPECT_EQ(con.screen.cursor.row, 25);
  EXPECT_EQ(con.screen.cursor.column, 3);
}

TEST_F(ScreenTest, StreamLineFeedKeepsTheColumnAndAFullLineEndsOnce) {
  // The bare LF after "ab" keeps column 3, so "cd" starts there. After the 80 x's the CR drops the
  // pending wrap and the LF moves one row, which puts z on row 4, not 5.
  write_stream(con, "ab\ncd\r\n" + std::string(80, 'x') + "\r\nz");
  EXPECT_EQ(row_text(con.screen, 1), padded("ab"));
  EXPECT_EQ(row_text(con.screen, 2), padded("  cd"));
  EXPECT_EQ(row_text(con.screen, 3), std::string(80, 'x'));
  EXPECT_EQ(row_text(con.screen, 4), padded("z"));
}

TEST_F(ScreenTest, EscapeSequenceInAStreamIsShownAsGlyphs) {
  write_stream(con, "\x1b[2J");
  EXPECT_EQ(read_cell(con, 1, 1), 27);
  EXPECT_EQ(read_cell(con, 1, 2), '[');
  EXPECT_EQ(read_cell(con, 1, 3), '2');
  EXPECT_EQ(read_cell(con, 1, 4), 'J');
  EXPECT_EQ(con.screen.cursor.column, 5);
}

TEST_F(ScreenTest, PresentShowsOnlyWhatChanged) {
  write_text(con, "shown", false);
  present(con);
  ASSERT_TRUE(platform.last_text.has_value());
  EXPECT_EQ(platform.last_text->at(1, 1).code, 's');
  // Emptied so that a second delivery would show.
  platform.last_text.reset();
  present(con);
  EXPECT_FALSE(platform.last_text.has_value());
}

}  // namespace
}  // namespace travi

namespace travi {
namespace {

// Text over a drawing: the same operations on the mode's grid of 30 rows.
struct GraphicsTextTest : ::testing::Test {
  HeadlessPlatform platform;
  Console con{platform};
  ModeInfo info{};

  void SetUp() override {
    ASSERT_TRUE(set_display_mode(con, 12));
    info = *mode_info(12);
  }

  // Whether the cell has a pixel other than 0, the background. Rows and columns are 1-based, so
  // cell (2, 5) starts at y = cell_height and x = 4 * cell_width.
  bool ink(int row, int column) const {
    const Framebuffer& frame = con.surface.frame;
    const int cell_width = frame.width / SCREEN_COLUMNS;
    for (int y = (row - 1) * info.cell_height; y < row * info.cell_height; ++y)
      for (int x = (column - 1) * cell_width; x < column * cell_width; ++x)
        if (frame.at(x, y) != 0) return true;
    return false;
  }
};

TEST_F(GraphicsTextTest, WritesOnTheModesGridAndScrollsPastItsLastRow) {
  ASSERT_EQ(info.text_rows, 30);
  locate(con, 30, 1);
  write_text(con, std::string(80, 'X'), false);
  EXPECT_TRUE(ink(30, 1));
  EXPECT_TRUE(ink(30, 80));
  EXPECT_FALSE(ink(29, 1));
  EXPECT_EQ(con.screen.cursor.row, 30);
  EXPECT_EQ(con.screen.cursor.column, 80);
  EXPECT_EQ(read_cell(con, 1, 1), ' ');

  // An empty text still carries out the line end: the full row 30 moves up to 29 and row 30
  // becomes background.
  write_text(con, "", true);
  EXPECT_TRUE(ink(29, 1));
  EXPECT_FALSE(ink(30, 1));
  EXPECT_EQ(con.screen.cursor.row, 30);
  EXPECT_EQ(con.screen.cursor.column, 1);

  clear_screen(con);
  for (int row : {1, 29, 30}) EXPECT_FALSE(ink(row, 1)) << row;
  EXPECT_EQ(con.screen.cursor.row, 1);
}

TEST_F(GraphicsTextTest, PresentShowsTheFrame) {
  locate(con, 2, 5);
  write_text(con, "M", false);
  EXPECT_TRUE(ink(2, 5));
  EXPECT_FALSE(ink(2, 6));
  present(con);
  ASSERT_FALSE(platform.graphics_frames.empty());
  EXPECT_EQ(platform.graphics_frames.back().pixels, con.surface.frame.pixels);
}

}  // namespace
}  // namespace travi
