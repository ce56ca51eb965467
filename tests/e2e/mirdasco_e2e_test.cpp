// MIRDASCO from start to end through a real terminal emulator: the three
// settings, the five pages walked with PgDn and PgUp, the data file stored,
// the report on the screen and the closing message.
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

::testing::AssertionResult on_page(Session& mirdasco, int page) {
  const std::string label = "pag." + std::to_string(page);
  if (mirdasco.wait_for_text(label, 5, 25)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << label << " not shown:\n" << mirdasco.screen_text();
}

void answer(Session& mirdasco, const std::string& text, const std::string& key = "Enter") {
  mirdasco.type(text);
  mirdasco.press(key);
}

TEST(Mirdasco, OneSpanEnteredStoredReportedAndEnded) {
  Session mirdasco("mirdasco");
  ASSERT_TRUE(mirdasco.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10)) << mirdasco.screen_text();
  EXPECT_EQ(mirdasco.row_text(3).substr(0, 28), "                    MIRDASCO");
  answer(mirdasco, "1");
  ASSERT_TRUE(mirdasco.wait_for_text("Dove vuoi inviati i risultati ?"));
  answer(mirdasco, "CON");
  ASSERT_TRUE(mirdasco.wait_for_text("Dove vuoi inviati i diagrammi ?"));
  answer(mirdasco, "CON");

  ASSERT_TRUE(on_page(mirdasco, 1));
  answer(mirdasco, "no");
  mirdasco.press("Enter");
  answer(mirdasco, "si");
  answer(mirdasco, "trave.dat", "PgDn");

  ASSERT_TRUE(on_page(mirdasco, 2));
  answer(mirdasco, "1");
  answer(mirdasco, "300000");
  answer(mirdasco, "PROVA", "PgDn");

  ASSERT_TRUE(on_page(mirdasco, 3));
  EXPECT_TRUE(mirdasco.wait_for_text("D A T I   G E O M E T R I C I", 5, 1));
  answer(mirdasco, "5");
  answer(mirdasco, "30");
  answer(mirdasco, "50", "PgDn");

  ASSERT_TRUE(on_page(mirdasco, 4));
  mirdasco.press("PgUp");
  ASSERT_TRUE(on_page(mirdasco, 3));
  EXPECT_EQ(mirdasco.text_at(5, 15, 7), "5      ");  // the values typed are shown again
  mirdasco.press("PgDn");
  ASSERT_TRUE(on_page(mirdasco, 4));
  answer(mirdasco, "2", "PgDn");

  ASSERT_TRUE(on_page(mirdasco, 5));
  EXPECT_EQ(mirdasco.text_at(1, 33, 13), "C A R I C H I");  // page 4 stays beside it
  mirdasco.press("PgDn");

  // The results on the screen stay there, their last lines above the
  // prompt, until a key.
  ASSERT_TRUE(mirdasco.wait_for_text("premere un tasto per continuare", 10, 25)) << mirdasco.screen_text();
  EXPECT_TRUE(mirdasco.wait_for_text("taglio", 1, 23)) << mirdasco.screen_text();
  mirdasco.pump(0.3);
  EXPECT_TRUE(mirdasco.wait_for_text("premere un tasto per continuare", 1, 25)) << mirdasco.screen_text();
  mirdasco.press("Enter");
  ASSERT_TRUE(mirdasco.wait_for_text("Vuoi ripetere il calcolo (SI O NO) ", 10, 1)) << mirdasco.screen_text();
  answer(mirdasco, "NO");
  ASSERT_TRUE(mirdasco.wait_for_text("FINE ELABORAZIONE", 5, 1)) << mirdasco.screen_text();
  const auto status = mirdasco.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(mirdasco.row_text(1).substr(0, 17), "FINE ELABORAZIONE");

  const std::string heading = std::string("PROVA").append(55, ' ');
  EXPECT_EQ(read_file(mirdasco.work_dir() / "trave.dat"),
            "\"" + heading + "\",1,300000\r\n5,30,50,0,0,2\r\n0\r\n0\r\n");
}

// The fault is said on row 25 and the load name is edited again.
TEST(Mirdasco, AMissingDataFileIsAskedForAgain) {
  Session mirdasco("mirdasco");
  ASSERT_TRUE(mirdasco.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10)) << mirdasco.screen_text();
  answer(mirdasco, "2");
  answer(mirdasco, "CON");
  answer(mirdasco, "CON");
  ASSERT_TRUE(on_page(mirdasco, 1));
  answer(mirdasco, "si");
  answer(mirdasco, "manca.dat");
  answer(mirdasco, "no", "PgDn");
  ASSERT_TRUE(mirdasco.wait_for_text("Impossibile aprire manca.dat: file o cartella inesistente", 5));
  EXPECT_TRUE(mirdasco.wait_until([&] { return mirdasco.cursor().row == 4; }, 5));
  EXPECT_EQ(mirdasco.text_at(4, 51, 10), "manca.dat ");
}

}  // namespace
}  // namespace travi::e2e
