/*
 * Plays whole sessions of the data-entry pages from queued keys and judges them by the screens,
 * the tones and the file left in memory. A test queues its keys first and then calls run, which
 * gives true once the beam file is written and false when the keys run out inside a page; tests
 * that inspect a page stop there on purpose. PageRecordingPlatform keeps what later pages wipe off
 * the screen: page tags, first screens and bottom rows.
 */
#include "lorvante/data_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/run_error.h"
#include "lorvante/beam_test_support.h"

namespace lorvante {
namespace {

using testing::fixture_path;
using testing::read_file;
using travi::KEY_ENTER;
using travi::KEY_PGDN;
using travi::KEY_PGUP;

// On the pages F8 goes back and F9 forward like PgUp and PgDn; on page 1 only F9 is in use.
constexpr int F8 = -66;
constexpr int F9 = -67;

using testing::cells_text;

// An 80-column row of blanks with texts at their columns.
std::string row_of(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row(80, ' ');
  for (const auto& [column, t] : texts) row.replace(column - 1, t.size(), t);
  return row;
}

// Remembers the page tags of the screens shown, in order, and the first
// screen shown with each tag, so that a test sees pages that were left.
class PageRecordingPlatform : public testing::PagePlatform {
 public:
  void show_text(const travi::Screen& screen) override {
    PagePlatform::show_text(screen);
    const std::string tag = cells_text(screen, 20, 68, 5);
    // A page shown again at the next key adds no tag, so a refusal that stays on its page leaves
    // no trace here and must be looked for in bottom_rows.
    if (tags.empty() || tags.back() != tag) tags.push_back(tag);
    first_screens.try_emplace(tag, screen);
    // Added at each show, repeats included, so counting a message counts the shows it stood in.
    bottom_rows.push_back(cells_text(screen, 25, 1, 80));
  }
  std::vector<std::string> tags;
  std::map<std::string, travi::Screen> first_screens;
  std::vector<std::string> bottom_rows;
};

// One run of the pages on a fresh console.
struct Session {
  std::string text_at(int row, int column, int length) const { return cells_text(con.screen, row, column, length); }
  bool coloured(int row, int column, int length, int foreground, int background) const {
    return testing::coloured(con.screen, row, column, length, foreground, background);
  }
  void keys(const std::vector<int>& codes) { platform.push_keys(codes); }
  void type(const std::string& t) { platform.type(t); }
  // Pages 2 to 5 with the example beam typed in, from page 2 to the end.
  void type_example_beam() {
    // Base, inertia, elastic modulus, subgrade constant and column count, in the order of the
    // fields on page 2.
    type("1.5\r.0625\r300000\r5\r2");
    keys({F9});
    type("1\r2");
    keys({KEY_PGDN});
    type("1\r5\r1");
    keys({KEY_PGDN});
    // Enter after 10 ends the uniform load, which takes no F9; then come the force and couple of
    // column 1, the couple left at 0 by a bare Enter, and those of column 2.
    type("10\r100\r\r120\r-5");
    keys({F9});
  }
  // Page 1 with the answer SI and the stored beam old.dat.
  void load() {
    type("SI\rold.dat\rnew.dat");
    keys({KEY_PGDN});
  }
  // Runs the pages; false when the script stopped inside them, leaving the
  // last page on the screen.
  bool run(int unit_system = 1) {
    // A RunError is not caught here, so a test can expect it.
    try {
      enter_beam_data(con, unit_system, data_file_name);
      return true;
    } catch (const travi::HeadlessScriptEnded&) {
      return false;
    }
  }
  // A refusal sounds two tones, so 12 tones make 6 chimes.
  int chimes() const { return static_cast<int>(platform.tones.size()) / 2; }

  PageRecordingPlatform platform;
  testing::ScratchFolder folder{platform};
  travi::Console con{platform};
  std::string data_file_name;
};

// Each test works in a folder holding the example beam as old.dat.
class DataEntry : public ::testing::Test, public Session {
 protected:
  // The file is in place before a test queues its keys; the tests of DataEntryPages start from an
  // empty folder instead.
  DataEntry() { folder.add("example_beam.dat", "old.dat"); }
};

TEST_F(DataEntry, ExampleBeamTypedOverTheFivePages) {
  // Two bare Enters pass the answer and the old file, so no stored beam is loaded.
  type("\r\rbeam.dat");
  keys({KEY_PGDN});
  type_example_beam();
  ASSERT_TRUE(run());
  EXPECT_EQ(folder.read("beam.dat"), read_file(fixture_path("example_beam.dat")));
  EXPECT_EQ(data_file_name, "beam.dat");
  EXPECT_EQ(folder.listing(), "beam.dat old.dat ");
  // The blank tag is page 5 while the uniform load is edited: the page number is written only with
  // the grid's heading.
  EXPECT_EQ(platform.tags, (std::vector<std::string>{"pag.1", "pag.2", "pag.3", "pag.4", "     ", "pag.5"}));
  EXPECT_EQ(chimes(), 0);
}

TEST(DataEntryPages, PageTwoCellByCellInBothUnitSystems) {
  struct Case {
    int unit_system;
    const char* modulus_unit;
    const char* subgrade_unit;
  };
  for (const Case& c : {Case{1, "kg cm-\xFD", "kg cm-3"}, Case{2, "N mm-\xFD", "N cm-3"}}) {
    SCOPED_TRACE(c.unit_system);
    Session s;
    s.keys({F9});
    ASSERT_FALSE(s.run(c.unit_system));
    const std::string zero = "       0";
    // The legend gives a key 8 columns, so F8 starts at 7 * 8 + 1 = 57 and F9 at 65.
    const std::vector<std::string> expected = {
        row_of({}),
        row_of({}),
        row_of({{17, "DATI GEOMETRICI ED ELASTICI"}}),
        row_of({}),
        row_of({}),
        row_of({{7, "BASE"}, {33, zero}, {42, "m"}}),
        row_of({}),
        row_of({{7, "INERZIA"}, {33, zero}, {42, "m^4"}}),
        row_of({}),
        row_of({{7, "MODULO ELASTICO"}, {33, zero}, {42, c.modulus_unit}}),
        row_of({}),
        row_of({{7, "COSTANTE DI SOTTOFONDO"}, {33, zero}, {42, c.subgrade_unit}}),
        row_of({}),
        row_of({{7, "NUMERO DI PILASTRI"}, {33, " 0"}}),
        row_of({}),
        row_of({}),
        row_of({}),
        row_of({}),
        row_of({}),
        row_of({{68, "pag.2"}}),
        row_of({}),
        row_of({}),
        std::string(80, '\xC4'),
        row_of({{1, "1 Home "}, {9, "2    \x18 "}, {17, "3 Enter"}, {57, "8 PgUp "}, {65, "9 PgDn "}}),
        row_of({{1, "Inizio "}, {9, "Preced."}, {17, "Success"}, {57, "PagPrec"}, {65, "PagSucc"}}),
    };
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.text_at(row, 1, 80), expected[row - 1]) << "row " << row;
    for (int row : {6, 8, 10, 12}) EXPECT_TRUE(s.coloured(row, 33, 8, 0, 7)) << row;
    EXPECT_TRUE(s.coloured(14, 33, 2, 0, 7));
    EXPECT_TRUE(s.coloured(14, 7, 18, 7, 0));
    EXPECT_TRUE(s.coloured(10, 42, 7, 7, 0));
  }
}

TEST_F(DataEntry, PageFourOfAStoredBeam) {
  load();
  keys({KEY_PGDN, KEY_PGDN});
  ASSERT_FALSE(run());
  EXPECT_EQ(text_at(3, 1, 80), row_of({{17, "LUCI CAMPATE"}}));
  EXPECT_EQ(text_at(5, 1, 80), row_of({{7, "sbalzo sinistro        m"}, {24, "    1"}}));
  // Span i stands on row 5 + i, named by the numbers of the columns at its ends.
  EXPECT_EQ(text_at(6, 1, 80), row_of({{7, "campata  1 - 2         m"}, {24, "    5"}}));
  EXPECT_EQ(text_at(7, 1, 80), row_of({{7, "sbalzo destro          m"}, {24, "    1"}}));
  EXPECT_EQ(text_at(8, 1, 80), row_of({}));
  EXPECT_EQ(text_at(20, 1, 80), row_of({{68, "pag.4"}}));
  for (int row : {5, 6, 7}) EXPECT_TRUE(coloured(row, 24, 5, 0, 7)) << row;
}

TEST(DataEntryPages, PageFiveHeadingInBothUnitSystems) {
  struct Case {
    int unit_system;
    const char* load_unit;
    const char* heading;
  };
  // The unit goes in as three characters, " (t" or "(kN", so both headings have the same length.
  for (const Case& c : {Case{1, "t/m", "pilastro           forza (t)         coppia (tm)"},
                        Case{2, "kN/m", "pilastro           forza(kN)         coppia(kNm)"}}) {
    SCOPED_TRACE(c.unit_system);
    Session s;
    s.folder.add("example_beam.dat", "old.dat");
    s.load();
    // Three pages are left, then Enter ends the uniform load and brings up the grid.
    s.keys({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_ENTER});
    ASSERT_FALSE(s.run(c.unit_system));
    EXPECT_EQ(s.text_at(1, 1, 80), row_of({{11, "Carico distribuito"}, {30, "   10"}, {36, c.load_unit}}));
    EXPECT_EQ(s.text_at(3, 1, 80), row_of({{17, "FORZE E MOMENTI CONCENTRATI"}}));
    EXPECT_EQ(s.text_at(5, 1, 80), row_of({{11, c.heading}}));
    EXPECT_EQ(s.text_at(7, 1, 80), row_of({{13, " 1 "}, {31, "    100"}, {50, "      0"}}));
    EXPECT_EQ(s.text_at(8, 1, 80), row_of({{13, " 2 "}, {31, "    120"}, {50, "     -5"}}));
    EXPECT_EQ(s.text_at(20, 1, 80), row_of({{68, "pag.5"}}));
    // The load is back in normal colours once its editing has ended, while the grid has the field
    // colours.
    EXPECT_TRUE(s.coloured(1, 30, 5, 7, 0));
    EXPECT_TRUE(s.coloured(8, 50, 7, 0, 7));
    EXPECT_EQ(s.text_at(24, 1, 80), row_of({{1, "1 Home "}, {9, "2    \x18 "}, {17, "3    \x19 "}, {25, "4    \x1B "},
                                            {33, "5    \x1A "}, {41, "6 Enter"}, {57, "8 PgUp "}, {65, "9 PgDn "}}));
  }
}

TEST(DataEntryPages, OnlySiInAnyCaseLoadsTheStoredBeam) {
  struct Case {
    const char* answer;
    const char* base_field;
  };
  // The old file is named in all four cases, so the base tells whether the answer loaded it: 1.5
  // from the file, 0 in a new beam.
  for (const Case& c :
       {Case{"si", "     1.5"}, Case{"Si", "     1.5"}, Case{"S", "       0"}, Case{"NO", "       0"}}) {
    SCOPED_TRACE(c.answer);
    Session s;
    s.folder.add("example_beam.dat", "old.dat");
    s.type(std::string(c.answer) + "\rold.dat\rnew.dat");
    s.keys({KEY_PGDN});
    ASSERT_FALSE(s.run());
    EXPECT_EQ(s.text_at(6, 33, 8), c.base_field);
  }
}

TEST_F(DataEntry, LeavingPageOneWithSiReloadsTheStoredBeam) {
  load();
  // An edit of the base that the reload has to wipe out.
  type("9");
  keys({KEY_PGDN, F8, KEY_PGUP, KEY_PGDN});  // page 3, back to 2, to 1, forward again
  // Pages 2, 3 and 4, the uniform load, then the grid.
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN});
  ASSERT_TRUE(run());
  EXPECT_EQ(folder.read("new.dat"), folder.read("old.dat"));
  EXPECT_EQ(platform.tags, (std::vector<std::string>{"pag.1", "pag.2", "pag.3", "pag.2", "pag.1", "pag.2", "pag.3",
                                                     "pag.4", "     ", "pag.5"}));
}

TEST_F(DataEntry, PgUpInTheUniformLoadReturnsToPageFourWithoutTheGrid) {
  load();
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN});
  type("7");
  keys({KEY_PGUP, KEY_PGDN});
  ASSERT_FALSE(run());
  // After the first blank tag comes pag.4 with no pag.5 between: PgUp skipped the grid.
  EXPECT_EQ(platform.tags, (std::vector<std::string>{"pag.1", "pag.2", "pag.3", "pag.4", "     ", "pag.4", "     "}));
  // The load is taken back before the key is looked at, so PgUp keeps it.
  EXPECT_EQ(text_at(1, 30, 5), "    7");
  EXPECT_EQ(text_at(3, 1, 80), row_of({}));
}

TEST_F(DataEntry, ColumnCountMustBeWholeFromOneToFifteenBeforePageThree) {
  keys({KEY_PGDN});
  keys({KEY_PGUP, KEY_PGDN});  // going back to page 1 is always allowed
  keys({KEY_PGDN});            // 0
  // After each refusal the page comes back at its count field.
  for (const char* count : {"16", ".5", "-1"}) {
    type(count);
    keys({F9});
  }
  type("3");
  keys({KEY_PGDN});
  ASSERT_FALSE(run());
  // One for each of 0, 16, .5 and -1.
  EXPECT_EQ(chimes(), 4);
  // The second pag.2 stands for all four refusals, as the page comes back under the same tag.
  EXPECT_EQ(platform.tags, (std::vector<std::string>{"pag.1", "pag.2", "pag.1", "pag.2", "pag.3"}));
  const std::string message = row_of({{1, "NUMERO DI PILASTRI: un numero intero da 1 a 15"}});
  EXPECT_EQ(std::count(platform.bottom_rows.begin(), platform.bottom_rows.end(), message), 4);
  // Three columns on rows i + 6, with numbers still 0; row 10 shows that the list ends there.
  for (int row : {7, 8, 9}) EXPECT_EQ(text_at(row, 7, 3), "  0") << row;
  EXPECT_EQ(text_at(10, 1, 80), row_of({}));
}

// A number beyond the float range would be stored as Inf, which no reader
// takes back; a decimal comma would store the whole part alone.
TEST_F(DataEntry, NumbersBeyondTheFloatRangeAndDecimalCommasAreRefusedInTheirField) {
  load();
  // A float ends near 3.4e38, so 1e39 does not fit.
  type("1e39");
  keys({KEY_ENTER});  // page 2, base
  type("2,5");
  keys({F9});
  type("2.5");
  keys({F9});
  keys({KEY_PGDN});  // page 3
  type("-1e40");
  keys({KEY_ENTER});  // page 4, left cantilever
  type(",5");
  keys({KEY_PGDN});
  type("1.5");
  keys({KEY_PGDN});
  type("1e39");
  // Refused in the load's own loop, not in a form, so the field is edited again at once.
  keys({KEY_ENTER});  // page 5, uniform load
  type("12");
  keys({KEY_ENTER});
  type("100,5");
  keys({F9});  // page 5, force of column 1
  type("100.5");
  keys({F9});
  ASSERT_TRUE(run());
  EXPECT_EQ(folder.read("new.dat"), "2.5,.0625,300000,2\r\n1\r\n2\r\n1.5\r\n5\r\n1\r\n5,12\r\n100.5,0\r\n120,-5\r\n");
  EXPECT_EQ(chimes(), 6);
  const auto shown = [&](const char* message) {
    return std::count(platform.bottom_rows.begin(), platform.bottom_rows.end(), row_of({{1, message}}));
  };
  EXPECT_EQ(shown("Numero troppo grande"), 3);
  EXPECT_EQ(shown("Usare il punto decimale"), 3);
  // The message gives the row back to the key legend.
  EXPECT_EQ(text_at(25, 1, 80), row_of({{1, "Inizio "}, {9, "Sopra  "}, {17, "Sotto  "}, {25, "A sinis"},
                                         {33, "A destr"}, {41, "Success"}, {57, "PagPrec"}, {65, "PagSucc"}}));
}

TEST_F(DataEntry, ValuesThatDoNotFitTheirFieldsAreKeptUnlessRetyped) {
  folder.add("wide_values.dat", "wide.dat");
  type("SI\rwide.dat\rnew.dat");
  keys({KEY_PGDN});
  type("2");
  keys({KEY_ENTER, KEY_PGDN, KEY_PGDN});  // page 2: base changed; page 3 as it is
  // Enter passes the left overhang, whose text is cut to -1234 and must keep -1234.567.
  type("\r3");
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN});  // page 4: right cantilever changed
  ASSERT_TRUE(run());
  const travi::Screen& page2 = platform.first_screens.at("pag.2");
  // Cut to 8 characters. Reading the modulus back from its text would store 1.234568 instead of
  // 1.234568E+08.
  EXPECT_EQ(cells_text(page2, 8, 33, 8), "1.2345E-");
  EXPECT_EQ(cells_text(page2, 10, 33, 8), "1.234568");
  EXPECT_EQ(cells_text(platform.first_screens.at("pag.4"), 5, 24, 5), "-1234");
  EXPECT_EQ(folder.read("new.dat"), "2,1.2345E-05,1.234568E+08,1\r\n1\r\n-1234.567\r\n3\r\n5,10\r\n100,-.5\r\n");
}

TEST(DataEntryPages, StoredBeamThatCannotBeReadEndsTheRunAndWritesNothing) {
  struct Case {
    const char* fixture;  // copied as old.dat; none: no such file
    const char* old_name;
  };
  // These files open, so the error comes from read_beam_data and goes through the pages; only a
  // name that will not open is asked for again.
  for (const Case& c : {Case{"ends_early.dat", "old.dat"},
                        Case{"non_numeric.dat", "old.dat"}, Case{"count_16.dat", "old.dat"},
                        Case{"count_0.dat", "old.dat"}, Case{"count_fraction.dat", "old.dat"}}) {
    SCOPED_TRACE(c.fixture ? c.fixture : c.old_name);
    Session s;
    if (c.fixture) s.folder.add(c.fixture, "old.dat");
    s.type(std::string("SI\r") + c.old_name + "\rnew.dat");
    s.keys({KEY_PGDN});
    EXPECT_THROW(s.run(), travi::RunError);
    // The error left the data channel open.
    travi::close_all_channels(s.con);
    // The new file is absent: it is opened only after the last page.
    EXPECT_EQ(s.folder.listing(), c.fixture ? "old.dat " : "");
  }
}

TEST_F(DataEntry, FunctionKeysTypeNothingAfterTheForms) {
  load();
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN});
  ASSERT_TRUE(run());
  // With their texts still assigned, F1 and F9 would put characters before the Enter.
  keys({travi::KEY_F1, F9, KEY_ENTER});  // as at the T-section prompt
  EXPECT_EQ(travi::ask_line_text(con, ""), "");
}

// After five pages of typing a wrong name must not cost the beam.
TEST_F(DataEntry, AnOldFileThatWillNotOpenIsAskedForAgain) {
  type("SI\rnone.dat\rnew.dat");
  keys({KEY_PGDN});
  // Ten blanks cover the whole field, so the next refusal is the one for an empty name.
  type("          ");  // page 1 again, at the old-file name
  keys({KEY_PGDN});
  // Typing starts at the old file, as files_field is 2; the answer SI and new.dat are kept from
  // before.
  type("old.dat");
  keys({KEY_PGDN});
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN});
  ASSERT_TRUE(run());
  EXPECT_EQ(folder.read("new.dat"), folder.read("old.dat"));
  // Page 1 is shown three times in a row but has one tag.
  EXPECT_EQ(platform.tags, (std::vector<std::string>{"pag.1", "pag.2", "pag.3", "pag.4", "     ", "pag.5"}));
  EXPECT_EQ(chimes(), 2);
  for (const char* message : {"Impossibile aprire none.dat: file o cartella inesistente", "Manca il nome del file"})
    EXPECT_NE(std::find(platform.bottom_rows.begin(), platform.bottom_rows.end(), row_of({{1, message}})),
              platform.bottom_rows.end())
        << message;
}

TEST_F(DataEntry, ADataFileThatWillNotOpenIsAskedForAgainAndTheBeamKept) {
  type("\r\rold.dat/n");  // a file is no folder
  keys({KEY_PGDN});
  type_example_beam();
  // Eight characters and two blanks fill the 10-character field; write_data_file drops the blanks,
  // so the name returned is beam.dat.
  type("beam.dat  ");  // page 1 again, only the name
  keys({F9});
  ASSERT_TRUE(run());
  EXPECT_EQ(folder.read("beam.dat"), read_file(fixture_path("example_beam.dat")));
  EXPECT_EQ(data_file_name, "beam.dat");
  // The file is written straight from page 1, with pages 2 to 5 not shown again.
  EXPECT_EQ(platform.tags.back(), "pag.1");
  EXPECT_EQ(chimes(), 1);
  EXPECT_NE(std::find(platform.bottom_rows.begin(), platform.bottom_rows.end(),
                      row_of({{1, "Impossibile aprire old.dat/n: percorso non valido"}})),
            platform.bottom_rows.end());
  EXPECT_EQ(folder.listing(), "beam.dat old.dat ");
}

TEST_F(DataEntry, LongDataFileNameIsCutToItsField) {
  data_file_name = "abcdefghijkl";
  // Nothing is typed in the third field, so the name that was handed in is the one used, cut from
  // 12 to 10 characters.
  type("SI\rold.dat");
  keys({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN});
  ASSERT_TRUE(run());
  const travi::Screen& page1 = platform.first_screens.at("pag.1");
  EXPECT_EQ(cells_text(page1, 3, 1, 80), row_of({{21, "INDICAZIONI SUI FILES"}}));
  EXPECT_EQ(cells_text(page1, 5, 1, 80), row_of({{7, "vuoi modificare valori gi\x85 memorizzati? (SI o NO)"}}));
  EXPECT_EQ(cells_text(page1, 8, 1, 80), row_of({{7, "se SI   in quale file?"}}));
  EXPECT_EQ(cells_text(page1, 10, 1, 80),
            row_of({{7, "in quale file vuoi memorizzare i nuovi valori?"}, {60, "abcdefghij"}}));
  EXPECT_EQ(cells_text(page1, 24, 1, 80), row_of({{1, "1 Home "}, {9, "2    \x18 "}, {17, "3 Enter"}, {65, "9 PgDn "}}));
  EXPECT_EQ(data_file_name, "abcdefghij");
  EXPECT_EQ(folder.read("abcdefghij"), folder.read("old.dat"));
}

}  // namespace
}  // namespace lorvante
