// MIRDASCO's analysis through a real terminal emulator: the two-span beam
// typed over the pages, its report and the printer hard copies of its
// diagrams compared byte for byte with the fixtures, a repeat with a
// changed load, both outputs on one printer stream, and a run without a
// graphics adapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

using test::read_file;

namespace fs = std::filesystem;

// ESC 3 24, 80 bands of ESC K with 400 bytes and CR LF, ESC 3 36.
constexpr std::size_t HARD_COPY_BYTES = 3 + 80 * 406 + 3;

void answer(Session& mirdasco, const std::string& text, const std::string& key = "Enter") {
  mirdasco.type(text);
  mirdasco.press(key);
}

::testing::AssertionResult on_page(Session& mirdasco, int page) {
  const std::string label = "pag." + std::to_string(page);
  if (mirdasco.wait_for_text(label, 5, 25)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << label << " not shown:\n" << mirdasco.screen_text();
}

::testing::AssertionResult asked_to_repeat(Session& mirdasco) {
  if (mirdasco.wait_for_text("Vuoi ripetere il calcolo (SI O NO) ", 10, 1)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no repeat question:\n" << mirdasco.screen_text();
}

// The renderer writes only the cells that change, so the blanks of a line
// may be skipped with cursor moves: its words are looked for one after the
// other, each close behind the one before.
bool written_in_order(const std::string& output, std::initializer_list<const char*> words) {
  std::size_t at = output.find(*words.begin());
  if (at == std::string::npos) return false;
  for (const char* word : words) {
    const std::size_t next = output.find(word, at);
    if (next == std::string::npos || next - at > 32) return false;
    at = next + std::string(word).size();
  }
  return true;
}

Launch with_graphics(const std::string& modes, const std::string& printer = "") {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", modes}};
  if (!printer.empty()) launch.env.push_back({"TRAVI_PRINTER", printer});
  return launch;
}

// The technical units and the two destinations, then page 1 with neither
// loading nor saving.
void start(Session& mirdasco, const std::string& results, const std::string& diagrams) {
  ASSERT_TRUE(mirdasco.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10)) << mirdasco.screen_text();
  answer(mirdasco, "1");
  ASSERT_TRUE(mirdasco.wait_for_text("Dove vuoi inviati i risultati ?"));
  answer(mirdasco, results);
  ASSERT_TRUE(mirdasco.wait_for_text("Dove vuoi inviati i diagrammi ?"));
  answer(mirdasco, diagrams);
  ASSERT_TRUE(on_page(mirdasco, 1));
  answer(mirdasco, "no");
  mirdasco.press("Enter");
  answer(mirdasco, "no", "PgDn");
}

// Two 5 m spans of 30 x 50 cm, E = 300000 kg/cm2, 2 t/m on both, no
// support moments: the beam of the report and hard-copy fixtures.
void type_two_spans(Session& mirdasco) {
  ASSERT_TRUE(on_page(mirdasco, 2));
  answer(mirdasco, "2");
  answer(mirdasco, "300000");
  answer(mirdasco, "TRAVE DI PROVA SU TRE APPOGGI", "PgDn");
  ASSERT_TRUE(on_page(mirdasco, 3));
  for (int span = 1; span <= 2; ++span) {
    answer(mirdasco, "5");
    answer(mirdasco, "30");
    answer(mirdasco, "50");
    answer(mirdasco, "0");
    answer(mirdasco, "0", span == 2 ? "PgDn" : "Enter");
  }
  ASSERT_TRUE(on_page(mirdasco, 4));
  answer(mirdasco, "2");
  answer(mirdasco, "2", "PgDn");
  ASSERT_TRUE(on_page(mirdasco, 5));
  mirdasco.press("PgDn");
}

void end_run(Session& mirdasco) {
  answer(mirdasco, "NO");
  ASSERT_TRUE(mirdasco.wait_for_text("FINE ELABORAZIONE", 5, 1)) << mirdasco.screen_text();
  const auto status = mirdasco.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

// The results to one file, the diagrams to another as printer hard copies;
// then a repeat with 6 t/m on span 1 appends the second report and the
// second pair of copies to the same files.
TEST(MirdascoAnalysis, ReportAndHardCopiesToFilesThenARepeatAppends) {
  Session mirdasco("mirdasco", with_graphics("2"));
  start(mirdasco, "risult.txt", "diagr.prn");
  type_two_spans(mirdasco);
  ASSERT_TRUE(asked_to_repeat(mirdasco));

  answer(mirdasco, "si");
  ASSERT_TRUE(on_page(mirdasco, 2));  // page 1 and its file questions are skipped
  EXPECT_NE(mirdasco.screen_text().find("TRAVE DI PROVA SU TRE APPOGGI"), std::string::npos);  // kept
  mirdasco.press("PgDn");
  ASSERT_TRUE(on_page(mirdasco, 3));
  mirdasco.press("PgDn");
  ASSERT_TRUE(on_page(mirdasco, 4));
  answer(mirdasco, "6", "PgDn");  // over the 2 of span 1
  ASSERT_TRUE(on_page(mirdasco, 5));
  mirdasco.press("PgDn");
  ASSERT_TRUE(asked_to_repeat(mirdasco));
  end_run(mirdasco);

  const std::string first = test::fixture("mirdasco", "report_two_spans_technical.txt");
  const std::string report = read_file(mirdasco.work_dir() / "risult.txt");
  ASSERT_EQ(report.size(), 2 * first.size()) << report;  // the same layout twice
  EXPECT_TRUE(report.substr(0, first.size()) == first);
  const std::string second = report.substr(first.size());
  for (const char* line : {
           "   1         6.00 t/m                     1          0.00 tm\r\n",
           "   2         2.00 t/m                     2          0.00 tm\r\n",
           "     1     +2.222E-03\r\n",
           "     2     -1.111E-03\r\n",
           "    9.50 tm    13.00 tm    10.50 tm     2.00 tm   -12.50 tm\r\n",
           "taglio     12.50 t      6.50 t      0.50 t     -5.50 t    -11.50 t    -17.50 t \r\n",
           "momento   -12.50 tm    -6.00 tm    -1.50 tm     1.00 tm     1.50 tm",
           "taglio      7.50 t      5.50 t      3.50 t      1.50 t     -0.50 t     -2.50 t \r\n",
       })
    EXPECT_NE(second.find(line), std::string::npos) << line << "\nin:\n" << second;

  const std::string moment = test::fixture("mirdasco", "two_spans_moment.prn");
  const std::string shear = test::fixture("mirdasco", "two_spans_shear.prn");
  ASSERT_EQ(moment.size(), HARD_COPY_BYTES);
  ASSERT_EQ(shear.size(), HARD_COPY_BYTES);
  const std::string copies = read_file(mirdasco.work_dir() / "diagr.prn");
  ASSERT_EQ(copies.size(), 4 * HARD_COPY_BYTES);
  EXPECT_TRUE(copies.substr(0, 2 * HARD_COPY_BYTES) == moment + shear);
  // The copies of the changed beam are framed the same but drawn anew.
  for (int k : {2, 3}) {
    const std::string copy = copies.substr(k * HARD_COPY_BYTES, HARD_COPY_BYTES);
    EXPECT_EQ(copy.substr(0, 7), "\x1b\x33\x18\x1bK\x90\x01") << k;
    EXPECT_EQ(copy.substr(HARD_COPY_BYTES - 3), "\x1b\x33\x24") << k;
    EXPECT_FALSE(copy == (k == 2 ? moment : shear)) << k;
  }
}

// Results and diagrams both to the printer, here a file: the report with
// its ESC M set-up, then the two hard copies, on one stream.
TEST(MirdascoAnalysis, ReportAndHardCopiesShareThePrinter) {
  Session mirdasco("mirdasco", with_graphics("2", "printer.out"));
  start(mirdasco, "prn", "PRN");
  type_two_spans(mirdasco);
  ASSERT_TRUE(asked_to_repeat(mirdasco));
  end_run(mirdasco);
  const std::string printed = read_file(mirdasco.work_dir() / "printer.out");
  const std::string report = test::fixture("mirdasco", "report_two_spans_technical.txt");
  EXPECT_EQ(printed.size(), 4 + report.size() + 2 * HARD_COPY_BYTES);
  EXPECT_TRUE(printed == "\x1bM\r\n" + report + test::fixture("mirdasco", "two_spans_moment.prn") +
                             test::fixture("mirdasco", "two_spans_shear.prn"));
}

// The diagrams sent to the results file under another name of it: the
// hard copies follow the report on its one channel, as for the same name,
// instead of a second channel that empties the file and writes over the
// report.
TEST(MirdascoAnalysis, HardCopiesToTheResultsFileUnderAnotherNameFollowTheReport) {
  Session mirdasco("mirdasco", with_graphics("2"));
  start(mirdasco, "risult.txt", "./risult.txt");
  type_two_spans(mirdasco);
  ASSERT_TRUE(asked_to_repeat(mirdasco));
  end_run(mirdasco);
  const std::string written = read_file(mirdasco.work_dir() / "risult.txt");
  EXPECT_EQ(written.size(), test::fixture("mirdasco", "report_two_spans_technical.txt").size() + 2 * HARD_COPY_BYTES);
  EXPECT_TRUE(written == test::fixture("mirdasco", "report_two_spans_technical.txt") +
                             test::fixture("mirdasco", "two_spans_moment.prn") +
                             test::fixture("mirdasco", "two_spans_shear.prn"));
}

// No graphics adapter: the notice reaches the terminal, the report is
// whole, nothing goes to the diagram file, and the run goes on to the
// repeat question.
TEST(MirdascoAnalysis, WithoutGraphicsTheNoticeAndTheRepeatQuestion) {
  Session mirdasco("mirdasco", with_graphics("none"));
  start(mirdasco, "risult.txt", "diagr.prn");
  type_two_spans(mirdasco);
  ASSERT_TRUE(asked_to_repeat(mirdasco));
  EXPECT_TRUE(written_in_order(mirdasco.output(), {"Impossibile", "visualizzare", "i", "diagrammi"}));
  EXPECT_EQ(mirdasco.screen_text().find("Impossibile"), std::string::npos);  // cleared for the question
  end_run(mirdasco);
  EXPECT_TRUE(read_file(mirdasco.work_dir() / "risult.txt") ==
              test::fixture("mirdasco", "report_two_spans_technical.txt"));
  EXPECT_EQ(read_file(mirdasco.work_dir() / "diagr.prn"), "");
}

}  // namespace
}  // namespace travi::e2e
