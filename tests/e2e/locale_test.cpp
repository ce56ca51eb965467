// A terminal whose locale is not UTF-8 (LANG=C): one byte a cell, none
// above 127, every glyph in the column it has on a UTF-8 terminal.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"

namespace travi::e2e {
namespace {

Launch in_locale(const std::string& lang) {
  Launch launch;
  launch.env = {{"LANG", lang}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"TRAVI_GRAPHICS", "auto"}};
  return launch;
}

// Cell for cell, the ASCII run shows what the UTF-8 run shows wherever
// that is ASCII; elsewhere an ASCII character, or a line of the
// terminal's alternate character set.
// Returns how many cells were such lines.
int expect_same_columns(const Session& ascii, const Session& utf8) {
  int lines = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::string a = ascii.cell(row, column).text, u = utf8.cell(row, column).text;
      if (u.size() == 1) {
        EXPECT_EQ(a, u) << row << "," << column;
      }
      if (a.size() > 1) {
        EXPECT_EQ(a.substr(0, 2), "\xe2\x94") << row << "," << column;
        ++lines;
      }
    }
  }
  return lines;
}

TEST(NonUtf8Locale, LorvanteWritesNoByteAbove127AndKeepsItsColumns) {
  Session ascii("lorvante", in_locale("C"));
  Session utf8("lorvante", in_locale("C.UTF-8"));
  for (Session* s : {&ascii, &utf8}) ASSERT_TRUE(shows(*s, bottom_prompt, 24, 10));
  ascii.settle();
  utf8.settle();
  EXPECT_GT(expect_same_columns(ascii, utf8), 0);  // the title frame's lines
  for (Session* s : {&ascii, &utf8}) {
    s->type("3");
    ASSERT_TRUE(shows(*s, "Nome del file che contiene i dati", 10));
    s->settle();
  }
  expect_same_columns(ascii, utf8);
  // Not even the opening picture: braille needs UTF-8, so there was none.
  for (unsigned char c : ascii.output()) ASSERT_LT(c, 0x80);
  // The frames' lines through xterm's alternate character set, from terminfo.
  EXPECT_NE(ascii.output().find("\x1b(0lqqq"), std::string::npos);
}

// The Linux console's default font has no braille: no picture there, the
// programs go on as without a graphics adapter.
TEST(LinuxConsole, NoBraillePicture) {
  Launch launch = in_locale("C.UTF-8");
  launch.env.push_back({"TERM", "linux"});
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  EXPECT_EQ(lorvante.output().find("\xe2\xa0"), std::string::npos);  // no braille pattern
  EXPECT_EQ(lorvante.output().find("\xe2\xa3"), std::string::npos);
  EXPECT_NE(lorvante.output().find("\xe2\x94"), std::string::npos);  // the title frame's lines, as UTF-8
}

}  // namespace
}  // namespace travi::e2e
