// Terminals whose locale is not UTF-8 (LANG=C, or a Latin-1 locale): one
// byte a cell, every glyph in the column it has on a UTF-8 terminal;
// under LANG=C none above 127, under Latin-1 the page's accented letters.
#include <gtest/gtest.h>

#include <filesystem>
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

// A character of Latin-1's upper half, U+00A0..U+00FF, in UTF-8.
bool latin1_letter(const std::string& glyph) {
  return glyph.size() == 2 && (glyph[0] == '\xc2' || glyph[0] == '\xc3') &&
         (glyph[0] == '\xc3' || static_cast<unsigned char>(glyph[1]) >= 0xa0);
}

// Cell for cell, the other run shows what the UTF-8 run shows wherever
// that is ASCII (or, on a Latin-1 terminal, Latin-1); elsewhere an ASCII
// character, or a line of the terminal's alternate character set.
// Returns how many cells were such lines.
int expect_same_columns(const Session& other, const Session& utf8, bool latin1 = false) {
  int lines = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::string a = other.cell(row, column).text, u = utf8.cell(row, column).text;
      if (u.size() == 1 || (latin1 && latin1_letter(u))) {
        EXPECT_EQ(a, u) << row << "," << column;
      } else if (a.size() > 1) {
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

// A locale of the test's own with the ISO-8859-1 code set, made into its
// own folder for LOCPATH: nothing of the machine's changes.
struct Latin1Locale {
  Latin1Locale() {
    const auto [status, out] = run_command({"localedef", "-i", "it_IT", "-f", "ISO-8859-1", (folder.path / name).string()});
    made = std::filesystem::is_directory(folder.path / name);
    if (!made) ADD_FAILURE() << "localedef failed (" << status << ")";
  }
  Launch launch() const {
    Launch l = in_locale(name);
    l.env.push_back({"LOCPATH", folder.path.string()});
    l.latin1_terminal = true;
    return l;
  }
  const std::string name = "it_IT.ISO-8859-1";
  Folder folder;
  bool made = false;
};

TEST(NonUtf8Locale, LorvanteOnALatin1TerminalWritesLatin1AndKeepsItsColumns) {
  const Latin1Locale locale;
  ASSERT_TRUE(locale.made);
  Session latin1("lorvante", locale.launch());
  Session utf8("lorvante", in_locale("C.UTF-8"));
  for (Session* s : {&latin1, &utf8}) ASSERT_TRUE(shows(*s, bottom_prompt, 24, 10));
  // The data pages: "gia`" with its accent on the first, "mm-2" squared
  // on the second.
  const struct {
    std::string keys;
    const char* text;
    int row;
  } pages[] = {{"2", "valori già memorizzati", 5}, {key_bytes("PgDn"), "N mm-²", 10}};
  for (const auto& page : pages) {
    for (Session* s : {&latin1, &utf8}) {
      s->send(page.keys);
      ASSERT_TRUE(shows(*s, page.text, page.row, 10));
      s->settle();
    }
    EXPECT_GT(expect_same_columns(latin1, utf8, true), 0) << page.text;
  }
  // One byte a cell: a Latin-1 letter, never a byte of UTF-8's or a C1 control.
  for (unsigned char c : latin1.output()) ASSERT_TRUE(c < 0x80 || c >= 0xa0) << static_cast<int>(c);
  EXPECT_NE(latin1.output().find("gi\xe0"), std::string::npos);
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
