// Every frame, menu and page of LORVANTE as the user sees it, compared
// whole with its golden picture in testdata/screens/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "lorvante/beam_test_support.h"
#include "lorvante/run.h"
#include "tests/test_support.h"

namespace lorvante {
namespace {

using travi::KEY_ENTER;
using travi::KEY_PGDN;

using travi::test::key_script;

struct Shown {
  const char* name;  // of the golden file, testdata/screens/NAME.txt
  std::vector<int> keys;
  const char* command_tail = "";
  friend void PrintTo(const Shown& c, std::ostream* os) { *os << c.name; }
};

// The example beam typed page by page, each page's last field left with
// Enter for the first; each script stops where its screen waits for the
// next key.
const std::vector<int> TO_PAGE_2 = key_script({"2", KEY_PGDN});
const std::vector<int> PAGE_2 = key_script({"1.5\r.0625\r300000\r5\r2\r"});
const std::vector<int> PAGE_3 = key_script({"1\r2\r"});
const std::vector<int> PAGE_4 = key_script({"1\r5\r1\r"});
const std::vector<int> PAGE_5 = key_script({"10", KEY_ENTER, "100\r0\r120\r-5\r"});

std::vector<Shown> screens() {
  return {
      {"title_frame", {}},
      {"t_section_destination", key_script({"1"})},
      {"t_section_dimensions", key_script({"1", "CON\r", "0.3\r1.2\r"})},
      {"t_section_results", key_script({"1", "CON\r", "0.3\r1.2\r0.1\r0.6\r"})},
      {"data_entry_page_1_files", key_script({"2", "SI\rvecchio\rnuovo"})},
      {"data_entry_page_2_geometry", key_script({TO_PAGE_2, PAGE_2})},
      {"data_entry_page_2_technical", key_script({TO_PAGE_2, PAGE_2}), "/T"},
      {"data_entry_page_3_numbering", key_script({TO_PAGE_2, PAGE_2, KEY_PGDN, PAGE_3})},
      {"data_entry_page_4_spans", key_script({TO_PAGE_2, PAGE_2, KEY_PGDN, PAGE_3, KEY_PGDN, PAGE_4})},
      {"data_entry_page_5_loads", key_script({TO_PAGE_2, PAGE_2, KEY_PGDN, PAGE_3, KEY_PGDN, PAGE_4, KEY_PGDN, PAGE_5})},
      {"solution_file_names", key_script({"3", "trave.dat"})},
      {"solution_destination", key_script({"3", "trave.dat\r", "CON"})},
      {"end_of_run", key_script({"4"})},
  };
}

class Screens : public ::testing::TestWithParam<Shown> {};

TEST_P(Screens, AsTheGoldenPicture) {
  const Shown& c = GetParam();
  testing::PagePlatform platform;
  platform.accept_modes({});  // no graphics: no opening picture
  // The data file is read as its name is confirmed.
  platform.disk.store("trave.dat", testing::read_file(testing::fixture_path("example_beam.dat")));
  travi::Console con(platform);
  platform.push_keys(c.keys);
  travi::test::run_to_the_end_of_the_script([&] { run_lorvante(con, c.command_tail); });
  EXPECT_TRUE(travi::test::matches_golden_screen("lorvante", c.name, con.screen));
}

INSTANTIATE_TEST_SUITE_P(Lorvante, Screens, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lorvante
