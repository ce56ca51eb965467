// Both programs under tmux, a terminal without sixel or kitty graphics:
// pictures in braille cells that draw lines, never blocks, with the text
// over them at its columns; and with LANG=C, pages of one ASCII byte a
// cell that read as their golden screens do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

using Cells = std::vector<std::vector<ScreenCell>>;

// A braille pattern with at least one dot lit: U+2801..U+28FF.
bool lit_braille(const std::string& glyph) {
  // U+2800 has no dot lit. It is written the same way as the rest of the block, so the byte test
  // below would let it through and must come after this check.
  if (glyph.size() != 3 || glyph == "\u2800") return false;
  const auto lead = static_cast<unsigned char>(glyph[0]), next = static_cast<unsigned char>(glyph[1]);
  // The last byte needs no test: E2 A0 to E2 A3 with any continuation byte covers U+2800 to
  // U+28FF. U+2801, for instance, is E2 A0 81.
  return lead == 0xE2 && next >= 0xA0 && next <= 0xA3;
}

// Zero means that the screen holds text only, which settled_picture takes as no picture yet.
int lit_braille_count(const Cells& cells) {
  int count = 0;
  for (const auto& row : cells)
    for (const ScreenCell& cell : row) count += lit_braille(cell.text);
  return count;
}

// `length` cells from (row, column), 1-based.
std::string text_at(const Cells& cells, int row, int column, std::size_t length) {
  // A row off the screen gives an empty string and a line that ends early a shorter one, so a
  // comparison with the wanted text fails instead of reading past the cells.
  std::string text;
  if (row < 1 || row > static_cast<int>(cells.size())) return text;
  const auto& line = cells[static_cast<std::size_t>(row - 1)];
  // Column 36 with a length of 7 reads the indices 35 to 41. The length counts cells, while
  // settled_picture passes a size in bytes: the two agree only for ASCII texts.
  for (std::size_t c = static_cast<std::size_t>(column - 1); c < line.size() && c < column - 1 + length; ++c)
    text += line[c].text;
  return text;
}

// A text to be found over a picture, in ASCII, with its row and column counted from 1 as text_at
// takes them.
struct Text {
  std::string text;
  int row, column;
};

// The picture as tmux holds it once it has stopped changing, with every
// text at its place; empty when it did not come within the deadline.
Cells settled_picture(const TmuxSession& tmux, const std::vector<Text>& texts, const std::function<bool()>& still = {}) {
  // Kept between polls, so that each capture is compared with the one before. It starts empty, so
  // a picture needs at least two equal captures to be accepted.
  Cells last;
  const bool shown = wait_for([&] {
    Cells now = tmux.cells();
    // Compared before the move, which replaces the older capture with the newer one.
    const bool same = now == last;
    last = std::move(now);
    // `still` is asked after the capture has been taken: if it holds now, the picture had not yet
    // been followed by another when its cells were read.
    if (!same || lit_braille_count(last) == 0 || (still && !still())) return false;
    for (const Text& t : texts)
      if (text_at(last, t.row, t.column, t.text.size()) != t.text) return false;
    return true;
  });
  // At the deadline the last capture is dropped, as it may be half drawn or lack a text;
  // drawn_as_lines reports the empty result as no picture shown.
  return shown ? last : Cells{};
}

// Every cell on the frame's black, none in reverse video, and each lit
// braille cell's dots in a colour of their own, not the black of the
// frame: lines, not blocks with dark dots.
::testing::AssertionResult drawn_as_lines(const Cells& cells) {
  // This also catches the empty result of settled_picture, which would otherwise pass the loops
  // below without a single cell being looked at.
  if (cells.size() != 25) return ::testing::AssertionFailure() << "no picture shown";
  for (std::size_t r = 0; r < cells.size(); ++r) {
    if (cells[r].size() != 80) return ::testing::AssertionFailure() << "row " << r + 1 << " of " << cells[r].size();
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const ScreenCell& cell = cells[r][c];
      // Colour 0 is the background required of every cell, so dots in it could not be seen; -1 is
      // refused with it. Blank cells and letters may have any foreground.
      const bool dots_dark = lit_braille(cell.text) && (cell.foreground == 0 || cell.foreground == -1);
      if (cell.reverse || cell.background != 0 || dots_dark)
        return ::testing::AssertionFailure() << "cell " << r + 1 << "," << c + 1 << " \"" << cell.text << "\": "
                                             << (cell.reverse ? "reverse video, " : "") << "colours "
                                             << cell.foreground << " on " << cell.background;
    }
  }
  return ::testing::AssertionSuccess();
}

// A folder that does not exist counts as zero: the error code keeps the iterator's constructor
// from throwing, so the count can be polled before the first snapshot is written.
int png_count(const std::filesystem::path& folder) {
  int count = 0;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
    count += entry.path().extension() == ".png";
  return count;
}

// MIRDASCO's test counts the snapshots under this same folder name in the working directory;
// change both together.
Launch with_pictures() {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "auto"}, {"TRAVI_SNAPSHOTS", "frames"}};
  return launch;
}

TEST(TmuxPictures, LorvanteOpeningPictureAndThreeDiagramsInBrailleLines) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession lorvante("lorvante", with_pictures());
  // The session has to exist before its working directory is known, so the file is written while
  // the program runs, ahead of choice 3, which asks for its name.
  write_file(lorvante.work_dir() / "beam.dat", lorvante_beam());
  const Cells opening = settled_picture(
      lorvante, {{" UNIVERSITA` DEGLI STUDI DI VESSANO ", 12, 23}, {" FACOLTA` DI INGEGNERIA ", 14, 28}});
  EXPECT_TRUE(drawn_as_lines(opening)) << "the opening picture";

  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10));
  lorvante.send_keys({"3"});
  ASSERT_TRUE(lorvante.wait_for_text("Nome del file che contiene i dati"));
  lorvante.send_keys({"beam.dat", "Enter"});
  ASSERT_TRUE(lorvante.wait_for_text("CON=schermo"));
  lorvante.send_keys({"report.txt", "Enter"});
  // The title tells one diagram from the next: right after Enter the old one may still be on the
  // screen, steady and full of braille, and only its title keeps it from being taken for the new
  // one.
  for (const Text& title : {Text{"MOMENTO", 1, 36}, Text{"TAGLIO", 1, 37}, Text{"ABBASSAMENTO", 1, 34}}) {
    const Cells diagram = settled_picture(lorvante, {title, {"premere un tasto per continuare", 25, 1}});
    EXPECT_TRUE(drawn_as_lines(diagram)) << title.text;
    lorvante.send_keys({"Enter"});
  }
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt));
  lorvante.send_keys({"4"});
  EXPECT_EQ(lorvante.wait_exit(5), 0);
}

// MIRDASCO's two diagrams stay three seconds each: each is read while the
// snapshots say it is the one on the screen.
TEST(TmuxPictures, MirdascoTwoDiagramsInBrailleLines) {
  // No key ends these diagrams and no title is looked for, so the number of snapshots alone says
  // which one is being read.
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession mirdasco("mirdasco", with_pictures());
  write_file(mirdasco.work_dir() / "trave.dat", mirdasco_beam());
  ASSERT_TRUE(mirdasco.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10));
  mirdasco.send_keys({"1", "Enter", "report.txt", "Enter", "CON", "Enter"});
  ASSERT_TRUE(mirdasco.wait_for_text("pag.1"));
  mirdasco.send_keys({"si", "Enter", "trave.dat", "Enter", "no", "Enter", "NPage"});
  // Page 1 was left by the last key above. Each page's number is awaited before its key is sent,
  // so a slow redraw cannot make the keys run ahead of the pages.
  for (int page = 2; page <= 5; ++page) {
    ASSERT_TRUE(mirdasco.wait_for_text("pag." + std::to_string(page))) << "page " << page;
    mirdasco.send_keys({"NPage"});
  }
  const auto frames = mirdasco.work_dir() / "frames";
  for (int diagram = 1; diagram <= 2; ++diagram) {
    // At least, not exactly: if the next diagram has already come, this wait still ends, and the
    // exact count below then makes the check fail as no picture shown.
    ASSERT_TRUE(wait_for([&] { return png_count(frames) >= diagram; })) << "diagram " << diagram;
    const Cells shown = settled_picture(mirdasco, {}, [&] { return png_count(frames) == diagram; });
    EXPECT_TRUE(drawn_as_lines(shown)) << "diagram " << diagram;
  }
  ASSERT_TRUE(mirdasco.wait_for_text("Vuoi ripetere il calcolo (SI O NO)", 10));
  mirdasco.send_keys({"NO", "Enter"});
  EXPECT_EQ(mirdasco.wait_exit(5), 0);
}

// ---- LANG=C ------------------------------------------------------------------

// What a glyph of the golden screens shows as in tmux under LANG=C: lines
// through the terminal's alternate character set, which capture-pane
// gives as their VT100 letters; the rest as its nearest ASCII.
const std::map<std::string, char> ascii_stand_in = {
    {"─", 'q'}, {"│", 'x'}, {"┌", 'l'}, {"┐", 'k'}, {"└", 'm'}, {"┘", 'j'}, {"├", 't'}, {"┤", 'u'},
    {"à", 'a'}, {"²", '2'}, {"↑", '^'}, {"↓", 'v'}, {"←", '<'}, {"→", '>'},
};

// The 25 rows of a golden screen as tmux shows them under LANG=C.
std::vector<std::string> in_ascii(const std::string& folder, const std::string& name) {
  // Lines of the fixture after the 25th are not part of the screen and are left out.
  const std::vector<std::string> golden = test::lines_of(test::fixture(folder, "screens/" + name + ".txt"));
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < 25 && r < golden.size(); ++r) {
    std::string row;
    const std::string& line = golden[r];
    for (std::size_t at = 0; at < line.size();) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character: "à" is C3 A0, so its length grows
      // from 1 to 2, and "─" is E2 94 80, length 3. Each becomes one byte, which keeps the columns
      // after it in place.
      std::size_t length = 1;
      while (at + length < line.size() && (static_cast<unsigned char>(line[at + length]) & 0xC0) == 0x80) ++length;
      const std::string glyph = line.substr(at, length);
      if (length == 1) {
        row += glyph;
      } else {
        const auto found = ascii_stand_in.find(glyph);
        row += found != ascii_stand_in.end() ? found->second : '?';
        EXPECT_NE(found, ascii_stand_in.end()) << "no stand-in for " << glyph << " in " << name;
      }
      at += length;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// One stage of a walk. It starts from the screen the step before left, so steps cannot be
// reordered or dropped alone. Without keys, the screen is only awaited and compared.
struct Step {
  std::vector<std::string> keys;  // tmux send-keys names
  const char* golden;             // the screen they lead to
};

// One run of a program with its arguments. PrintTo makes the test framework print the name instead
// of the object's bytes.
struct Walk {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::vector<Step> steps;
  friend void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }
};

// The five answers of page 2, shared by the walks with and without /T, which differ in the golden
// screen they must reach.
const std::vector<std::string> lorvante_page_2 = {"1.5", "Enter", ".0625", "Enter", "300000", "Enter", "5",
                                                  "Enter", "2", "Enter"};

// Takes the first list by value, so appending to it leaves the caller's list as it was.
std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The key scripts of the golden screens, each walk one run.
std::vector<Walk> walks() {
  // Some steps stop before the Enter that would close the last field, to catch the screen with the
  // answer still in it; the next step then begins with that Enter, as after "trave.dat" in
  // LorvanteSolution.
  return {
      {"LorvanteDataEntry",
       "lorvante",
       {},
       {{{}, "title_frame"},
        {then({"2", "NPage"}, lorvante_page_2), "data_entry_page_2_geometry"},
        {{"NPage", "1", "Enter", "2", "Enter"}, "data_entry_page_3_numbering"},
        {{"NPage", "1", "Enter", "5", "Enter", "1", "Enter"}, "data_entry_page_4_spans"},
        {{"NPage", "10", "Enter", "100", "Enter", "0", "Enter", "120", "Enter", "-5", "Enter"},
         "data_entry_page_5_loads"}}},
      {"LorvanteTechnicalUnits", "lorvante", {"/T"}, {{then({"2", "NPage"}, lorvante_page_2), "data_entry_page_2_technical"}}},
      {"LorvanteFiles", "lorvante", {}, {{{"2", "SI", "Enter", "vecchio", "Enter", "nuovo"}, "data_entry_page_1_files"}}},
      {"LorvanteTSection",
       "lorvante",
       {},
       {{{"1"}, "t_section_destination"},
        {{"CON", "Enter", "0.3", "Enter", "1.2", "Enter"}, "t_section_dimensions"},
        {{"0.1", "Enter", "0.6", "Enter"}, "t_section_results"}}},
      {"LorvanteSolution",
       "lorvante",
       {},
       {{{"3", "trave.dat"}, "solution_file_names"}, {{"Enter", "CON"}, "solution_destination"}}},
      {"LorvanteEnd", "lorvante", {}, {{{"4"}, "end_of_run"}}},
      {"MirdascoSettings",
       "mirdasco",
       {},
       {{{}, "settings_unit_system"},
        {{"1", "Enter", "con", "Enter"}, "settings_destinations"},
        {{"CON", "Enter", "no", "Enter", "Enter", "si", "Enter", "trave.dat"}, "page_1_files"}}},
      {"MirdascoPages",
       "mirdasco",
       {},
       {{{"1", "Enter", "CON", "Enter", "CON", "Enter", "no", "Enter", "Enter", "no", "NPage", "2", "Enter", "300000",
          "Enter", "TRAVE DI PROVA SU TRE APPOGGI"},
         "page_2_general"},
        {{"NPage", "5", "Enter", "30", "Enter", "50", "Enter", "0", "Enter", "0", "Enter", "5", "Enter", "30", "Enter",
          "50", "Enter", "0", "Enter", "0"},
         "page_3_geometry"},
        {{"NPage", "2", "Enter", "2"}, "page_4_loads"},
        {{"NPage"}, "page_5_moments"},
        {{"NPage"}, "results_on_screen"},
        {{"Space"}, "repeat_question"},
        {{"no", "Enter"}, "end_of_run"}}},
  };
}

class AsciiTerminal : public ::testing::TestWithParam<Walk> {};

TEST_P(AsciiTerminal, NoByteAbove127AndEveryPageInItsColumns) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const Walk& walk = GetParam();
  Launch launch;
  launch.args = walk.args;
  // LC_ALL and LC_CTYPE take precedence over LANG, so values inherited from the tester's own
  // environment must not remain in force here.
  launch.env = {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"TRAVI_GRAPHICS", "auto"}};
  TmuxSession session(walk.program, launch);
  write_file(session.work_dir() / "trave.dat", walk.program == std::string("lorvante") ? lorvante_beam() : mirdasco_beam());
  for (const Step& step : walk.steps) {
    if (!step.keys.empty()) session.send_keys(step.keys);
    const std::vector<std::string> want = in_ascii(walk.program, step.golden);
    std::vector<std::string> shown;
    // The last capture outlives the wait, for the side-by-side report. A mismatch ends the test,
    // since later keys would land on the wrong page.
    const bool same = wait_for([&] {
      shown = session.capture();
      return shown == want;
    }, 10);
    ASSERT_TRUE(same) << step.golden << ":\n" << test::side_by_side(joined(want), joined(shown));
  }
  // The bytes of the whole run, so that what was written between two golden screens is checked
  // too.
  const std::string out = session.output();
  // An empty or nearly empty record would pass the loop below without proving anything.
  EXPECT_GT(out.size(), 1000u);
  for (std::size_t at = 0; at < out.size(); ++at)
    ASSERT_LT(static_cast<unsigned char>(out[at]), 0x80) << "byte " << at << " of " << out.size();
}

// The walk's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Tmux, AsciiTerminal, ::testing::ValuesIn(walks()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace travi::e2e
