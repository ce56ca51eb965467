#include "lorvante/solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/platform/headless.h"
#include "console/screen.h"
#include "lorvante/beam_test_support.h"

namespace lorvante {
namespace {

using testing::fixture_path;
using testing::read_file;
using testing::ScratchFolder;

// Keeps the bottom row of every screen shown, where refusals are said,
// and the screens themselves.
class BottomRowPlatform : public travi::HeadlessPlatform {
 public:
  void show_text(const travi::Screen& screen) override {
    HeadlessPlatform::show_text(screen);
    screens.push_back(screen);
    std::string row;
    for (int column = 1; column <= travi::SCREEN_COLUMNS; ++column) row += static_cast<char>(screen.at(25, column).code);
    bottom_rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  bool said(const std::string& message) const {
    return std::find(bottom_rows.begin(), bottom_rows.end(), message) != bottom_rows.end();
  }
  std::vector<std::string> bottom_rows;
  std::vector<travi::Screen> screens;
};

struct SolutionRun {
  BottomRowPlatform platform;
  ScratchFolder folder{platform};
  travi::Console con{platform};
  std::string data_file_name;

  // Answers the two names, then the keys that follow them, and runs the
  // solution path.
  void solve(const std::string& data_file, const std::string& destination, int unit_system, int graphics_mode,
             const std::vector<int>& later_keys = {}) {
    platform.type(data_file + "\r" + destination + "\r");
    platform.push_keys(later_keys);
    run_solution(con, unit_system, graphics_mode, data_file_name);
  }

  std::string row(int row) {
    std::string text;
    for (int column = 1; column <= travi::SCREEN_COLUMNS; ++column)
      text += static_cast<char>(travi::read_cell(con, row, column));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST(Solution, SolvesTheStoredBeamReportsAndDrawsThreeDiagrams) {
  SolutionRun run;
  run.folder.add("example_beam.dat", "beam.dat");
  run.solve("beam.dat", "out.txt", 1, 12, {' ', travi::KEY_ENTER, travi::KEY_PGDN});
  EXPECT_EQ(run.data_file_name, "beam.dat");
  EXPECT_EQ(run.folder.read("out.txt"), read_file(fixture_path("report_example_technical.txt")));
  EXPECT_EQ(run.platform.graphics_frames.size(), 3u);
  EXPECT_EQ(run.platform.keys_left(), 0u);
  EXPECT_EQ(travi::display_mode(run.con), 12);
  EXPECT_TRUE(run.con.channels.open.empty());
}

TEST(Solution, WithoutGraphicsWritesTheNoticeOnTheScreen) {
  SolutionRun run;
  run.folder.add("example_beam.dat", "beam.dat");
  run.solve("beam.dat", "out.txt", 2, 0, {'x'});
  EXPECT_EQ(run.folder.read("out.txt"), read_file(fixture_path("report_example_international.txt")));
  EXPECT_TRUE(run.platform.graphics_frames.empty());
  EXPECT_EQ(run.platform.keys_left(), 0u);
  EXPECT_TRUE(run.con.channels.open.empty());
  // The title frame follows: the notice stays until a key, then scrolls
  // off into the terminal's history.
  const auto held = std::find_if(run.platform.screens.begin(), run.platform.screens.end(), [](const travi::Screen& s) {
    return travi::test::cells_text(s, 25, 1, 31) == "premere un tasto per continuare";
  });
  ASSERT_NE(held, run.platform.screens.end());
  EXPECT_EQ(travi::test::cells_text(*held, 2, 1, 36), "Impossibile visualizzare i diagrammi");
  ASSERT_TRUE(run.platform.last_text.has_value());
  EXPECT_EQ(travi::test::cells_text(*run.platform.last_text, 1, 1, 80), std::string(80, ' '));
}

// A beam of no width would divide by zero: no report, the reason on the
// screen until a key.
TEST(Solution, DegenerateBeamIsRefusedWithoutAReport) {
  SolutionRun run;
  run.platform.disk.store("flat.dat", "0,.0625,300000,1\r\n1\r\n1\r\n1\r\n5,10\r\n100,0\r\n");
  run.solve("flat.dat", "out.txt", 1, 12, {'x'});
  EXPECT_EQ(run.folder.read("out.txt"), "");
  EXPECT_EQ(run.row(12), "Dati non validi: la larghezza della trave deve essere maggiore di zero");
  EXPECT_EQ(run.row(25), "premere un tasto per continuare");
  EXPECT_EQ(run.platform.keys_left(), 0u);
  EXPECT_TRUE(run.platform.graphics_frames.empty());
  EXPECT_TRUE(run.con.channels.open.empty());
}

// A name that would not open is said so and asked again; what was typed
// before stays in the field to be corrected.
TEST(Solution, NamesThatWillNotOpenAreAskedAgain) {
  SolutionRun run;
  run.folder.add("example_beam.dat", "beam.dat");
  run.platform.type("manca.dat\r");
  run.platform.type("\r");  // the name kept in the field
  run.platform.type("beam.dat \r");
  run.platform.type("beam.dat/x\r");
  run.platform.type("out.txt   \r");
  run.platform.type(" ");  // past the notice that there are no diagrams
  run_solution(run.con, 1, 0, run.data_file_name);
  EXPECT_EQ(run.data_file_name, "beam.dat");
  EXPECT_EQ(run.folder.read("out.txt"), read_file(fixture_path("report_example_technical.txt")));
  EXPECT_EQ(std::count(run.platform.bottom_rows.begin(), run.platform.bottom_rows.end(),
                       "Impossibile aprire manca.dat: file o cartella inesistente"),
            2);
  EXPECT_TRUE(run.platform.said("Impossibile aprire beam.dat/x: percorso non valido"));
  EXPECT_EQ(run.platform.tones.size(), 6u);  // three chimes
  EXPECT_EQ(run.platform.keys_left(), 0u);
  EXPECT_TRUE(run.con.channels.open.empty());
}

// The report would replace the beam it reports. Other spellings of the
// name and other hard links are the system's to tell (an end-to-end test).
TEST(Solution, ADestinationThatIsTheDataFileIsRefused) {
  SolutionRun run;
  run.folder.add("example_beam.dat", "beam.dat");
  run.platform.type("beam.dat\r");
  run.platform.type("beam.dat\r");
  run.platform.type("out.txt \r");
  run.platform.type(" ");  // past the notice that there are no diagrams
  run_solution(run.con, 1, 0, run.data_file_name);
  EXPECT_EQ(run.folder.read("beam.dat"), read_file(fixture_path("example_beam.dat")));
  EXPECT_EQ(run.folder.read("out.txt"), read_file(fixture_path("report_example_technical.txt")));
  EXPECT_TRUE(run.platform.said("Il file di uscita \x8A il file dei dati: indicarne un altro"));
  EXPECT_EQ(run.platform.keys_left(), 0u);
}

}  // namespace
}  // namespace lorvante
