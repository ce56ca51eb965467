/*
 * Feeds edit_masked_field queued keys on a headless console and checks what comes back: the number
 * of the end key, the edited text, the cells and colours on screen, the cursor shapes and the
 * chimes. Tests in which timing does not matter go through FieldEdit::edit, which queues the keys
 * and then runs the editor on them. Timed keys, or a width that differs from the text, need a
 * direct call to edit_masked_field. Since an end key blanks the field from a cursor inside it,
 * many key lists move back to offset 0 before Enter, so that the whole text can be compared.
 */
#include "lorvante/masked_field.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/keyboard.h"
#include "console/run_error.h"
#include "lorvante/field_test_support.h"

namespace lorvante {
namespace {

using travi::KEY_BACKSPACE;
using travi::KEY_DEL;
using travi::KEY_DITTO;
using travi::KEY_ENTER;
using travi::KEY_INS;
using travi::KEY_LEFT;
using travi::KEY_RIGHT;
using travi::KEY_UP;

// The field stands away from row 1, where the length fault writes its message, and has free cells
// on both sides whose colours can be checked.
constexpr int ROW = 10;
constexpr int COLUMN = 20;

struct FieldEdit : testing::ConsoleFixture {
  // The order gives the results: Enter returns 1 and Up returns 2. A test that needs other end
  // keys replaces the list before it edits.
  std::vector<int> end_keys{KEY_ENTER, KEY_UP};

  // The width is taken from the text itself, so the length fault cannot arise here. The keys go
  // behind those already queued and have to include one that ends the editing.
  int edit(int field_type, std::string& text, const std::vector<int>& keys, const std::string& ditto = "") {
    platform.push_keys(keys);
    return edit_masked_field(con, field_type, end_keys, ROW, COLUMN, static_cast<int>(text.size()), ditto, text);
  }
};

std::vector<int> repeat(int key, int times) { return std::vector<int>(static_cast<std::size_t>(times), key); }
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An end key blanks from the cursor to the end of the field, but only from a cursor behind the
// first character. At offset 0 the old value stays, so Enter alone accepts it, and at offset 8,
// just past the field, nothing is left to blank.
TEST(MaskedField, EndKeyBlanksTheFieldFromACursorInsideIt) {
  struct Case {
    const char* name;
    std::vector<int> moves;
    const char* result;
  };
  // Five steps right and three left give offset 2, so "12" stays and six blanks follow it.
  const Case cases[] = {
      {"offset 2", join(repeat(KEY_RIGHT, 5), repeat(KEY_LEFT, 3)), "12      "},
      {"offset 0", {}, "12345   "},
      {"offset 8", repeat(KEY_RIGHT, 8), "12345   "},
  };
  for (const Case& c : cases) {
    FieldEdit f;
    std::string text = "12345   ";
    EXPECT_EQ(f.edit(NUMERIC_FIELD, text, join(c.moves, {KEY_ENTER})), 1) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(f.text_at(ROW, COLUMN, 8), c.result) << c.name;
    EXPECT_TRUE(f.coloured(ROW, COLUMN, 8, 0, 7)) << c.name;
    EXPECT_TRUE(f.tone_hertz().empty()) << c.name;
  }
}

TEST(MaskedField, ReportsWhichEndKeyAndLeavesNormalColours) {
  FieldEdit f;
  std::string text = "ab";
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_UP}), 2);
  EXPECT_EQ(f.con.screen.foreground, 7);
  EXPECT_EQ(f.con.screen.background, 0);
  EXPECT_TRUE(f.coloured(ROW, COLUMN - 1, 1, 7, 0));
  EXPECT_TRUE(f.coloured(ROW, COLUMN + 2, 1, 7, 0));
}

// Four characters fill the field and leave the cursor at offset 4, so the q finds no place and
// chimes. Enter at that offset blanks nothing.
TEST(MaskedField, OverwriteReplacesUpToTheEndThenChimes) {
  FieldEdit f;
  std::string text = "ABCD";
  f.platform.type("wxyzq");
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_ENTER}), 1);
  EXPECT_EQ(text, "wxyz");
  EXPECT_EQ(f.text_at(ROW, COLUMN, 4), "wxyz");
  EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(1));
}

// From offset 1 the x makes "AxBC" and the y "AxyB", dropping D and then C. Three Lefts bring the
// cursor from 3 back to 0 before Enter.
TEST(MaskedField, InsertShiftsRightAndLosesTheLastCharacter) {
  FieldEdit f;
  std::string text = "ABCD";
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_RIGHT, KEY_INS, 'x', 'y', KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_ENTER}), 1);
  EXPECT_EQ(text, "AxyB");
  EXPECT_EQ(f.text_at(ROW, COLUMN, 4), "AxyB");
}

TEST(MaskedField, CursorBlinksInTheShapeOfTheMode) {
  // Ins, then Left (which leaves insert mode); each key comes after a pause.
  FieldEdit f;
  std::string text = "ABCD";
  f.platform.push_key(KEY_INS, 0.6);
  f.platform.push_key(KEY_RIGHT, 1.2);
  f.platform.push_key(KEY_ENTER, 1.8);
  EXPECT_EQ(edit_masked_field(f.con, TEXT_FIELD, f.end_keys, ROW, COLUMN, 4, "", text), 1);

  // Finds the last cursor shown up to time t, or null when there was none yet. It relies on the
  // list being in time order; the small tolerance absorbs rounding in the clock sums.
  const auto shown_at = [&](double t) {
    const travi::Cursor* found = nullptr;
    for (const auto& s : f.platform.shown) {
      if (s.at <= t + 1e-9) found = &s.cursor;
    }
    return found;
  };
  struct Expect {
    double t;
    bool visible;
    int first_line;
    int column;
  };
  const Expect expects[] = {
      {0.0, true, 6, COLUMN},       {0.25, false, 6, COLUMN},     {0.5, true, 6, COLUMN},
      {0.6, true, 3, COLUMN},       {0.85, false, 3, COLUMN},     {1.2, true, 6, COLUMN + 1},
      {1.45, false, 6, COLUMN + 1},
  };
  for (const Expect& e : expects) {
    const travi::Cursor* c = shown_at(e.t);
    ASSERT_NE(c, nullptr) << e.t;
    EXPECT_EQ(c->visible, e.visible) << e.t;
    EXPECT_EQ(c->row, ROW) << e.t;
    EXPECT_EQ(c->column, e.column) << e.t;
    // The shape is compared only while the cursor is visible, so first_line in the hidden rows of
    // the table has no effect.
    if (e.visible) {
      EXPECT_EQ(c->first_line, e.first_line) << e.t;
      EXPECT_EQ(c->last_line, 7) << e.t;
    }
  }
  // Each key was handled as it arrived, not at the next half period.
  EXPECT_NEAR(f.platform.elapsed, 1.8, 1e-6);
}

TEST(MaskedField, NumericFieldTakesOnlyMinusPointAndDigits) {
  struct Case {
    int field_type;
    char typed;
    bool taken;
  };
  // The slash is the telling case: it lies between the point and the digit 0 in the character set,
  // so a plain range from minus to 9 would let it in.
  const Case cases[] = {
      {NUMERIC_FIELD, 'a', false}, {NUMERIC_FIELD, ' ', false}, {NUMERIC_FIELD, '/', false}, {NUMERIC_FIELD, '+', false},
      {NUMERIC_FIELD, '-', true},  {NUMERIC_FIELD, '.', true},  {NUMERIC_FIELD, '0', true},  {NUMERIC_FIELD, '9', true},
      {TEXT_FIELD, 'a', true},     {TEXT_FIELD, '/', true},     {TEXT_FIELD, '+', true},     {TEXT_FIELD, '~', true},
  };
  for (const Case& c : cases) {
    FieldEdit f;
    std::string text = "7777";
    // Typed at offset 2, then back to the start so that Enter blanks nothing.
    f.edit(c.field_type, text, {KEY_RIGHT, KEY_RIGHT, c.typed, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_ENTER});
    const std::string taken = std::string("77") + c.typed + "7";
    EXPECT_EQ(text, c.taken ? taken : "7777") << c.typed;
    // Refused: the chime, and Left once too often at offset 0.
    EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(c.taken ? 0 : 2)) << c.typed;
  }
}

TEST(MaskedField, CharactersOutsideThePrintableRangeChime) {
  // 200 lies above the printable range and 7 below it; End and the unassigned function key are key
  // codes that do no editing.
  for (int typed : {200, 7, travi::KEY_END, travi::function_key_code(2)}) {
    FieldEdit f;
    std::string text = "ab";
    EXPECT_EQ(f.edit(TEXT_FIELD, text, {typed, KEY_ENTER}), 1) << typed;
    EXPECT_EQ(text, "ab") << typed;
    EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(1)) << typed;
  }
}

// Backspace removes the character left of the cursor and Del the one under it; the rest moves left
// and a blank fills the end. In the two insert cases the x replaces the B of "BCD " and gives "xCD
// "; were insert mode still on, the result would be "xBCD".
TEST(MaskedField, BackspaceDelAndTheirLimits) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* result;
    int chimes;
  };
  const Case cases[] = {
      {"Backspace at 0", {KEY_BACKSPACE}, "ABCD", 1},
      {"Backspace at 2", {KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE, KEY_LEFT}, "ACD ", 0},
      {"Backspace at the end", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE}, "ABC ", 0},
      {"Del at 1", {KEY_RIGHT, KEY_DEL, KEY_LEFT}, "ACD ", 0},
      {"Del at 0", {KEY_DEL}, "BCD ", 0},
      {"Del at the end", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DEL}, "ABCD", 1},
      // Backspace and Del end insert mode: the next character overwrites.
      {"Del ends insert", {KEY_INS, KEY_DEL, 'x', KEY_LEFT}, "xCD ", 0},
      {"Backspace ends insert", {KEY_RIGHT, KEY_INS, KEY_BACKSPACE, 'x', KEY_LEFT}, "xCD ", 0},
  };
  for (const Case& c : cases) {
    FieldEdit f;
    std::string text = "ABCD";
    EXPECT_EQ(f.edit(TEXT_FIELD, text, join(c.keys, {KEY_ENTER})), 1) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(f.text_at(ROW, COLUMN, 4), c.result) << c.name;
    EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(c.chimes)) << c.name;
  }
}

// Offset 3, just behind the last character, is still a valid cursor place, which is why the
// furthest column is COLUMN + 3.
TEST(MaskedField, RightGoesUpToTheWidthAndNoFurther) {
  FieldEdit f;
  std::string text = "ABC";
  EXPECT_EQ(f.edit(TEXT_FIELD, text, join(repeat(KEY_RIGHT, 4), {'x', KEY_ENTER})), 1);
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(2));  // the fourth Right and the x
  int furthest = 0;
  for (const auto& s : f.platform.shown) furthest = std::max(furthest, s.cursor.column);
  EXPECT_EQ(furthest, COLUMN + 3);
}

// A ditto text of three characters is refused for a field of four, and editing goes on until
// Enter. One that fits replaces the whole field although the cursor is at offset 1, and it ends
// the editing with nothing blanked.
TEST(MaskedField, DittoCopiesOnlyATextOfTheFieldsWidth) {
  {
    FieldEdit f;
    std::string text = "ABCD";
    EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_DITTO, KEY_ENTER}, "xyz"), 1);
    EXPECT_EQ(text, "ABCD");
    EXPECT_EQ(f.tone_hertz(), FieldEdit::chimes(1));
  }
  FieldEdit f;
  std::string text = "ABCD";
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_RIGHT, KEY_DITTO}, "wxyz"), -1);
  EXPECT_EQ(text, "wxyz");
  EXPECT_EQ(f.text_at(ROW, COLUMN, 4), "wxyz");
  EXPECT_TRUE(f.tone_hertz().empty());
}

// As an end key, ditto returns its place in the list, 2, instead of -1 and copies nothing. Left
// ends the second edit at offset 1 without moving, hence "A   "; had it moved to offset 0 first,
// "ABCD" would have stayed.
TEST(MaskedField, EndKeysAreSearchedBeforeEditing) {
  // A form that ends fields on Left and on the ditto key: neither edits.
  FieldEdit f;
  f.end_keys = {KEY_LEFT, KEY_DITTO};
  std::string text = "ABCD";
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_DITTO}, "wxyz"), 2);
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_RIGHT, KEY_LEFT}), 1);
  EXPECT_EQ(text, "A   ");
}

TEST(MaskedField, AssignedFunctionKeyEndsAsItsKey) {
  struct Case {
    std::string delivery;
    int result;
  };
  // The second and third deliveries are the prefix 127 followed by a scan code, read back as Up
  // and PgDn. The absence of a chime shows that the prefix was not refused as a character of its
  // own.
  for (const Case& c : {Case{"\r", 1}, Case{"\x7f\x48", 2}, Case{"\x7f\x51", 3}}) {
    FieldEdit f;
    f.end_keys = {KEY_ENTER, KEY_UP, travi::KEY_PGDN};
    travi::assign_function_key(f.con, 9, c.delivery);
    std::string text = "ABCD";
    EXPECT_EQ(f.edit(TEXT_FIELD, text, {KEY_RIGHT, travi::function_key_code(9)}), c.result);
    EXPECT_EQ(text, "A   ");
    EXPECT_TRUE(f.tone_hertz().empty());
  }
}

// The next key comes two seconds later, so a chime at the start time shows that the editor does
// not hold out for a scan code. The x then overwrites the A.
TEST(MaskedField, LoneCtrlBackspaceChimesWithoutWaiting) {
  FieldEdit f;
  std::string text = "ABCD";
  const double start = f.platform.clock_seconds();
  f.platform.push_key(travi::KEY_CTRL_BACKSPACE);
  f.platform.push_key('x', 2);
  f.platform.push_key(KEY_LEFT, 3);
  f.platform.push_key(KEY_ENTER, 3);
  EXPECT_EQ(edit_masked_field(f.con, TEXT_FIELD, f.end_keys, ROW, COLUMN, 4, "", text), 1);
  ASSERT_EQ(f.tone_hertz(), FieldEdit::chimes(1));
  EXPECT_NEAR(f.platform.tones[0].at, start, 1e-6);
  // The key after it is an ordinary key again.
  EXPECT_EQ(text, "xBCD");
}

// The length is checked before anything is drawn or read: the message appears on row 1, the
// field's cells stay blank and the queued Enter is still there.
TEST(MaskedField, TextOfAnotherWidthEndsTheRun) {
  FieldEdit f;
  f.platform.push_key(KEY_ENTER);
  std::string text = "ABC";
  try {
    edit_masked_field(f.con, TEXT_FIELD, f.end_keys, ROW, COLUMN, 4, "", text);
    FAIL() << "no error";
  } catch (const travi::RunError& error) {
    EXPECT_EQ(error.fault(), "--- lunghezza del dato diversa da quella del campo ---");
  }
  EXPECT_EQ(f.text_at(1, 1, 54), "--- lunghezza del dato diversa da quella del campo ---");
  EXPECT_EQ(f.text_at(ROW, COLUMN, 3), "   ");  // the field was never drawn
  EXPECT_EQ(f.platform.keys_left(), 1u);
}

}  // namespace
}  // namespace lorvante
