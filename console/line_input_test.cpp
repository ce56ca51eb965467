/*
 * Feeds typed lines to the number and text prompts and checks both the value returned and the rows
 * left on the screen. Input is queued before each call, because a prompt returns only once an
 * entry is accepted; a refused entry therefore needs a good one queued behind it. The screen is
 * cleared between cases so that the row numbers hold.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/plain_text.h"
#include "tests/test_support.h"

namespace travi {
namespace {

// A row without the blanks after its text.
std::string row_text(const Console& con, int row) {
  return without_trailing_blanks(test::row_text(con.screen, row));
}

struct LineInputTest : ::testing::Test {
  HeadlessPlatform platform;
  Console con{platform};

  void enter(const std::string& text) {
    platform.type(text);
    platform.push_key(KEY_ENTER);
  }
};

TEST_F(LineInputTest, NumberEntries) {
  struct Case {
    const char* typed;
    float value;
  };
  // Blank entries count as 0, a point needs digits on one side only, and D serves as an exponent
  // mark like E: 2d-1 is 0.2.
  for (const Case& c : {Case{"12.5", 12.5f}, Case{" 12.5 ", 12.5f}, Case{"", 0}, Case{"   ", 0}, Case{"-.5", -0.5f},
                        Case{"+3", 3}, Case{"1.5E3", 1500}, Case{"2d-1", 0.2f}, Case{"7.", 7}}) {
    clear_screen(con);
    enter(c.typed);
    EXPECT_FLOAT_EQ(ask_line_number(con, "L"), c.value) << '"' << c.typed << '"';
    EXPECT_EQ(platform.keys_left(), 0u) << c.typed;
  }
}

TEST_F(LineInputTest, RefusedNumbersAreAskedAgainWithANotice) {
  // Most of these break the number's form, such as a lone point or an exponent without digits.
  // 1E99 is well formed but too large for a float, so it is refused after conversion.
  for (const char* refused : {"abc", "1,2", "1 2", "12a", ".", "1E", "--1", "\"3\"", "1E99"}) {
    clear_screen(con);
    enter(refused);
    enter("4");
    EXPECT_FLOAT_EQ(ask_line_number(con, "LUCE"), 4) << refused;
    EXPECT_EQ(row_text(con, 1), std::string("LUCE? ") + refused);
    EXPECT_EQ(row_text(con, 2), "?Dato non valido, ripetere");
    EXPECT_EQ(row_text(con, 3), "LUCE? 4");
    EXPECT_EQ(con.screen.cursor.row, 4);
    EXPECT_EQ(con.screen.cursor.column, 1);
  }
}

TEST_F(LineInputTest, TextEntries) {
  struct Case {
    const char* typed;
    const char* text;
  };
  // Quotes keep inner blanks and commas; a quote that is never closed takes the rest of the entry.
  for (const Case& c : {Case{"abc", "abc"}, Case{"  TRAVE 1  ", "TRAVE 1"}, Case{"", ""},
                        Case{"\" A, B \"", " A, B "}, Case{"  \"x,y\"  ", "x,y"}, Case{"\"open", "open"},
                        Case{"\"\"", ""}}) {
    clear_screen(con);
    enter(c.typed);
    EXPECT_EQ(ask_line_text(con, ""), c.text) << c.typed;
    EXPECT_EQ(platform.keys_left(), 0u) << c.typed;
  }
}

TEST_F(LineInputTest, RefusedTextsAreAskedAgain) {
  for (const char* refused : {"a,b", "\"a\",b", "\"a\" b"}) {
    clear_screen(con);
    enter(refused);
    enter("ok");
    EXPECT_EQ(ask_line_text(con, "NOME"), "ok") << refused;
    EXPECT_EQ(row_text(con, 2), "?Dato non valido, ripetere");
    EXPECT_EQ(row_text(con, 3), "NOME? ok");
  }
}

TEST_F(LineInputTest, PromptFollowsTextAlreadyOnTheRowAndBackspaceErases) {
  locate(con, 5, 10);
  write_text(con, "VALORE", false);
  platform.type("12x");
  // Backspace removes the x, and the left arrow, a negative code, is ignored rather than moving
  // the cursor, so 3 lands after 12.
  platform.push_keys({KEY_BACKSPACE, KEY_LEFT, '3', KEY_ENTER});
  EXPECT_FLOAT_EQ(ask_line_number(con, ""), 123);
  EXPECT_EQ(row_text(con, 5), "         VALORE? 123");
  EXPECT_EQ(con.screen.cursor.row, 6);
}

TEST_F(LineInputTest, BackspaceAcrossARowEnd) {
  // The prompt takes columns 78 and 79, so a lands in column 80 and b and c on row 4. The third
  // backspace must step back over the row end; the fourth finds the line empty and must not rub
  // out the prompt.
  locate(con, 3, 78);
  platform.type("abc");
  platform.push_keys({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, 'z', KEY_ENTER});
  EXPECT_EQ(ask_line_text(con, ""), "z");
  EXPECT_EQ(row_text(con, 3), std::string(77, ' ') + "? z");
  EXPECT_EQ(row_text(con, 4), "");
  EXPECT_EQ(con.screen.cursor.row, 4);
}

TEST_F(LineInputTest, ControlKeysAreNotTakenAndTheBottomRowScrolls) {
  locate(con, 25, 1);
  // Escape is dropped, so the characters after it are plain text and no screen command. Enter on
  // row 25 scrolls the line up to row 24.
  platform.push_keys({KEY_ESC, '[', '2', 'J', KEY_TAB, KEY_CTRL_ENTER, KEY_UP, 0xC4, KEY_ENTER});
  EXPECT_EQ(ask_line_text(con, ""), "[2J\xC4");
  EXPECT_EQ(row_text(con, 24), "? [2J\xC4");
  EXPECT_EQ(con.screen.cursor.row, 25);
}

}  // namespace
}  // namespace travi
