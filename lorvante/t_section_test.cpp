/*
 * Runs the whole calculator on a headless platform, with the keys queued beforehand, and checks
 * what reaches the destination, the screen and the tones. The file tests build the expected text
 * with results and crlf, which supply the common heading and the line ends. A script must hold a
 * key for each question up to the final N, or the run ends in HeadlessScriptEnded, which one test
 * uses on purpose.
 */
#include "lorvante/t_section.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "lorvante/beam_test_support.h"

namespace lorvante {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The four lines print_results writes before it looks at the area, so they also stand above the
// two messages that replace the table.
std::string results(const std::vector<std::string>& body) {
  std::vector<std::string> lines = {"", "", "  CALCOLO DEL MOMENTO D'INERZIA DI UNA SEZIONE A T", ""};
  lines.insert(lines.end(), body.begin(), body.end());
  return crlf(lines);
}

TEST(TSectionCalculator, WritesEveryCalculationOfAVisitToTheDestination) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  platform.type("tsez.txt\r");
  platform.type("0.3\r1.2\r0.2\r.8\r");
  platform.type("xs");  // refused, then lower-case yes
  // With equal web and flange widths the wings vanish and the inertia is that of a rectangle about
  // its centroid: 0.2 * 0.5³ / 12 = 0.002083.
  platform.type("0.2\r0.2\r0.1\r0.5\r");  // a rectangle
  platform.type("S");
  platform.type("\r\r\r\r");  // all dimensions 0: no area
  platform.push_keys({travi::KEY_PGDN, '7', 'n'});
  t_section_calculator(con);

  // The three calculations follow one another in one file, since the channel is opened once for
  // the visit. Values are rounded by their pictures: Sx is 0.114 in the first and 0.025 in the
  // second, printed as 0.11 and 0.03.
  const std::string expected =
      results({"        DATI DI INGRESSO         DATI DI USCITA", "",
               "        BASE ANIMA = 0.30 m        A =  0.42     m2",
               "      BASE SEZIONE = 1.20 m       Sx =  0.11     m3",
               "       ALTEZZA ALA = 0.20 m       XG =  0.27     m ",
               "    ALTEZZA TOTALE = 0.80 m        I =  0.022657 m4", ""}) +
      results({"        DATI DI INGRESSO         DATI DI USCITA", "",
               "        BASE ANIMA = 0.20 m        A =  0.10     m2",
               "      BASE SEZIONE = 0.20 m       Sx =  0.03     m3",
               "       ALTEZZA ALA = 0.10 m       XG =  0.25     m ",
               "    ALTEZZA TOTALE = 0.50 m        I =  0.002083 m4", ""}) +
      results({"  AREA NULLA: RISULTATI NON DEFINITI, CONTROLLARE LE DIMENSIONI", ""});
  EXPECT_EQ(platform.disk.content("tsez.txt"), expected);
  EXPECT_EQ(platform.keys_left(), 0u);
  // One chime for x, one for PgDn, one for 7.
  ASSERT_EQ(platform.tones.size(), 6u);
  // A chime is two tones, 415 Hz and then 349 Hz, so three refused keys make six.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(platform.tones[i].hertz, i % 2 == 0 ? 415 : 349) << i;
  EXPECT_EQ(con.channels.open.count(1), 0u);
}

// Dimensions a float holds whose powers it does not: too large, not zero area.
TEST(TSectionCalculator, ResultsBeyondTheFloatRangeAreSaidToBeTooLarge) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  // The area, 4E30, still fits a float, but Sx needs 1E15 * 9E30 = 9E45, past the limit of about
  // 3.4E38, and becomes infinite.
  platform.type("tsez.txt\r1E15\r2E15\r1E15\r3E15\rN");
  t_section_calculator(con);
  EXPECT_EQ(platform.disk.content("tsez.txt"), results({"  RISULTATI TROPPO GRANDI, CONTROLLARE LE DIMENSIONI", ""}));
}

TEST(TSectionCalculator, ADestinationThatWillNotOpenIsAskedAgain) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  // "no" is stored as a file, so a path that goes through it as a folder cannot be opened.
  platform.disk.store("no", "");
  platform.type("no/tsez.txt\r\r");
  // The second answer is an empty name, refused as well; the third question finds no keys left and
  // the script's end throws.
  EXPECT_THROW(t_section_calculator(con), travi::HeadlessScriptEnded);
  const std::vector<std::string> expected = {"Unita` di uscita ?",
                                             "CON=schermo, PRN=stampante",
                                             "? no/tsez.txt",
                                             "Impossibile aprire no/tsez.txt: percorso non valido",
                                             "?",
                                             "Manca il nome del file",
                                             "?"};
  // Each refusal stands under the answer it concerns, and the next question mark follows below it.
  for (int row = 1; row <= 7; ++row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(con.screen.at(row, column).code);
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), expected[row - 1]) << row;
  }
  EXPECT_TRUE(con.channels.open.empty());
}

TEST(TSectionCalculator, ResultsOnTheScreenStandBelowTheInputs) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  // The screen is accepted as a destination in lower case too.
  platform.type("con\r0.3\r1.2\r0.2\r0.8\r");
  // The last key is taken while the question is on the screen.
  platform.type("N");
  t_section_calculator(con);
  ASSERT_TRUE(platform.last_text.has_value());
  // The calculator clears the screen before it returns, so the rows are read from the last screen
  // the platform was shown, not from con.
  const travi::Screen& shown = *platform.last_text;
  auto row_text = [&](int row, int length) { return travi::test::cells_text(shown, row, 1, length); };
  EXPECT_EQ(row_text(1, 48), "CALCOLO DEL MOMENTO D'INERZIA DI UNA SEZIONE A T");
  EXPECT_EQ(row_text(5, 22), "    BASE ANIMA = ? 0.3");
  // Inputs fill rows 5 to 8 and the results begin with two empty lines, which puts their title on
  // row 11.
  EXPECT_EQ(row_text(11, 50), "  CALCOLO DEL MOMENTO D'INERZIA DI UNA SEZIONE A T");
  EXPECT_EQ(row_text(18, 51), "    ALTEZZA TOTALE = 0.80 m        I =  0.022657 m4");
  EXPECT_EQ(row_text(23, 30), "VUOI RIPETERE IL CALCOLO (S/N)");
}

}  // namespace
}  // namespace lorvante
