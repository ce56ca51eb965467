#include "mirdasco/cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "console/screen.h"
#include "mirdasco/diagrams.h"
#include "mirdasco/start_up.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// ESC 3 24, 80 lines of ESC K, 400 bytes and CR LF, ESC 3 36.
constexpr std::size_t HARD_COPY_BYTES = 3 + 80 * 406 + 3;

// A whole run on files in memory, where short file names fit page 1.
class Run : public ::testing::Test {
 protected:
  // What the run wrote to `name` (empty when it wrote nothing there).
  std::string written(const std::string& name) const { return f.platform.disk.content(name); }

  void line(const std::string& text) { f.keys(typed(text, ENTER)); }
  static std::vector<int> typed(const std::string& text, int then) {
    std::vector<int> codes(text.begin(), text.end());
    codes.push_back(then);
    return codes;
  }
  void settings_answers(const std::string& units, const std::string& results, const std::string& diagrams) {
    line(units);
    line(results);
    line(diagrams);
  }
  void file_questions(const std::string& save_name) {
    f.keys(typed("no", ENTER));
    f.keys({ENTER});
    if (save_name.empty()) {
      f.keys(typed("no", PGDN));
    } else {
      f.keys(typed("si", ENTER));
      f.keys(typed(save_name, PGDN));
    }
  }
  // The two 5 m spans of 30 x 50 cm under 2 t/m of the report fixtures.
  void two_span_pages() {
    f.keys(typed("2", ENTER));
    f.keys(typed("300000", ENTER));
    f.keys(typed("TRAVE DI PROVA SU TRE APPOGGI", PGDN));
    for (int span = 1; span <= 2; ++span) {
      f.keys(typed("5", ENTER));
      f.keys(typed("30", ENTER));
      f.keys(typed("50", ENTER));
      f.keys(typed("0", ENTER));
      f.keys(typed("0", span == 2 ? PGDN : ENTER));
    }
    f.keys(typed("2", ENTER));
    f.keys(typed("2", PGDN));
    f.keys({PGDN});
  }
  void run_program() {
    seen = start_up(f.con);
    calculation_cycle(f.con, seen);
  }
  void expect_ended() {
    EXPECT_EQ(f.text_at(1, 1, 18), "FINE ELABORAZIONE ");
    EXPECT_TRUE(f.con.channels.open.empty());
    EXPECT_EQ(f.platform.keys_left(), 0u);
  }

  ConsoleFixture f;
  Settings seen;
};

TEST_F(Run, StartUpAsksTheSettingsBelowTheOpeningLines) {
  settings_answers("1", "con", "Con");
  const Settings s = start_up(f.con);
  EXPECT_EQ(s.unit_system, 1);
  EXPECT_EQ(s.results_destination, "CON");
  EXPECT_EQ(s.diagram_destination, "CON");
  EXPECT_EQ(s.diagram_channel, 2);
  EXPECT_EQ(f.con.channels.open.count(2), 1u);
  EXPECT_EQ(f.con.channels.open.count(3), 0u);
  EXPECT_EQ(f.text_at(3, 1, 28), "                    MIRDASCO");
  EXPECT_EQ(f.text_at(5, 1, 52), "      Risoluzione di una trave continua - rev. 01.90");
  EXPECT_EQ(f.text_at(9, 1, 47), "      Quale sistema di misura vuoi utilizzare ?");
  EXPECT_EQ(f.text_at(11, 1, 49), "         2 = sistema internazionale           ? 1");
  EXPECT_EQ(f.text_at(12, 1, 10), std::string(10, ' '));
  EXPECT_EQ(f.text_at(13, 1, 37), "      Dove vuoi inviati i risultati ?");
  EXPECT_EQ(f.text_at(16, 1, 51), "         oppure indica il nome di un file     ? con");
  EXPECT_EQ(f.text_at(18, 1, 37), "      Dove vuoi inviati i diagrammi ?");
  EXPECT_EQ(f.text_at(19, 1, 30), "         indica: CON = schermo");
  EXPECT_EQ(f.text_at(20, 1, 32), "                 PRN = stampante");
  EXPECT_EQ(f.text_at(21, 1, 51), "         oppure indica il nome di un file     ? Con");
}

TEST(StartUp, AnyUnitAnswerButOneIsInternational) {
  const struct {
    const char* answer;
    int unit_system;
  } cases[] = {{"1", 1}, {" 1 ", 1}, {"2", 2}, {"3", 2}, {"1.5", 2}, {"", 2}};
  for (const auto& c : cases) {
    ConsoleFixture f;
    for (const char* text : {c.answer, "CON", "CON"}) {
      f.type(text);
      f.keys({ENTER});
    }
    EXPECT_EQ(start_up(f.con).unit_system, c.unit_system) << "'" << c.answer << "'";
  }
}

// The destinations are asked for before page 1 loads a data file: one that
// names an existing file leaves it as it is until the first report goes
// there, so that naming the data file cannot destroy it unread.
TEST_F(Run, ADestinationIsEmptiedOnlyByItsFirstReport) {
  f.platform.disk.store("report.txt", "an old report");
  f.platform.disk.store("diagrams.prn", "old copies");
  settings_answers("1", "report.txt", "diagrams.prn");
  seen = start_up(f.con);
  EXPECT_EQ(written("report.txt"), "an old report");
  EXPECT_EQ(written("diagrams.prn"), "old copies");
  file_questions("");
  two_span_pages();
  line("no");
  calculation_cycle(f.con, seen);
  EXPECT_EQ(written("report.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  EXPECT_EQ(written("diagrams.prn").find("old copies"), std::string::npos);
}

TEST_F(Run, ResultsToAFileAndDiagramsToTheScreen) {
  settings_answers("1", "report.txt", "CON");
  file_questions("");
  two_span_pages();
  line("no");
  run_program();
  EXPECT_EQ(seen.diagram_channel, 2);
  EXPECT_EQ(seen.graphics_mode, 12);  // shown only, so not lowered to 2
  EXPECT_EQ(f.platform.graphics_frames.back().mode, 2);
  EXPECT_EQ(written("report.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  expect_ended();
}

TEST_F(Run, ScreenAndScreenShareOneChannel) {
  settings_answers("1", "CON", "CON");
  // PgUp on page 1 shows page 1 again.
  f.keys(typed("no", PGUP));
  file_questions("");
  two_span_pages();
  line("NO");
  run_program();
  EXPECT_EQ(seen.diagram_channel, 2);
  expect_ended();
}

TEST_F(Run, PrinterAndPrinterShareTheResultsChannel) {
  settings_answers("1", "prn", "PRN");
  file_questions("");
  two_span_pages();
  line("");
  run_program();
  EXPECT_EQ(seen.results_destination, "PRN");
  EXPECT_EQ(seen.diagram_channel, 2);
  const std::string printed = f.platform.disk.printed;
  EXPECT_EQ(printed.substr(0, 4), "\x1bM\r\n");
  const std::string report = read_file(fixture_path("report_two_spans_technical.txt"));
  EXPECT_EQ(printed.substr(4, report.size()), report);
  EXPECT_EQ(printed.size(), 4 + report.size() + 2 * HARD_COPY_BYTES);  // the two copies follow
  EXPECT_EQ(printed.substr(4 + report.size(), 3), "\x1b\x33\x18");
  EXPECT_EQ(seen.graphics_mode, 2);
  expect_ended();
}

TEST_F(Run, DiagramsToAFileOfTheirOwnOpenChannelThree) {
  settings_answers("1", "report.txt", "diagrams.prn");
  file_questions("");
  two_span_pages();
  line("no");
  run_program();
  EXPECT_EQ(seen.diagram_channel, 3);
  EXPECT_EQ(seen.diagram_destination, "DIAGRAMS.PRN");
  EXPECT_EQ(written("diagrams.prn").size(), 2 * HARD_COPY_BYTES);  // under the name as typed
  EXPECT_EQ(written("REPORT.TXT"), "");
  EXPECT_EQ(written("report.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  expect_ended();
}

TEST_F(Run, WithoutAGraphicsAdapterTheReportIsAllThereIs) {
  f.platform.accept_modes({});
  settings_answers("1", "report.txt", "diagrams.prn");
  file_questions("");
  two_span_pages();
  line("no");
  run_program();
  EXPECT_EQ(seen.graphics_mode, 0);
  EXPECT_TRUE(f.platform.graphics_frames.empty());
  EXPECT_EQ(written("diagrams.prn"), "");
  EXPECT_EQ(written("report.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  // The notice is shown before the screen is cleared for the repeat question.
  const auto shown = std::find_if(f.platform.shown_screens.begin(), f.platform.shown_screens.end(),
                                  [](const travi::Screen& s) {
                                    return cells_text(s, s.cursor.row - 1, 1, 36) ==
                                           "Impossibile visualizzare i diagrammi";
                                  });
  ASSERT_NE(shown, f.platform.shown_screens.end());
  EXPECT_EQ(cells_text(*shown, shown->cursor.row - 2, 1, 80), std::string(80, ' '));
  expect_ended();
}

// A display set up without mode 2 cannot take the copy: the diagrams are
// still drawn in the mode found, and the refusal is written over each.
TEST_F(Run, WithoutModeTwoTheCopyIsRefusedOnTheScreen) {
  f.platform.accept_modes({12});
  settings_answers("1", "report.txt", "diagrams.prn");
  file_questions("");
  two_span_pages();
  line("no");
  run_program();
  EXPECT_EQ(seen.graphics_mode, 12);
  EXPECT_EQ(written("diagrams.prn"), "");
  ASSERT_GE(f.platform.graphics_frames.size(), 2u);
  for (const auto& frame : f.platform.graphics_frames) EXPECT_EQ(frame.mode, 12);
  EXPECT_DOUBLE_EQ(f.platform.elapsed, 2 * DIAGRAM_PAUSE_SECONDS);
  expect_ended();
}

TEST_F(Run, AModeThreeAdapterKeepsItsModeAndMakesNoCopy) {
  f.platform.accept_modes({3});
  settings_answers("1", "report.txt", "diagrams.prn");
  file_questions("");
  two_span_pages();
  line("no");
  run_program();
  EXPECT_EQ(seen.graphics_mode, 3);
  EXPECT_EQ(written("diagrams.prn"), "");
  expect_ended();
}

TEST_F(Run, ARepeatStartsAtPageTwoAndSavesTheChangedData) {
  settings_answers("1", "report.txt", "CON");
  file_questions("trave.dat");
  two_span_pages();
  line("si ");
  // Page 2 with the data of the first cycle: only the modulus changes.
  f.keys({ENTER});
  f.keys(typed("250000", PGDN));
  f.keys({PGDN, PGDN, PGDN});
  line("S");
  run_program();
  const std::string data = written("trave.dat");
  EXPECT_EQ(data.substr(62, 11), ",2,250000\r\n");
  EXPECT_EQ(data.substr(73), "5,30,50,0,0,2\r\n5,30,50,0,0,2\r\n0\r\n0\r\n0\r\n");
  const std::string report = written("report.txt");
  const std::string one = read_file(fixture_path("report_two_spans_technical.txt"));
  EXPECT_EQ(report.substr(0, one.size()), one);  // the second report follows the first
  EXPECT_GT(report.size(), one.size() + one.size() / 2);
  expect_ended();
}

// The message on row 25 when each beep of a refusal began, without the
// page tag.
std::vector<std::string> said(const ConsoleFixture& f) {
  std::vector<std::string> rows;
  for (const auto& heard : f.platform.heard) {
    if (heard.hertz != 800) continue;
    const std::string message = heard.bottom_row.substr(1, 73);
    rows.push_back(message.substr(0, message.find_last_not_of(' ') + 1));
  }
  return rows;
}

TEST_F(Run, ADestinationThatWillNotOpenIsAskedAgain) {
  f.platform.disk.store("no", "");  // a file is no folder
  settings_answers("1", "no/report.txt", "no/d.prn");
  line("report.txt");  // the results question again
  line("diagrammi.prn");  // and the diagrams question
  seen = start_up(f.con);
  EXPECT_EQ(seen.results_name, "report.txt");
  EXPECT_EQ(seen.diagram_name, "diagrammi.prn");
  EXPECT_EQ(seen.diagram_channel, DIAGRAM_CHANNEL);
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += f.text_at(row, 1, 80) + "\n";
  EXPECT_NE(screen.find("Impossibile aprire no/report.txt: percorso non valido"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Impossibile aprire no/d.prn: percorso non valido"), std::string::npos) << screen;
  EXPECT_EQ(f.con.channels.open.size(), 2u);
  EXPECT_EQ(f.platform.keys_left(), 0u);
}

// Five pages typed, then a save name that would not open: page 1 comes
// back with its answers for the name alone, and the beam is saved.
TEST_F(Run, ASaveNameThatWillNotOpenIsAskedAgainOnPageOne) {
  f.platform.disk.store("no", "");
  settings_answers("1", "report.txt", "CON");
  file_questions("no/t.dat");
  two_span_pages();
  f.keys(typed("trave.dat", PGDN));
  line("no");
  run_program();
  EXPECT_EQ(said(f), std::vector<std::string>{"Impossibile aprire no/t.dat: percorso non valido"});
  EXPECT_EQ(written("trave.dat").substr(62), ",2,300000\r\n5,30,50,0,0,2\r\n5,30,50,0,0,2\r\n0\r\n0\r\n0\r\n");
  EXPECT_EQ(written("report.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  expect_ended();
}

// The beam is neither loaded from nor saved over the results (other
// spellings of the name are the system's to tell: an end-to-end test).
TEST_F(Run, TheResultsFileIsNotTakenForTheDataFile) {
  settings_answers("1", "r.txt", "CON");
  f.keys(typed("si", ENTER));
  f.keys(typed("r.txt", ENTER));
  f.keys(typed("si", ENTER));
  f.keys(typed("r.txt", PGDN));  // refused: page 1 goes on at the load name
  f.keys({UP});
  f.keys(typed("no", PGDN));  // refused again: the save name is the results too
  f.keys(typed("trave.dat", PGDN));
  two_span_pages();
  line("no");
  run_program();
  const std::string refusal = "Il file dei dati \x8A quello dei risultati o dei diagrammi";
  EXPECT_EQ(said(f), (std::vector<std::string>{refusal, refusal}));
  EXPECT_EQ(written("r.txt"), read_file(fixture_path("report_two_spans_technical.txt")));
  EXPECT_EQ(written("trave.dat").substr(62, 11), ",2,300000\r\n");
  expect_ended();
}

TEST_F(Run, DataThatCannotBeSolvedIsNamedInsteadOfReported) {
  settings_answers("1", "report.txt", "CON");
  file_questions("");
  // The modulus is never visited and reads back as 0.
  f.keys(typed("1", PGDN));
  f.keys(typed("5", ENTER));
  f.keys(typed("30", ENTER));
  f.keys(typed("50", PGDN));
  f.keys({PGDN, PGDN});
  line("no");
  run_program();
  EXPECT_EQ(written("report.txt"), "");
  expect_ended();
}

}  // namespace
}  // namespace mirdasco
