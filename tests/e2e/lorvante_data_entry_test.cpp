// LORVANTE's menu choice 2 from end to end: the example beam typed over the
// five pages with real keys, the data file it writes, and choice 3 offering
// that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

using test::read_file;

// Drives one session from the menu through the data entry and back, then through the solution of
// the file just written. Every step waits for text on the screen before the next keys go out, so
// the order of the blocks is the order of the program's screens. The values typed on the pages
// come back in the byte-for-byte comparison of beam.dat, and the same session then reads that
// file.
const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";

// Each page is typed only once its heading is on the screen.
::testing::AssertionResult on_page(Session& lorvante, const std::string& heading, int row) {
  if (lorvante.wait_for_text(heading, 5, row)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << heading << " not shown:\n" << lorvante.screen_text();
}

TEST(LorvanteDataEntry, ExampleBeamTypedOverTheFivePagesIsStoredAndOffered) {
  Launch launch;
  launch.args = {"/T"};
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24)) << lorvante.screen_text();
  lorvante.type("2");

  ASSERT_TRUE(on_page(lorvante, "INDICAZIONI SUI FILES", 3));
  // Two fields are passed with nothing typed; the file name goes into the one after them.
  lorvante.press(std::vector<std::string>{"Enter", "Enter"});
  lorvante.type("beam.dat");
  lorvante.press("F9");

  ASSERT_TRUE(on_page(lorvante, "DATI GEOMETRICI ED ELASTICI", 3));
  for (const char* value : {"1.5", ".0625", "300000", "5"}) {
    lorvante.type(value);
    lorvante.press("Enter");
  }
  // No Enter after a page's last value: the page key, PgDn or F9, follows it directly.
  lorvante.type("2");
  lorvante.press("PgDn");

  ASSERT_TRUE(on_page(lorvante, "NUMERAZIONE DEI PILASTRI", 3));
  lorvante.type("1");
  lorvante.press("Enter");
  lorvante.type("2");
  lorvante.press("F9");

  ASSERT_TRUE(on_page(lorvante, "LUCI CAMPATE", 3));
  for (const char* value : {"1", "5"}) {
    lorvante.type(value);
    lorvante.press("Enter");
  }
  lorvante.type("1");
  lorvante.press("PgDn");

  ASSERT_TRUE(on_page(lorvante, "Carico distribuito", 1));
  lorvante.type("10");
  lorvante.press("Enter");
  ASSERT_TRUE(on_page(lorvante, "FORZE E MOMENTI CONCENTRATI", 3));
  lorvante.type("100");
  // The second Enter leaves the field after 100 empty, which is stored as 0: the line "100,0".
  lorvante.press(std::vector<std::string>{"Enter", "Enter"});
  lorvante.type("120");
  lorvante.press("Enter");
  lorvante.type("-5");
  lorvante.press("F9");

  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  // Not quite the typing order: the 5 typed fourth on the geometry page is stored later, beside
  // the load, as "5,10", so the first line ends in the 2 typed after it.
  EXPECT_EQ(read_file(lorvante.work_dir() / "beam.dat"),
            "1.5,.0625,300000,2\r\n1\r\n2\r\n1\r\n5\r\n1\r\n5,10\r\n100,0\r\n120,-5\r\n");

  lorvante.type("3");
  ASSERT_TRUE(lorvante.wait_for_text("Nome del file che contiene i dati", 5, 10)) << lorvante.screen_text();
  // Offset 49 is column 50; the four blanks after the eight letters show that nothing else follows
  // the name.
  EXPECT_EQ(lorvante.row_text(10).substr(49, 12), "beam.dat    ");
  lorvante.press("Enter");
  ASSERT_TRUE(lorvante.wait_for_text("CON=schermo, PRN=stampante, oppure nome di un file", 5, 14));
  lorvante.type("report.txt");
  lorvante.press("Enter");
  // No graphics here: the notice saying so stays until a key.
  ASSERT_TRUE(lorvante.wait_for_text("premere un tasto per continuare", 10, 25)) << lorvante.screen_text();
  lorvante.press("Enter");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  EXPECT_FALSE(read_file(lorvante.work_dir() / "report.txt").empty());
  lorvante.type("4");
  const auto status = lorvante.wait_exit(5);
  // Without an exit within 5 seconds status is empty, so the test must stop before reading it.
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace travi::e2e
