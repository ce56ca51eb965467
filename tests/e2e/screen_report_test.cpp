// A report sent to the screen ("CON") under tmux: readable before a key,
// and in the terminal's own history afterwards, line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

std::string trimmed(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// The report's lines that are not blank, trailing blanks removed.
std::vector<std::string> report_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : test::lines_of(text))
    if (!trimmed(line).empty()) lines.push_back(trimmed(line));
  return lines;
}

// Where the `want` lines stop appearing, in order, among the `shown`
// lines: want.size() when all of them do.
std::size_t lines_in_order(const std::vector<std::string>& shown, const std::vector<std::string>& want) {
  std::size_t found = 0;
  for (const std::string& line : shown)
    if (found < want.size() && trimmed(line) == want[found]) ++found;
  return found;
}

bool anywhere(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(ScreenReport, LorvanteReadableUntilAKeyThenInTheHistory) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  Launch launch;
  launch.args = {"/T"};
  TmuxSession lorvante("lorvante", launch);
  std::filesystem::copy_file(test::fixture_path("lorvante", "example_beam.dat"), lorvante.work_dir() / "beam.dat");
  ASSERT_TRUE(lorvante.wait_for_text("INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO", 10));
  lorvante.send_keys({"3"});
  ASSERT_TRUE(lorvante.wait_for_text("Nome del file che contiene i dati"));
  lorvante.send_keys({"beam.dat", "Enter"});
  ASSERT_TRUE(lorvante.wait_for_text("CON=schermo"));
  lorvante.send_keys({"CON", "Enter"});
  ASSERT_TRUE(lorvante.wait_for_text("premere un tasto per continuare"));

  // The results section (the program cleared the screen after the
  // heading, whose first lines had scrolled off by then) and the notice
  // that there are no diagrams, waiting for a key: the section's last
  // lines on the screen, those above them in the history.
  const std::vector<std::string> report = report_lines(test::fixture("lorvante", "report_example_technical.txt"));
  std::size_t results = 0;
  while (results < report.size() && report[results].find("SOLLECITAZIONI E DEFORMAZIONI") == std::string::npos)
    ++results;
  ASSERT_LT(results, report.size());
  const std::vector<std::string> results_lines(report.begin() + static_cast<std::ptrdiff_t>(results), report.end());
  const std::vector<std::string> shown = lorvante.capture();
  EXPECT_TRUE(anywhere(shown, report.back()));
  EXPECT_TRUE(anywhere(shown, "Impossibile visualizzare i diagrammi"));
  EXPECT_EQ(trimmed(shown.at(24)), "premere un tasto per continuare");
  EXPECT_EQ(lines_in_order(lorvante.history(), {report.front()}), 1u);
  EXPECT_EQ(lines_in_order(lorvante.history(), results_lines), results_lines.size());

  lorvante.send_keys({"Enter"});
  ASSERT_TRUE(lorvante.wait_for_text("INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO"));
  const std::vector<std::string> history = lorvante.history();
  EXPECT_EQ(lines_in_order(history, {report.front()}), 1u);
  EXPECT_EQ(lines_in_order(history, results_lines), results_lines.size());
  lorvante.send_keys({"4"});
  EXPECT_EQ(lorvante.wait_exit(5), 0);
}

TEST(ScreenReport, MirdascoReadableUntilAKeyThenInTheHistory) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession mirdasco("mirdasco");
  ASSERT_TRUE(mirdasco.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10));
  mirdasco.send_keys({"1", "Enter", "CON", "Enter", "CON", "Enter"});
  const std::vector<std::vector<std::string>> pages = {
      {"no", "Enter", "Enter", "no"},
      {"2", "Enter", "300000", "Enter", "TRAVE DI PROVA SU TRE APPOGGI"},
      {"5", "Enter", "30", "Enter", "50", "Enter", "0", "Enter", "0", "Enter", "5", "Enter", "30", "Enter", "50", "Enter",
       "0", "Enter", "0"},
      {"2", "Enter", "2"},
      {},
  };
  for (std::size_t page = 0; page < pages.size(); ++page) {
    ASSERT_TRUE(mirdasco.wait_for_text("pag." + std::to_string(page + 1))) << "page " << page + 1;
    if (!pages[page].empty()) mirdasco.send_keys(pages[page]);
    mirdasco.send_keys({"NPage"});
  }
  ASSERT_TRUE(mirdasco.wait_for_text("premere un tasto per continuare"));
  const std::vector<std::string> report = report_lines(test::fixture("mirdasco", "report_two_spans_technical.txt"));
  // The report's last lines are on the screen, above the prompt; the rest
  // scrolled into the history.
  const std::vector<std::string> shown = mirdasco.capture();
  EXPECT_EQ(trimmed(shown.at(24)), "premere un tasto per continuare");
  std::size_t last = 23;
  while (last > 0 && trimmed(shown.at(last)).empty()) --last;
  EXPECT_EQ(trimmed(shown.at(last)), report.back());
  EXPECT_EQ(lines_in_order(mirdasco.history(), report), report.size());

  mirdasco.send_keys({"Enter"});
  ASSERT_TRUE(mirdasco.wait_for_text("Vuoi ripetere il calcolo (SI O NO)"));
  EXPECT_EQ(lines_in_order(mirdasco.history(), report), report.size());
  mirdasco.send_keys({"NO", "Enter"});
  EXPECT_EQ(mirdasco.wait_exit(5), 0);
}

}  // namespace
}  // namespace travi::e2e
