// LORVANTE's menu choice 3 from end to end: a stored beam solved from its
// data file, the report written to a file, then the diagrams or the notice
// that there are none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

using test::read_file;

const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";
const char* const no_diagrams = "Impossibile visualizzare i diagrammi";

// Where the words of `text` were written, one after the other, from `from`
// on: the renderer moves over blanks that were blank before, so a line
// seldom reaches the terminal in one piece. npos when they were not.
std::size_t words_written(const std::string& output, const std::string& text, std::size_t from = 0) {
  std::size_t at = from, first = std::string::npos;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) {
      at = output.find(text.substr(start, end - start), at);
      if (at == std::string::npos) return at;
      if (first == std::string::npos) first = at;
      at += end - start;
    }
    start = end + 1;
  }
  return first;
}

// A working folder holding the example beam as beam.dat.
struct Folder {
  Folder() {
    char pattern[] = "/tmp/lorvante-solution-XXXXXX";
    path = mkdtemp(pattern);
    std::filesystem::copy_file(test::fixture_path("lorvante", "example_beam.dat"), path / "beam.dat");
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

int png_count(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path().extension() == ".png";
  return count;
}

// Choice 3 and the two names: the data file and the report file.
void ask_for_the_solution(Session& lorvante) {
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24)) << lorvante.screen_text();
  lorvante.type("3");
  ASSERT_TRUE(lorvante.wait_for_text("Nome del file che contiene i dati", 5, 10)) << lorvante.screen_text();
  lorvante.type("beam.dat");
  lorvante.press("Enter");
  ASSERT_TRUE(lorvante.wait_for_text("CON=schermo, PRN=stampante, oppure nome di un file", 5, 14));
  lorvante.type("report.txt");
  lorvante.press("Enter");
}

TEST(LorvanteSolution, WithoutGraphicsTheReportGoesToTheFileAndTheNoticeToTheScreen) {
  Folder folder;
  Launch launch;
  launch.args = {"/T"};
  launch.work_dir = folder.path;
  Session lorvante("lorvante", launch);
  ask_for_the_solution(lorvante);
  ASSERT_TRUE(lorvante.wait_until([&] { return words_written(lorvante.output(), no_diagrams) != std::string::npos; }))
      << lorvante.screen_text();
  // The notice stays until a key; then the title frame comes back.
  const std::size_t notice_at = words_written(lorvante.output(), no_diagrams);
  ASSERT_TRUE(lorvante.wait_for_text("premere un tasto per continuare", 5, 25)) << lorvante.screen_text();
  lorvante.pump(0.3);
  EXPECT_TRUE(lorvante.wait_for_text(no_diagrams, 1)) << lorvante.screen_text();
  lorvante.press("Enter");
  ASSERT_TRUE(lorvante.wait_until(
      [&] { return words_written(lorvante.output(), "ELENCO DEI PROGRAMMI", notice_at) != std::string::npos; }));
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24));
  lorvante.type("4");
  ASSERT_TRUE(lorvante.wait_exit(5));
  EXPECT_EQ(read_file(folder.path / "report.txt"),
            test::fixture("lorvante", "report_example_technical.txt"));
}

TEST(LorvanteSolution, ThreeDiagramsEachUntilAKey) {
  Folder folder;
  const std::filesystem::path snapshots = folder.path / "frames";
  std::filesystem::create_directory(snapshots);
  Launch launch;
  launch.args = {"/T"};
  launch.work_dir = folder.path;
  launch.env = {{"TRAVI_GRAPHICS", "2"}, {"TRAVI_SNAPSHOTS", snapshots.string()}};
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24)) << lorvante.screen_text();
  const int before = png_count(snapshots);  // the opening picture
  ask_for_the_solution(lorvante);
  const struct {
    std::string text;
    int column;
  } titles[] = {{"MOMENTO", 36}, {"TAGLIO", 37}, {"ABBASSAMENTO", 34}};
  for (int diagram = 1; diagram <= 3; ++diagram) {
    ASSERT_TRUE(lorvante.wait_until([&] { return png_count(snapshots) == before + diagram; }, 5))
        << "diagram " << diagram << ": " << png_count(snapshots) - before << " frames";
    // Drawn in braille cells over the whole grid, with the title and the
    // prompt as characters at their own columns.
    const auto& title = titles[diagram - 1];
    EXPECT_TRUE(lorvante.wait_for_text("premere un tasto per continuare", 2, 25)) << lorvante.screen_text();
    EXPECT_EQ(lorvante.text_at(1, title.column, static_cast<int>(title.text.size())), title.text)
        << lorvante.screen_text();
    // Lit dots on the frame's black, never a cell inverted into a block.
    int off_black = 0;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) off_black += lorvante.cell(row, column).background != 0;
    EXPECT_EQ(off_black, 0) << "diagram " << diagram;
    // Each diagram stays until a key: nothing new meanwhile.
    lorvante.pump(0.3);
    ASSERT_EQ(png_count(snapshots), before + diagram);
    lorvante.press(diagram == 2 ? "Down" : "Enter");
  }
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  EXPECT_EQ(png_count(snapshots), before + 3);
  EXPECT_EQ(words_written(lorvante.output(), no_diagrams), std::string::npos);
  lorvante.type("4");
  ASSERT_TRUE(lorvante.wait_exit(5));
  EXPECT_EQ(read_file(folder.path / "report.txt"),
            test::fixture("lorvante", "report_example_technical.txt"));
}

}  // namespace
}  // namespace travi::e2e
