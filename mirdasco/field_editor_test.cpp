/*
 * Checks the field editor by typing scripted keys into a console fixture and comparing what is
 * left on the screen. Each row of a table puts its starting text into the cells, runs edit_field
 * once over them and states the cells, exit code and chimes expected. A separate test looks at the
 * colours and at the cursor shown while a key is awaited.
 */
#include "mirdasco/field_editor.h"

#include <gtest/gtest.h>

#include <ostream>

#include "console/screen.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using namespace testing;

constexpr int ROW = 5;
constexpr int COLUMN = 20;

struct EditCase {
  const char* name;
  std::string before;  // the field's cells; its length is the width
  // The last key must be one that ends the editing and no earlier one may be, since the test
  // expects the whole script to be used up.
  std::vector<int> keys;
  std::string ditto;
  std::string after;
  int exit_code;
  int chimes;
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class FieldEditor : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditor, EditsTheCellsAndEndsOnAnExitKey) {
  const EditCase& c = GetParam();
  ConsoleFixture f;
  travi::locate(f.con, ROW, COLUMN);
  // The editor takes its starting text from the cells, so it must be on the screen before the
  // call.
  travi::write_text(f.con, c.before, false);
  f.keys(c.keys);
  const int width = static_cast<int>(c.before.size());
  EXPECT_EQ(edit_field(f.con, standard_exit_keys(), ROW, COLUMN, width, c.ditto), c.exit_code);
  EXPECT_EQ(f.text_at(ROW, COLUMN, width), c.after);
  EXPECT_EQ(f.hertz(), chimes(c.chimes));
  // A key left over would show that the editing ended before the script did.
  EXPECT_EQ(f.platform.keys_left(), 0u);
  EXPECT_EQ(f.con.screen.foreground, 7);
  EXPECT_EQ(f.con.screen.background, 0);
}

// An exit key cuts the field at the cursor: in "123.5  " two Rights put it on the third cell,
// which leaves "12", while on the first cell nothing is cut. In InsertInTheMiddle x and y push
// "bcd" to the right, the four cells keep "axyb", and the last Right goes behind the field so that
// Enter cuts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEditor,
    ::testing::Values(
        EditCase{"EnterAtFirstCellKeepsValue", "123.5  ", {ENTER}, "", "123.5  ", 1, 0},
        EditCase{"TypingCutsTheRest", "123.5  ", {'7', ENTER}, "", "7      ", 1, 0},
        EditCase{"PgDnCutsAtCursor", "123.5  ", {RIGHT, RIGHT, PGDN}, "", "12     ", 4, 0},
        EditCase{"PgUpCutsAtCursor", "123.5  ", {RIGHT, RIGHT, PGUP}, "", "12     ", 5, 0},
        EditCase{"UpCutsAtCursor", "123.5  ", {RIGHT, RIGHT, UP}, "", "12     ", 2, 0},
        EditCase{"HomeCutsAtCursor", "123.5  ", {RIGHT, RIGHT, HOME}, "", "12     ", 3, 0},
        EditCase{"FullFieldChimesAndKeepsAll", "   ", {'a', 'b', 'c', 'd', ENTER}, "", "abc", 1, 1},
        EditCase{"InsertDropsTheLastCharacter", "abc", {INS, 'x', LEFT, ENTER}, "", "xab", 1, 0},
        EditCase{"InsertInTheMiddle", "abcd", {RIGHT, INS, 'x', 'y', RIGHT, ENTER}, "", "axyb", 1, 0},
        EditCase{"LeftEndsInsertMode", "abcd", {INS, LEFT, 'x', RIGHT, RIGHT, RIGHT, ENTER}, "", "xbcd", 1, 1},
        EditCase{"BackspacePullsTheRestLeft", "abcde", {RIGHT, RIGHT, 8, RIGHT, RIGHT, RIGHT, RIGHT, ENTER}, "",
                 "acde ", 1, 0},
        EditCase{"DelPullsTheRestLeft", "abcde", {RIGHT, DEL, RIGHT, RIGHT, RIGHT, RIGHT, ENTER}, "", "acde ", 1,
                 0},
        EditCase{"BackspaceAtStartChimes", "abc", {8, ENTER}, "", "abc", 1, 1},
        EditCase{"DelBehindTheFieldChimes", "abc", {RIGHT, RIGHT, RIGHT, DEL, RIGHT, ENTER}, "", "abc", 1, 2},
        EditCase{"DittoOfTheRightLengthEndsLikeEnter", "abc", {RIGHT, DITTO}, "xyz", "xyz", 1, 0},
        EditCase{"DittoOfAnotherLengthChimes", "abc", {DITTO, ENTER}, "xy", "abc", 1, 1},
        EditCase{"RefusedKeysChime", "abc",
                 {travi::KEY_TAB, travi::KEY_ESC, travi::KEY_DOWN, travi::KEY_END, travi::KEY_F1, 0x85, ENTER}, "",
                 "abc", 1, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldEditorScreen, FieldCellsAreBlackOnWhiteAndTheCursorShowsTheMode) {
  ConsoleFixture f;
  f.keys({'a', INS, 'b', ENTER});
  edit_field(f.con, standard_exit_keys(), ROW, COLUMN, 4, "");
  const travi::Cell& typed = f.con.screen.at(ROW, COLUMN + 1);
  EXPECT_EQ(typed.foreground, 0);
  EXPECT_EQ(typed.background, 15);
  // Shown before each key: overwrite at 0, overwrite at 1, insert at 1.
  std::vector<travi::Cursor> waits;
  for (const auto& c : f.platform.shown_cursors) {
    // Hidden cursors are left out, as they would shift the places checked below.
    if (c.visible) waits.push_back(c);
  }
  // One wait for each of the four keys; a shorter list must stop the test before it is indexed.
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[0].column, COLUMN);
  EXPECT_EQ(waits[0].first_line, 6);
  EXPECT_EQ(waits[1].column, COLUMN + 1);
  EXPECT_EQ(waits[1].first_line, 6);
  EXPECT_EQ(waits[2].column, COLUMN + 1);
  EXPECT_EQ(waits[2].first_line, 3);
  EXPECT_EQ(waits[2].last_line, 7);
}

}  // namespace
}  // namespace mirdasco
