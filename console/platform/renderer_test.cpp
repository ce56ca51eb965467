#include "console/platform/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>

#include "console/console.h"
#include "console/model/cp437.h"
#include "console/platform/headless.h"
#include "console/screen.h"

namespace travi {
namespace {

// The renderer's bytes played into a terminal emulator, read back as cells.
class Emulator {
 public:
  Emulator() : vt_(vterm_new(25, 80), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    callbacks_.bell = [](void* user) { ++static_cast<Emulator*>(user)->bells; return 1; };
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      auto* self = static_cast<Emulator*>(user);
      if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean;
      if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
      if (prop == VTERM_PROP_CURSORBLINK) self->cursor_blink = value->boolean;
      return 1;
    };
    callbacks_.sb_pushline = [](int cols, const VTermScreenCell* cells, void* user) {
      std::string line;
      for (int i = 0; i < cols && cells[i].chars[0] != 0; ++i) line += static_cast<char>(cells[i].chars[0]);
      static_cast<Emulator*>(user)->history.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  void play(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }

  int bells = 0;
  std::vector<std::string> history;  // rows scrolled off the top, trailing blanks cut
  bool cursor_visible = true;
  int cursor_shape = 0;
  bool cursor_blink = true;  // until a shape says otherwise

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// ANSI colour index a PC colour shows as.
int ansi_index(int pc) {
  static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return order[pc & 7] + (pc >= 8 ? 8 : 0);
}

void expect_shows(const Emulator& emulator, const Screen& screen) {
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const Cell& want = screen.at(row, column);
      const VTermScreenCell got = emulator.cell(row, column);
      ASSERT_EQ(got.chars[0], static_cast<uint32_t>(cp437_glyph(want.code))) << row << "," << column;
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg));
      ASSERT_EQ(got.fg.indexed.idx, ansi_index(want.foreground)) << row << "," << column;
      ASSERT_EQ(got.bg.indexed.idx, ansi_index(want.background)) << row << "," << column;
    }
  }
  EXPECT_EQ(emulator.cursor().row, screen.cursor.row - 1);
  EXPECT_EQ(emulator.cursor().col, screen.cursor.column - 1);
  EXPECT_EQ(emulator.cursor_visible, screen.cursor.visible);
}

Screen frame_with_every_code() {
  Screen screen;
  for (int i = 0; i < 256; ++i) {
    Cell& cell = screen.cells[static_cast<std::size_t>(i) * 7];
    cell.code = static_cast<std::uint8_t>(i);
    cell.foreground = static_cast<std::uint8_t>(i % 16);
    cell.background = static_cast<std::uint8_t>((i / 16) % 8);
  }
  screen.at(25, 80).code = 217;  // the bottom-right corner must not scroll
  screen.at(1, 1).code = 218;
  screen.cursor = Cursor{12, 32, true, 6, 7};
  return screen;
}

TEST(Renderer, FirstFrameShowsEveryCellAsItsGlyphWithoutControlEffects) {
  Emulator emulator;
  Renderer renderer;
  const Screen screen = frame_with_every_code();
  const std::string bytes = renderer.render(screen);
  emulator.play(bytes);
  expect_shows(emulator, screen);
  EXPECT_EQ(emulator.bells, 0);  // code 7 is a glyph, not the bell
  for (unsigned char c : bytes) {
    EXPECT_TRUE(c >= 0x20 || c == 0x1B) << "raw control byte " << int(c);
  }
}

// A report written to the screen: the rows that leave the top go into
// the terminal's history, in order, and the screen ends as the model.
TEST(Renderer, RowsScrolledOffTheModelScrollOffTheTerminal) {
  HeadlessPlatform platform;
  Console con(platform);
  Emulator emulator;
  Renderer renderer;
  std::vector<std::string> lines;
  const auto write_lines = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      lines.push_back("line " + std::to_string(i));
      write_stream(con, lines.back() + "\r\n");
    }
    emulator.play(renderer.render(con.screen));
    con.screen.scrolled_off.clear();  // shown, as present() does
    ASSERT_NO_FATAL_FAILURE(expect_shows(emulator, con.screen));
  };
  write_lines(1, 10);  // no scroll yet
  EXPECT_TRUE(emulator.history.empty());
  write_lines(11, 30);  // 6 rows scroll off
  write_lines(31, 100);  // more than a screenful at once
  // 100 lines and the empty row the cursor stands on: 76 left the top.
  EXPECT_EQ(emulator.history, std::vector<std::string>(lines.begin(), lines.begin() + 76));
}

// Outside UTF-8 a cell is one byte: no byte above 127 in ASCII, and every
// glyph at its own column.
TEST(Renderer, AsciiTerminalGetsOneByteACell) {
  Emulator emulator;
  Renderer renderer;
  renderer.set_charset(Charset::ascii);
  const Screen screen = frame_with_every_code();
  const std::string bytes = renderer.render(screen);
  for (unsigned char c : bytes) ASSERT_LT(c, 0x80);
  emulator.play(bytes);
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      std::string expected;
      append_glyph(expected, screen.at(row, column).code, Charset::ascii);
      ASSERT_EQ(emulator.cell(row, column).chars[0], static_cast<uint32_t>(expected[0])) << row << "," << column;
    }
  }
}

// Lines and corners through the terminal's alternate character set, one
// byte each, switched off again before anything else.
TEST(Renderer, AsciiTerminalDrawsLinesWithItsAlternateCharacterSet) {
  Emulator emulator;
  Renderer renderer;
  renderer.set_charset(Charset::ascii);
  renderer.set_alternate_charset(alternate_charset("``aaffggjjkkllmmnnooqqttuuvvwwxx", "\x1b(0", "\x1b(B"));
  Screen screen;
  const std::uint8_t row[] = {0xC9, 0xCD, 0xBB, 'A', 0xDA, 0xC4, 0xBF, 0x85, 0xB3};
  for (std::size_t i = 0; i < sizeof row; ++i) screen.at(1, static_cast<int>(i) + 1).code = row[i];
  const std::string bytes = renderer.render(screen);
  for (unsigned char c : bytes) ASSERT_LT(c, 0x80);
  EXPECT_EQ(bytes.substr(bytes.rfind("\x1b(") - 1, 4), "x\x1b(B");  // switched off at the end
  emulator.play(bytes);
  const char32_t shown[] = {0x250C, 0x2500, 0x2510, 'A', 0x250C, 0x2500, 0x2510, 'a', 0x2502};
  for (std::size_t i = 0; i < sizeof row; ++i)
    EXPECT_EQ(emulator.cell(1, static_cast<int>(i) + 1).chars[0], static_cast<uint32_t>(shown[i])) << i;
}

TEST(Renderer, UnchangedFrameWritesNothingAndOneChangedCellOnlyThatCell) {
  Renderer renderer;
  Screen screen;
  renderer.render(screen);
  EXPECT_EQ(renderer.render(screen), "");
  screen.at(5, 10).code = 'X';
  EXPECT_EQ(renderer.render(screen), "\x1b[?25l\x1b[5;10HX\x1b[1;1H\x1b[?25h");
}

TEST(Renderer, ChangesOverManyFramesKeepTheTerminalEqualToTheModel) {
  Emulator emulator;
  Renderer renderer;
  Screen screen;
  std::mt19937 random(7);
  for (int frame = 0; frame < 40; ++frame) {
    for (int k = 0; k < 60; ++k) {
      // Clustered changes, runs to the end of rows included.
      const int row = 1 + static_cast<int>(random() % 25);
      const int column = frame % 3 == 0 ? 80 - k % 4 : 1 + static_cast<int>(random() % 80);
      Cell& cell = screen.at(row, column);
      cell.code = static_cast<std::uint8_t>(random());
      cell.foreground = static_cast<std::uint8_t>(random() % 16);
      cell.background = static_cast<std::uint8_t>(random() % 8);
    }
    screen.cursor.row = 1 + static_cast<int>(random() % 25);
    screen.cursor.column = 1 + static_cast<int>(random() % 80);
    screen.cursor.visible = frame % 5 != 0;
    emulator.play(renderer.render(screen));
    ASSERT_NO_FATAL_FAILURE(expect_shows(emulator, screen)) << "frame " << frame;
    if (frame == 20) {
      // A cleared terminal: the next frame redraws everything.
      emulator.play("\x1b[0m\x1b[H\x1b[2J");
      renderer.invalidate();
    }
  }
}

TEST(Renderer, CursorShapes) {
  struct {
    int first, last, shape;
  } cases[] = {
      {6, 7, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {3, 7, VTERM_PROP_CURSORSHAPE_BLOCK},
      {0, 7, VTERM_PROP_CURSORSHAPE_BLOCK},
      {7, 7, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  Emulator emulator;
  Renderer renderer;
  Screen screen;
  for (const auto& c : cases) {
    screen.cursor.first_line = c.first;
    screen.cursor.last_line = c.last;
    emulator.play(renderer.render(screen));
    EXPECT_EQ(emulator.cursor_shape, c.shape) << c.first << "-" << c.last;
    // The program blinks the cursor itself; the terminal must not as well.
    EXPECT_FALSE(emulator.cursor_blink) << c.first << "-" << c.last;
  }
  screen.cursor.visible = false;
  emulator.play(renderer.render(screen));
  EXPECT_FALSE(emulator.cursor_visible);
}

}  // namespace
}  // namespace travi
