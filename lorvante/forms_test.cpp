/*
 * Runs the key legend, the width fitting and both form editors on a ConsoleFixture and checks the
 * text, colours, function key assignments and tones they leave. An editor call returns only when a
 * placed page key is pressed, so the keys are queued beforehand and each list ends with such a key
 * or its function key. Form and Grid own the texts that the editors change in place: a test sets
 * them before run and reads them afterwards. The result does not tell where the cursor stood, so
 * the movement tests type an x and look for the text it landed in.
 */
#include "lorvante/forms.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "lorvante/field_test_support.h"

namespace lorvante {
namespace {

using travi::function_key_code;
using travi::KEY_DITTO;
using travi::KEY_DOWN;
using travi::KEY_ENTER;
using travi::KEY_HOME;
using travi::KEY_LEFT;
using travi::KEY_PGDN;
using travi::KEY_PGUP;
using travi::KEY_RIGHT;
using travi::KEY_UP;

// Slot maps count from 1 here, so 1 places PgUp and 2 places PgDn. The end result of a form counts
// the placed keys in function key order instead.
const std::vector<PageKey> PAGE_KEYS{{KEY_PGUP, "Pag.pre"}, {KEY_PGDN, "Pag.suc"}};
// PgDn at F9 only.
constexpr std::array<int, 7> PGDN_AT_F9{0, 0, 0, 0, 0, 2, 0};

// The slot number overwrites the start of the key name: slot 10 with "  PgUp " reads "10PgUp ".
// The name must be at least as long as the digits, or substr throws.
std::string slot_name(int k, const std::string& name) {
  const std::string digits = std::to_string(k);
  return digits + name.substr(digits.size());
}

// A legend row: ten 7-character slots, each followed by the unwritten
// eighth column.
std::string legend_row(const std::array<std::string, 10>& slots) {
  // Ten slots of 8 columns give the full 80 that the tests read from column 1.
  std::string row;
  for (const std::string& slot : slots) row += slot + ' ';
  return row;
}

const std::string NO_SLOT(7, ' ');

TEST(KeySlot, LegendShowsKeyNameWithTheSlotDigitsAndTheLabel) {
  struct Case {
    int code;
    std::string name;
  };
  // Named keys are looked up before the control range, so Enter shows its name and not a caret
  // form. Other codes from 1 to 31 show a caret and the character 64 higher: 1 gives A, 31 gives
  // an underscore. The unnamed -59 has a blank name, yet its slot is still drawn in reverse video
  // because the code is not 0.
  const Case cases[] = {
      {KEY_HOME, "  Home "},
      {KEY_UP, "     \x18 "},
      {KEY_PGUP, "  PgUp "},
      {KEY_LEFT, "     \x1b "},
      {KEY_RIGHT, "     \x1a "},
      {travi::KEY_END, "   End "},
      {KEY_DOWN, "     \x19 "},
      {KEY_PGDN, "  PgDn "},
      {travi::KEY_INS, "   Ins "},
      {travi::KEY_DEL, "   Del "},
      {travi::KEY_TAB, "  \x1b Tab"},
      {travi::KEY_SHIFT_TAB, "  Tab \x1a"},
      {travi::KEY_BACKSPACE, "  BkSp "},
      {travi::KEY_CTRL_BACKSPACE, "  ^BkSp"},
      {KEY_ENTER, "  Enter"},
      {travi::KEY_CTRL_ENTER, "  ^Ente"},
      {travi::KEY_ESC, "   ESC "},
      {1, "    ^A "},
      {31, "    ^_ "},
      {'A', "     A "},
      {' ', "       "},
      {255, "     \xff "},
      {-59, "       "},
  };
  // Slots 3 and 10 cover a number of one digit and one of two; they start at columns 17 and 73.
  for (int k : {3, 10}) {
    for (const Case& c : cases) {
      testing::ConsoleFixture f;
      set_key_slot(f.con, k, c.code, "Etichet");
      const int column = 1 + (k - 1) * 8;
      const int digits = k < 10 ? 1 : 2;
      EXPECT_EQ(f.text_at(24, column, 7), slot_name(k, c.name)) << c.code;
      EXPECT_EQ(f.text_at(25, column, 7), "Etichet") << c.code;
      // The number stands in normal colours and the rest of the name in reverse: in slot 10
      // columns 73 and 74 are normal, 75 to 79 reversed.
      EXPECT_TRUE(f.coloured(24, column, digits, 7, 0)) << c.code;
      EXPECT_TRUE(f.coloured(24, column + digits, 7 - digits, 0, 7)) << c.code;
      EXPECT_TRUE(f.coloured(25, column, 7, 0, 7)) << c.code;
      // Only the slot's seven columns are written.
      EXPECT_TRUE(f.coloured(24, column + 7, 1, 7, 0)) << c.code;
      // Normal colours must be current again on return, or the next text written would come out
      // reversed.
      EXPECT_EQ(f.con.screen.foreground, 7);
      EXPECT_EQ(f.con.screen.background, 0);
    }
  }
}

TEST(KeySlot, AssignsTheKeyAndEmptiesTheSlotForCodeZero) {
  struct Case {
    int code;
    std::string delivery;
  };
  // An extended key has a negative code and is delivered as the prefix 127 and the negated code:
  // PgDn is -81, hence 0x7f 0x51. Other keys are delivered as the one character.
  for (const Case& c : {Case{KEY_ENTER, "\r"}, Case{'7', "7"}, Case{KEY_PGDN, "\x7f\x51"},
                        Case{KEY_HOME, "\x7f\x47"}}) {
    testing::ConsoleFixture f;
    set_key_slot(f.con, 9, c.code, "Pag.suc");
    EXPECT_EQ(f.con.keyboard.assignments[9], c.delivery) << c.code;
    // Assignments outlive a cleared screen.
    travi::clear_screen(f.con);
    EXPECT_EQ(f.con.keyboard.assignments[9], c.delivery) << c.code;
    EXPECT_EQ(f.text_at(24, 65, 7), "       ");

    // The slot is filled first so that code 0 has a name, a label and an assignment to remove. The
    // label passed with code 0 is not shown.
    set_key_slot(f.con, 9, KEY_ENTER, "Success");
    set_key_slot(f.con, 9, 0, "ignored");
    EXPECT_EQ(f.con.keyboard.assignments[9], "") << c.code;
    EXPECT_EQ(f.text_at(24, 65, 7), "       ");
    EXPECT_EQ(f.text_at(25, 65, 7), "       ");
    EXPECT_TRUE(f.coloured(24, 65, 7, 7, 0));
    EXPECT_TRUE(f.coloured(25, 65, 7, 7, 0));
  }
}

TEST(FitField, CutsPadsOrKeeps) {
  struct Case {
    const char* text;
    int width;
    const char* fitted;
    int result;
  };
  // The forms take both non-zero results as a change, so a text already at its width has to give
  // 0. An empty text counts as padded.
  for (const Case& c : {Case{"ABCDEF", 4, "ABCD", -1}, Case{"AB", 4, "AB  ", 1}, Case{"ABCD", 4, "ABCD", 0},
                        Case{"", 3, "   ", 1}}) {
    std::string text = c.text;
    EXPECT_EQ(fit_field(text, c.width), c.result) << c.text;
    EXPECT_EQ(text, c.fitted) << c.text;
  }
}

// The texts already have the width of their fields, so drawing them does not set the changed flag
// by itself.
struct Form : testing::ConsoleFixture {
  std::vector<FormField> fields{{5, 30, 4}, {7, 30, 4}, {9, 30, 4}};
  std::vector<std::string> texts{"    ", "    ", "    "};

  FormResult run(const std::vector<int>& keys, const std::array<int, 7>& slot_map = PGDN_AT_F9) {
    platform.push_keys(keys);
    return edit_form(con, PAGE_KEYS, slot_map, fields, texts);
  }
};

TEST(EditForm, DrawsRuleLegendAndFields) {
  Form f;
  f.texts = {"ABCDEF", "AB", "ABCD"};
  // PgUp goes to F4 and PgDn to F9. Home, Up and Enter hold end key positions 1 to 3, PgUp 4 and
  // PgDn 5, so F9 gives 5 - 3 = 2.
  const FormResult r = f.run({function_key_code(9)}, {1, 0, 0, 0, 0, 2, 0});
  EXPECT_EQ(r.end_result, 2);
  EXPECT_EQ(f.text_at(23, 1, 80), std::string(80, '\xc4'));
  EXPECT_TRUE(f.coloured(23, 1, 80, 7, 0));
  EXPECT_EQ(f.text_at(24, 1, 80), legend_row({"1 Home ", "2    \x18 ", "3 Enter", "4 PgUp ", NO_SLOT, NO_SLOT,
                                              NO_SLOT, NO_SLOT, "9 PgDn ", NO_SLOT}));
  EXPECT_EQ(f.text_at(25, 1, 80), legend_row({"Inizio ", "Preced.", "Success", "Pag.pre", NO_SLOT, NO_SLOT,
                                              NO_SLOT, NO_SLOT, "Pag.suc", NO_SLOT}));
  EXPECT_EQ(f.con.keyboard.assignments[4], "\x7f\x49");
  EXPECT_EQ(f.con.keyboard.assignments[5], "");
  // The long text was cut when drawn, the short one padded.
  EXPECT_EQ(f.texts, (std::vector<std::string>{"ABCD", "AB  ", "ABCD"}));
  // The fifth column shows that the cut text did not spill past its field, and the colour check at
  // column 34 that the reverse video stops there too.
  EXPECT_EQ(f.text_at(5, 30, 5), "ABCD ");
  EXPECT_TRUE(f.coloured(5, 30, 4, 0, 7));
  EXPECT_TRUE(f.coloured(5, 34, 1, 7, 0));
  EXPECT_EQ(f.text_at(7, 30, 4), "AB  ");
}

TEST(EditForm, ChangedWhenATextWasFittedOrEdited) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::vector<int> keys;
    bool changed;
  };
  // Left brings the cursor back to offset 0 before PgDn. Without it, leaving at offset 1 would
  // blank the rest of the field, and even retyping the same A would turn "ABCD" into "A   " and
  // count as a change.
  const Case cases[] = {
      {"nothing", {"ABCD", "ABCD", "ABCD"}, {KEY_PGDN}, false},
      {"cut when drawn", {"ABCDE", "ABCD", "ABCD"}, {KEY_PGDN}, true},
      {"padded when drawn", {"ABCD", "ABCD", "AB"}, {KEY_PGDN}, true},
      {"typed over", {"ABCD", "ABCD", "ABCD"}, {KEY_ENTER, 'x', KEY_LEFT, KEY_PGDN}, true},
      {"typed the same", {"ABCD", "ABCD", "ABCD"}, {KEY_ENTER, 'A', KEY_LEFT, KEY_PGDN}, false},
  };
  for (const Case& c : cases) {
    Form f;
    f.texts = c.texts;
    EXPECT_EQ(f.run(c.keys).changed, c.changed) << c.name;
  }
}

// PgDn is entry 2 of PAGE_KEYS but the only key placed, so it takes end key position 4 and the
// result is 4 - 3 = 1.
TEST(EditForm, PageKeyAtF9EndsWithOneByKeyOrFunctionKey) {
  for (int key : {KEY_PGDN, function_key_code(9)}) {
    Form f;
    const FormResult r = f.run({KEY_ENTER, key});
    EXPECT_EQ(r.end_result, 1) << key;
    EXPECT_FALSE(r.changed) << key;
  }
  // The page key that is not placed is refused like any other key.
  Form f;
  // PgUp has no slot here and so is no end key: the field editor chimes once and goes on waiting,
  // and PgDn then ends the form.
  EXPECT_EQ(f.run({KEY_PGUP, KEY_PGDN}).end_result, 1);
  EXPECT_EQ(f.tone_hertz(), testing::ConsoleFixture::chimes(1));
}

TEST(EditForm, MovesBetweenFieldsAndWraps) {
  struct Case {
    const char* name;
    std::vector<int> moves;
    int field;  // where the x lands, 0-based
  };
  const Case cases[] = {
      {"first field", {}, 0},
      {"Enter", {KEY_ENTER}, 1},
      {"Enter on the last", {KEY_ENTER, KEY_ENTER, KEY_ENTER}, 0},
      {"Up on the first", {KEY_UP}, 2},
      {"Up", {KEY_UP, KEY_UP}, 1},
      {"Home", {KEY_ENTER, KEY_ENTER, KEY_HOME}, 0},
      {"F3 as Enter", {function_key_code(3)}, 1},
      {"F2 as Up", {function_key_code(2)}, 2},
      {"ditto as Enter", {KEY_DITTO}, 1},
  };
  // Every edit starts at offset 0, so the x becomes the first character of the current field. The
  // texts are blank, so the ditto case copies only blanks and the x remains the sole mark.
  for (const Case& c : cases) {
    Form f;
    std::vector<int> keys = c.moves;
    keys.insert(keys.end(), {'x', KEY_PGDN});
    EXPECT_EQ(f.run(keys).end_result, 1) << c.name;
    std::vector<std::string> expected{"    ", "    ", "    "};
    expected[static_cast<std::size_t>(c.field)] = "x   ";
    EXPECT_EQ(f.texts, expected) << c.name;
  }
}

TEST(EditForm, DittoCopiesThePreviousFieldOrTheLastOnTheFirst) {
  Form f;
  f.texts = {"AAAA", "BBBB", "CCCC"};
  // The ditto on field 1 copies field 3 and moves on; on field 2 it copies the new field 1.
  const FormResult r = f.run({KEY_DITTO, KEY_DITTO, KEY_PGDN});
  // Field 3 keeps its own text because PgDn leaves it with the cursor at offset 0, where nothing
  // is blanked.
  EXPECT_EQ(f.texts, (std::vector<std::string>{"CCCC", "CCCC", "CCCC"}));
  EXPECT_TRUE(r.changed);
}

// Home, Up and Enter still end an edit, but lead back to the same field with the cursor at offset
// 0. So b replaces a, one Right puts c behind it, and two Rights put d behind that, giving "bcd ".
// Three Lefts return from offset 3 to 0 and the fourth chimes.
TEST(EditForm, OneFieldFormHasNoMovesAndNoLegendForThem) {
  Form f;
  f.fields = {{5, 30, 4}};
  f.texts = {"    "};
  const FormResult r = f.run({'a', KEY_HOME, 'b', KEY_UP, KEY_RIGHT, 'c', KEY_ENTER, KEY_RIGHT, KEY_RIGHT, 'd',
                              KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, function_key_code(9)});
  EXPECT_EQ(r.end_result, 1);
  EXPECT_EQ(f.texts[0], "bcd ");
  EXPECT_EQ(f.tone_hertz(), testing::ConsoleFixture::chimes(1));  // the fourth Left
  EXPECT_EQ(f.text_at(24, 1, 24), std::string(24, ' '));
  EXPECT_EQ(f.text_at(25, 1, 24), std::string(24, ' '));
  EXPECT_TRUE(f.coloured(24, 1, 24, 7, 0));
  EXPECT_EQ(f.con.keyboard.assignments[1], "");
  EXPECT_EQ(f.con.keyboard.assignments[3], "");
}

// Two columns of different widths let a test offer a ditto text that does not fit its cell.
struct Grid : testing::ConsoleFixture {
  std::vector<int> rows{10, 12, 14};
  std::vector<int> columns{20, 40};
  std::vector<int> widths{3, 5};
  std::vector<std::vector<std::string>> texts{{"   ", "     "}, {"   ", "     "}, {"   ", "     "}};

  FormResult run(int mode, const std::vector<int>& keys) {
    platform.push_keys(keys);
    // PgDn sits at F9 and PgUp at F10, so they end with 1 and 2, the reverse of their order in
    // PAGE_KEYS.
    return edit_grid(con, mode, PAGE_KEYS, {0, 0, 2, 1}, rows, columns, widths, texts);
  }
  // The cell (1-based) that holds the marker x.
  std::pair<int, int> marked() const {
    for (std::size_t t = 0; t < texts.size(); ++t) {
      for (std::size_t u = 0; u < texts[t].size(); ++u) {
        if (texts[t][u][0] == 'x') return {static_cast<int>(t) + 1, static_cast<int>(u) + 1};
      }
    }
    // No cell is numbered 0, so this pair cannot match an expected cell when the x is missing.
    return {0, 0};
  }
};

TEST(EditGrid, DrawsTheFixedKeysAndThePageKeys) {
  Grid g;
  g.texts[2][1] = "toolong";
  // Six fixed end keys come first, which puts PgUp at position 8 and makes the result 8 - 6 = 2.
  const FormResult r = g.run(1222, {function_key_code(10)});
  EXPECT_EQ(r.end_result, 2);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(g.text_at(24, 1, 80), legend_row({"1 Home ", "2    \x18 ", "3    \x19 ", "4    \x1b ", "5    \x1a ",
                                              "6 Enter", NO_SLOT, NO_SLOT, "9 PgDn ", "10PgUp "}));
  EXPECT_EQ(g.text_at(25, 1, 80), legend_row({"Inizio ", "Sopra  ", "Sotto  ", "A sinis", "A destr", "Success",
                                              NO_SLOT, NO_SLOT, "Pag.suc", "Pag.pre"}));
  EXPECT_EQ(g.text_at(14, 40, 6), "toolo ");
  EXPECT_EQ(g.texts[2][1], "toolo");
}

TEST(EditGrid, EveryDigitOfTheModeSteersTheCursor) {
  struct Case {
    int mode;
    std::vector<int> moves;
    std::pair<int, int> cell;
  };
  // In 1222 the digits mean Enter goes right, the row steps at a row's end, the column steps at a
  // column's end, and ditto copies from above. Six Enters therefore pass through all 3 x 2 cells
  // back to the first. A wrap digit of 1 keeps the other coordinate; 3 sets it to 1 on every such
  // move, not just at an edge: with 1232, Right then Down goes from (1,2) to (2,1).
  const Case cases[] = {
      // 1222: Enter goes right, into the next row at the end of one, and from the last cell to the first.
      {1222, {KEY_ENTER}, {1, 2}},
      {1222, {KEY_ENTER, KEY_ENTER}, {2, 1}},
      {1222, std::vector<int>(6, KEY_ENTER), {1, 1}},
      {1222, {KEY_LEFT}, {3, 2}},
      {1222, {KEY_UP}, {3, 2}},
      {1222, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, {1, 2}},
      {1222, {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN}, {1, 1}},
      {1222, {KEY_DOWN, KEY_RIGHT, KEY_HOME}, {1, 1}},
      {1222, {KEY_DITTO}, {1, 2}},
      {1222, {function_key_code(6)}, {1, 2}},
      // T other than 1: Enter and the ditto key go down.
      {2222, {KEY_ENTER}, {2, 1}},
      {2222, {KEY_DITTO}, {2, 1}},
      // H: the row after Left and Right.
      {1122, {KEY_LEFT}, {1, 2}},
      {1322, {KEY_DOWN, KEY_DOWN, KEY_RIGHT}, {1, 2}},
      {1322, {KEY_DOWN, KEY_RIGHT, KEY_RIGHT}, {1, 1}},
      // E: the column after Up and Down.
      {1212, {KEY_UP}, {3, 1}},
      {1232, {KEY_RIGHT, KEY_DOWN}, {2, 1}},
      {1232, {KEY_RIGHT, KEY_UP}, {3, 1}},
  };
  for (const Case& c : cases) {
    Grid g;
    std::vector<int> keys = c.moves;
    keys.insert(keys.end(), {'x', KEY_PGDN});
    EXPECT_EQ(g.run(c.mode, keys).end_result, 1) << c.mode << " " << c.moves.size();
    EXPECT_EQ(g.marked(), c.cell) << c.mode << " " << c.moves.size();
  }
}

TEST(EditGrid, DittoCopiesTheCellAboveOrToTheLeftByU) {
  struct Case {
    int mode;
    std::vector<int> moves;
    std::pair<int, int> cell;  // where the ditto key is pressed
    std::string result;
  };
  // The last digit picks the source: 1 takes the cell to the left, others the cell above. From
  // (1,1) that is (1,2) in 1221 and (3,1) in 1222.
  const Case cases[] = {
      {1222, {}, {1, 1}, "ggg"},  // the first row copies the last row
      {1222, {KEY_DOWN}, {2, 1}, "aaa"},
      {1221, {}, {1, 1}, "bbb"},  // the first column copies the last column
      {1221, {KEY_RIGHT}, {1, 2}, "aaa"},
  };
  for (const Case& c : cases) {
    Grid g;
    // Equal widths are needed here, as a ditto text is accepted only at exactly the width of the
    // cell.
    g.widths = {3, 3};
    g.texts = {{"aaa", "bbb"}, {"ccc", "ddd"}, {"ggg", "hhh"}};
    std::vector<int> keys = c.moves;
    keys.insert(keys.end(), {KEY_DITTO, KEY_PGDN});
    const FormResult r = g.run(c.mode, keys);
    EXPECT_EQ(r.end_result, 1) << c.mode;
    EXPECT_EQ(g.texts[static_cast<std::size_t>(c.cell.first - 1)][static_cast<std::size_t>(c.cell.second - 1)],
              c.result)
        << c.mode;
    EXPECT_TRUE(r.changed) << c.mode;
  }
  // A source cell of another width is refused and the cell stays current.
  Grid g;
  g.texts = {{"aaa", "bbbbb"}, {"ccc", "ddddd"}, {"ggg", "hhhhh"}};
  // The source "aaa" has 3 characters and the cell takes 5, so the ditto key chimes. The x then
  // overwrites the first b, and leaving at offset 1 blanks the other four.
  EXPECT_EQ(g.run(1221, {KEY_RIGHT, KEY_DITTO, 'x', KEY_PGDN}).end_result, 1);
  EXPECT_EQ(g.texts[0][1], "x    ");
  EXPECT_EQ(g.tone_hertz(), testing::ConsoleFixture::chimes(1));
}

}  // namespace
}  // namespace lorvante
