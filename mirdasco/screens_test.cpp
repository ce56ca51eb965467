// Every question and page of MIRDASCO as the user sees it, compared whole
// with its golden picture in testdata/screens/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/platform/headless.h"
#include "mirdasco/cycle.h"
#include "mirdasco/start_up.h"
#include "tests/test_support.h"

namespace mirdasco {
namespace {

using travi::KEY_ENTER;
using travi::KEY_PGDN;

using travi::test::key_script;

struct Shown {
  const char* name;  // of the golden file, testdata/screens/NAME.txt
  std::vector<int> keys;
  friend void PrintTo(const Shown& c, std::ostream* os) { *os << c.name; }
};

// The two spans of the report fixtures typed page by page, with the
// results and the diagrams on the screen; each script stops where its
// screen waits for the next key.
const std::vector<int> SETTINGS = key_script({"1\rCON\rCON\r"});
const std::vector<int> PAGE_1 = key_script({"no\r\rno", KEY_PGDN});
const std::vector<int> PAGE_2 = key_script({"2\r300000\rTRAVE DI PROVA SU TRE APPOGGI", KEY_PGDN});
const std::vector<int> PAGE_3 = key_script({"5\r30\r50\r0\r0\r5\r30\r50\r0\r0", KEY_PGDN});
const std::vector<int> PAGE_4 = key_script({"2\r2", KEY_PGDN});
const std::vector<int> PAGE_5 = key_script({KEY_PGDN});

std::vector<Shown> screens() {
  return {
      {"settings_unit_system", {}},
      {"settings_destinations", key_script({"1\rcon\r"})},
      {"page_1_files", key_script({SETTINGS, "no\r\rsi\rtrave.dat"})},
      {"page_2_general", key_script({SETTINGS, PAGE_1, "2\r300000\rTRAVE DI PROVA SU TRE APPOGGI"})},
      {"page_3_geometry", key_script({SETTINGS, PAGE_1, PAGE_2, "5\r30\r50\r0\r0\r5\r30\r50\r0\r0"})},
      {"page_4_loads", key_script({SETTINGS, PAGE_1, PAGE_2, PAGE_3, "2\r2"})},
      {"page_5_moments", key_script({SETTINGS, PAGE_1, PAGE_2, PAGE_3, PAGE_4})},
      {"results_on_screen", key_script({SETTINGS, PAGE_1, PAGE_2, PAGE_3, PAGE_4, PAGE_5})},
      {"repeat_question", key_script({SETTINGS, PAGE_1, PAGE_2, PAGE_3, PAGE_4, PAGE_5, " "})},
      {"end_of_run", key_script({SETTINGS, PAGE_1, PAGE_2, PAGE_3, PAGE_4, PAGE_5, " no\r"})},
  };
}

class Screens : public ::testing::TestWithParam<Shown> {};

TEST_P(Screens, AsTheGoldenPicture) {
  const Shown& c = GetParam();
  travi::HeadlessPlatform platform;
  platform.accept_modes({});  // no graphics: the report is all there is
  travi::Console con(platform);
  platform.push_keys(c.keys);
  travi::test::run_to_the_end_of_the_script([&] {
    Settings settings = start_up(con);
    calculation_cycle(con, settings);
  });
  EXPECT_TRUE(travi::test::matches_golden_screen("mirdasco", c.name, con.screen));
}

INSTANTIATE_TEST_SUITE_P(Mirdasco, Screens, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirdasco
