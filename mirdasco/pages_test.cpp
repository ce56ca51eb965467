/*
 * Plays scripted key presses into the input pages and checks what they leave on the screen, in the
 * beam, in the sounds and in the kept answers. Keys are queued before a page runs, because
 * show_page takes them until PgDn or PgUp ends the page. Tests on the Pages fixture use one
 * console, one InputPages and one beam for several runs, so a later run starts from the screen,
 * progress and values the earlier one left. The check table and the layout test bypass the page
 * loop and call field_refusal and draw_layout directly.
 */
#include "mirdasco/pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "console/screen.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using namespace testing;

// 23 characters with the trailing blank, the width that the tests read from row 25; without the
// blank the comparisons would fail.
const std::string VALUE_REFUSAL = "Valore non ammissibile ";
const std::string YES_NO_REFUSAL = "Devi rispondere SI o NO";

// The key `then`, such as Enter or PgDn, comes after the characters and leaves the field. An empty
// text gives that key alone, which leaves the field as it stands.
std::vector<int> typed(const std::string& text, int then) {
  std::vector<int> codes(text.begin(), text.end());
  codes.push_back(then);
  return codes;
}

// A beam as pages 2 to 5 would leave it, with every page filled.
BeamData filled_beam(int n) {
  BeamData b;
  b.unit_system = 1;
  b.span_count = static_cast<float>(n);
  b.elastic_modulus = 300000;
  // 14 characters and 46 blanks make the 60 cells of the heading field.
  b.heading = std::string("TRAVE DI PROVA").append(46, ' ');
  for (int i = 1; i <= n; ++i) {
    const float f = static_cast<float>(i);
    // Lengths differ from span to span (4.5, 5, 5.5, 6 ...), so a test can tell from the value
    // alone which row it was copied from.
    b.span_length[i] = 4 + f * 0.5f;
    b.web_width[i] = 30;
    b.total_height[i] = 50 + f;
    b.flange_overhang[i] = 0;
    b.flange_thickness[i] = 0;
    b.span_load[i] = 2 * f;
  }
  // n spans rest on n + 1 supports, so the moments run one index further than the span arrays.
  for (int j = 1; j <= n + 1; ++j) b.support_moment[j] = -static_cast<float>(j);
  return b;
}

class Pages : public ::testing::Test {
 protected:
  int run(int page, int page_step = +1) { return show_page(f.con, pages, beam, page, page_step); }
  void fill_all(int n) {
    beam = filled_beam(n);
    // Marks the values as known to pages 2 to 5, which would otherwise show blank fields and read
    // zeros back into the beam.
    pages.progress = {5, n, n, n + 1};
  }
  // The messages shown with the 800 Hz refusal tone, in order; other sounds, such as the chime of
  // a refused ditto, are passed over. Index 1 of the row is column 2, and a shorter message comes
  // back padded with blanks to 23.
  std::vector<std::string> refusals() const {
    std::vector<std::string> messages;
    for (const auto& heard : f.platform.heard) {
      if (heard.hertz == 800) messages.push_back(heard.bottom_row.substr(1, 23));
    }
    return messages;
  }

  ConsoleFixture f;
  InputPages pages;
  BeamData beam;
};

TEST(FieldChecks, RefuseWhatEachPageForbids) {
  // Fields count row by row, five to a span on page 3: field 8 is the third column of span 2
  // (total height, blank refused) and field 9 the fourth (flange overhang, 0 accepted). No held
  // value is passed, so the text alone decides. 3.4E38 passes because it lies just under the
  // largest float, about 3.403E38.
  const struct {
    int page;
    int field;
    const char* text;
    const char* refusal;
  } cases[] = {
      {1, 1, "SI", ""},  {1, 1, "si", ""}, {1, 3, "No", ""},  {1, 1, "S ", "Devi rispondere SI o NO"},
      {1, 3, "  ", "Devi rispondere SI o NO"}, {1, 2, "  ", ""}, {1, 4, "", ""},
      {2, 1, "16", ""},  {2, 1, " 1", ""}, {2, 1, "17", "Valore non ammissibile "},
      {2, 1, "0 ", "Valore non ammissibile "}, {2, 1, "  ", "Valore non ammissibile "},
      {2, 1, ".5", "Valore non ammissibile "}, {2, 1, "-1", "Valore non ammissibile "},
      {2, 2, "0      ", "Valore non ammissibile "}, {2, 2, "2.1E5  ", ""}, {2, 3, "", ""},
      {3, 1, "0      ", "Valore non ammissibile "}, {3, 2, "30   ", ""}, {3, 3, "-50  ", "Valore non ammissibile "},
      {3, 4, "0    ", ""}, {3, 5, "-1   ", "Valore non ammissibile "}, {3, 9, "0    ", ""},
      {3, 8, "     ", "Valore non ammissibile "},
      {4, 1, "-3    ", ""}, {5, 2, "abc   ", ""},
      // Every number field: a decimal comma, and numbers beyond the float
      // range, which would be stored as an infinity.
      {2, 2, "2,1E5  ", "Usare il punto decimale"}, {3, 1, "4,5    ", "Usare il punto decimale"},
      {4, 1, "2,5   ", "Usare il punto decimale"}, {5, 3, "-1,5  ", "Usare il punto decimale"},
      {2, 1, "1E39", "Numero troppo grande"}, {2, 2, "1E40   ", "Numero troppo grande"},
      {3, 4, "9E99 ", "Numero troppo grande"}, {4, 1, "1E39  ", "Numero troppo grande"},
      {5, 1, "-1E39 ", "Numero troppo grande"}, {4, 1, "3.4E38", ""},
      // The heading and the file names are texts.
      {2, 3, "1E39, 2,5", ""}, {1, 2, "a,1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field_refusal(c.page, c.field, c.text), c.refusal) << c.page << "/" << c.field << " '" << c.text << "'";
  }
}

// The refused key does not move on: the 3 typed next must land in the count field, or it would end
// up as the modulus. A single 800 Hz tone shows that the second count passed at once.
TEST(PageTwo, ABadSpanCountIsRefusedOnRow25AndTheFieldIsEditedAgain) {
  for (const std::string bad : {"17", "0", "", ".5"}) {
    ConsoleFixture f;
    InputPages pages;
    BeamData beam;
    // Below 2, page 2 shows blank fields, so the empty text of the third case really leaves the
    // count blank.
    pages.progress.pages_filled = 1;
    f.keys(typed(bad, ENTER));
    f.keys(typed("3", ENTER));  // lands in the count field again
    f.keys(typed("300000", ENTER));
    f.keys({PGDN});
    EXPECT_EQ(show_page(f.con, pages, beam, 2, +1), +1) << bad;
    ASSERT_EQ(f.hertz(), std::vector<double>{800}) << bad;
    EXPECT_EQ(f.platform.heard[0].bottom_row.substr(1, 23), VALUE_REFUSAL) << bad;
    EXPECT_EQ(beam.span_count, 3) << bad;
    EXPECT_EQ(beam.elastic_modulus, 300000) << bad;
    // The message is wiped from row 25 once the field passes.
    EXPECT_EQ(f.text_at(25, 2, 23), std::string(23, ' ')) << bad;
    EXPECT_EQ(f.platform.keys_left(), 0u);
  }
}

// A refusal holds the page open even when PgDn was pressed, so three entries go to the first load.
// The result is 2.5 and not 2.59, which shows that nothing of the refused 1E39 stays behind in the
// field.
TEST_F(Pages, LoadsAndMomentsBeyondTheFloatRangeOrWithACommaAreRefused) {
  fill_all(2);
  f.keys(typed("1E39", ENTER));
  f.keys(typed("2,5", PGDN));
  f.keys(typed("2.5", PGDN));  // the refused field is edited again
  EXPECT_EQ(run(4), +1);
  EXPECT_EQ(refusals(), (std::vector<std::string>{"Numero troppo grande   ", "Usare il punto decimale"}));
  EXPECT_EQ(beam.span_load[1], 2.5f);
  // The second load was never visited and keeps its 4 through the read-back.
  EXPECT_EQ(beam.span_load[2], 4.0f);
  EXPECT_EQ(f.text_at(25, 2, 23), std::string(23, ' '));
  EXPECT_EQ(f.platform.keys_left(), 0u);
}

// The lone Enter passes the blank load name, which is allowed. The S is refused in the save
// answer, which is then typed again in small letters and kept in capitals.
TEST_F(Pages, YesOrNoFieldsWantBothLetters) {
  f.keys(typed("no", ENTER));
  f.keys({ENTER});
  f.keys(typed("S", ENTER));
  f.keys(typed("si", ENTER));
  f.keys(typed("trave.dat", PGDN));
  EXPECT_EQ(run(1), +1);
  EXPECT_EQ(refusals(), std::vector<std::string>{YES_NO_REFUSAL});
  EXPECT_EQ(pages.answers.load_answer, "NO");
  EXPECT_EQ(pages.answers.save_answer, "SI");
  // Nine characters and one blank: names are kept with the full 10 cells of their field.
  EXPECT_EQ(pages.answers.save_file_name, "trave.dat ");
  EXPECT_EQ(pages.progress.pages_filled, 1);
}

// With no file loaded, page 1 takes pages_filled from 5 back to 1 but leaves the span rows at 3.
// Page 2 therefore starts blank although the beam still holds its old values.
TEST_F(Pages, PageOneStartsBlankAndResetsTheProgress) {
  fill_all(3);
  f.keys(typed("no", ENTER));
  f.keys(typed("no", PGUP));
  EXPECT_EQ(run(1), -1);
  EXPECT_EQ(pages.progress.pages_filled, 1);
  EXPECT_EQ(pages.progress.span_rows_filled, 3);
  EXPECT_EQ(f.text_at(2, 2, 47), "vuoi modificare valori memorizzati ?  (SI o NO)");
  EXPECT_EQ(f.text_at(25, 76, 5), "pag.1");

  f.keys({PGDN});  // page 2 now shows empty fields, so the count is refused first
  f.keys(typed("3", PGDN));
  run(2);
  EXPECT_EQ(refusals(), std::vector<std::string>{VALUE_REFUSAL});
  EXPECT_EQ(beam.elastic_modulus, 0);  // never visited, read back blank
}

TEST_F(Pages, ALoadedFileShowsOnEveryPageAtOnce) {
  std::ifstream stored(fixture_path("two_spans.dat"), std::ios::binary);
  // The stream is opened in binary so that the line ends reach the emulated disk unchanged.
  f.platform.disk.store("due.dat", std::string(std::istreambuf_iterator<char>(stored), {}));
  // The unit system is set here, ahead of the pages; page 2 shows kg/cm2 for it.
  beam.unit_system = 1;
  f.keys(typed("si", ENTER));
  f.keys(typed("due.dat", ENTER));
  f.keys(typed("no", PGDN));
  run(1);
  EXPECT_EQ(beam.span_count, 2);
  EXPECT_EQ(pages.progress.pages_filled, 5);
  EXPECT_EQ(pages.progress.span_rows_filled, 2);
  EXPECT_EQ(pages.progress.load_rows_filled, 2);
  // Two spans have three supports, so page 5 has one row more than pages 3 and 4.
  EXPECT_EQ(pages.progress.moment_rows_filled, 3);

  // Each page is left at once with PgDn; what it showed stays on the screen.
  f.keys({PGDN});
  run(2);
  EXPECT_EQ(f.text_at(2, 26, 2), "2 ");
  EXPECT_EQ(f.text_at(5, 26, 7), "300000 ");
  EXPECT_EQ(f.text_at(10, 16, 60), std::string("ESEMPIO DI CALCOLO").append(42, ' '));
  EXPECT_EQ(f.text_at(5, 34, 6), "kg/cm2");
  f.keys({PGDN});
  run(3);
  // Span i stands on screen row 4 + i here and on row 5 + i on page 4; support j stands on row 5 +
  // j on page 5.
  EXPECT_EQ(f.text_at(5, 15, 7), "5      ");
  EXPECT_EQ(f.text_at(6, 15, 7), "4.5    ");
  EXPECT_EQ(f.text_at(6, 58, 5), "40   ");
  EXPECT_EQ(f.text_at(6, 71, 5), "12   ");
  f.keys({PGDN});
  run(4);
  EXPECT_EQ(f.text_at(6, 16, 6), "2.5   ");
  EXPECT_EQ(f.text_at(7, 16, 6), "0     ");
  f.keys({PGDN});
  run(5);
  EXPECT_EQ(f.text_at(7, 57, 6), "-1.5  ");
  EXPECT_EQ(f.text_at(8, 57, 6), "0     ");
  EXPECT_EQ(beam.support_moment[2], -1.5f);
  EXPECT_EQ(beam.flange_overhang[2], 40);
}

// Loading accepts a count of 0, and the refusal comes when the count field is left on page 2. The
// modulus from the file stays on show while the count is corrected.
TEST_F(Pages, ALoadedCountOfNoSpansIsCorrectedOnPageTwo) {
  f.platform.disk.store("zero.dat", '"' + std::string(60, ' ') + "\",0,300000\r\n0\r\n");
  f.keys(typed("si", ENTER));
  f.keys(typed("zero.dat", ENTER));
  f.keys(typed("no", PGDN));
  EXPECT_EQ(run(1), +1);
  EXPECT_EQ(beam.span_count, 0);
  f.keys({PGDN});              // refused: the count field is edited again
  f.keys(typed("2", PGDN));
  EXPECT_EQ(run(2), +1);
  EXPECT_EQ(f.text_at(5, 26, 7), "300000 ");
  EXPECT_EQ(refusals(), std::vector<std::string>{VALUE_REFUSAL});
  EXPECT_EQ(beam.span_count, 2);
  EXPECT_EQ(f.platform.keys_left(), 0u);
}

// Values wider than their fields, as a data file can hold them: paging
// through leaves every one as it was, and each field shows its value in a
// form that fits, never cut to another magnitude. An edited field takes
// what was typed.
TEST_F(Pages, AValueWiderThanItsFieldIsKeptUnlessEdited) {
  fill_all(2);
  beam.elastic_modulus = 210000.5f;
  beam.span_length[2] = 1234.5678f;
  beam.web_width[1] = 30.12345f;
  beam.flange_overhang[2] = -1.5E-30f;  // fits no form in five cells
  beam.span_load[1] = 1.234567E-05f;
  beam.support_moment[2] = 1.234567E-05f;
  // Copied before any page runs, and compared below for exact equality: reading 30.12 back from
  // the cells instead of keeping 30.12345 would fail.
  const BeamData loaded = beam;
  struct Shown {
    int page, row, column, width;
    const char* text;
  };
  // Digits are dropped until the value fits: 1.234567E-05 needs seven cells even as 1.2E-05, so
  // six cells show 1E-05. For -1.5E-30 the shortest form, such as -2E-30, still takes six cells
  // and the field has five, hence the asterisks.
  const Shown shown[] = {
      {2, 5, 26, 7, "210001 "}, {3, 6, 15, 7, "1234.57"}, {3, 5, 32, 5, "30.12"},
      {3, 6, 58, 5, "*****"},   {4, 6, 16, 6, "1E-05 "},  {5, 7, 57, 6, "1E-05 "},
  };
  for (int page = 2; page <= 5; ++page) {
    f.keys({PGDN});
    run(page);
    for (const Shown& c : shown) {
      if (c.page == page) {
        EXPECT_EQ(f.text_at(c.row, c.column, c.width), c.text) << "page " << page;
      }
    }
  }
  EXPECT_EQ(beam.elastic_modulus, loaded.elastic_modulus);
  EXPECT_EQ(beam.span_length[2], loaded.span_length[2]);
  EXPECT_EQ(beam.web_width[1], loaded.web_width[1]);
  EXPECT_EQ(beam.flange_overhang[2], loaded.flange_overhang[2]);
  EXPECT_EQ(beam.span_load[1], loaded.span_load[1]);
  EXPECT_EQ(beam.support_moment[2], loaded.support_moment[2]);

  // Once typed over, the field no longer shows the text of the held value, so the typed number is
  // stored.
  f.keys(typed("2", PGDN));  // the first load typed over
  run(4, -1);
  EXPECT_EQ(beam.span_load[1], 2);
}

// Seven characters and 53 blanks: the heading is stored at its full 60 cells, unlike a text
// trimmed on reading.
TEST_F(Pages, TheHeadingKeepsItsTrailingBlanks) {
  pages.progress.pages_filled = 1;
  f.keys(typed("2", ENTER));
  f.keys(typed("210000", ENTER));
  f.keys(typed("TRAVE A", PGDN));
  run(2);
  EXPECT_EQ(beam.heading, std::string("TRAVE A").append(53, ' '));
}

TEST_F(Pages, TableRowsFollowTheSpanCount) {
  // The smallest and the largest span count that page 2 accepts. With 16 spans the last rows fall
  // on screen rows 20, 21 and 22 for geometry, loads and moments.
  for (int n : {1, 16}) {
    travi::clear_screen(f.con);
    const FieldTable geometry = draw_layout(f.con, page_layout(3, 1), n);
    ASSERT_EQ(geometry.field_count(), 5 * n);
    EXPECT_EQ(geometry.row_stride, 5);
    EXPECT_EQ(geometry.field(5 * n).row, 4 + n);
    EXPECT_EQ(geometry.field(5 * n).column, 71);
    // The number starts one cell in, giving " 1  " for one digit and " 16 " for two.
    EXPECT_EQ(f.text_at(4 + n, 5, 4), " " + std::to_string(n) + (n < 10 ? "  " : " "));
    EXPECT_EQ(f.text_at(4 + n, 23, 3), "m  ");
    const FieldTable loads = draw_layout(f.con, page_layout(4, 2), n);
    ASSERT_EQ(loads.field_count(), n);
    EXPECT_EQ(loads.field(n).row, 5 + n);
    EXPECT_EQ(f.text_at(5 + n, 23, 4), "kN/m");
    const FieldTable moments = draw_layout(f.con, page_layout(5, 1), n + 1);
    ASSERT_EQ(moments.field_count(), n + 1);
    EXPECT_EQ(moments.field(n + 1).row, 6 + n);
    EXPECT_EQ(moments.field(n + 1).column, 57);
    EXPECT_EQ(f.text_at(6 + n, 64, 2), "tm");
  }
}

TEST_F(Pages, EnterRingsRoundTheFieldsOfOneSpan) {
  fill_all(1);
  // Five Enters come back to the luce field, where the 9 lands.
  f.keys({ENTER, ENTER, ENTER, ENTER, ENTER});
  f.keys(typed("9", PGDN));
  run(3);
  EXPECT_EQ(beam.span_length[1], 9);
  EXPECT_EQ(beam.total_height[1], 51);

  // Page 5 has two fields; Up from the first goes to the last.
  f.keys({UP});
  // This 7 goes to support 2, in the last field; Enter then wraps to field 1, which takes the 8.
  f.keys(typed("7", ENTER));
  f.keys(typed("8", PGDN));
  run(5);
  EXPECT_EQ(beam.support_moment[1], 8);
  EXPECT_EQ(beam.support_moment[2], 7);
}

// Four spans give 20 fields. In the first row ditto wraps to the last one, so field 1 copies field
// 16. It then moves on to field 2 by itself, and 14 Enters lead to field 16, where the second
// ditto copies field 11.
TEST_F(Pages, DittoCopiesTheSameColumnOneRowUp) {
  fill_all(4);
  // Span 1 takes the luce of the last span, then Enter x14 reaches span 4.
  std::vector<int> keys{DITTO};
  for (int i = 0; i < 14; ++i) keys.push_back(ENTER);
  keys.push_back(DITTO);
  keys.push_back(PGDN);
  f.keys(keys);
  run(3);
  EXPECT_EQ(beam.span_length[1], 6);  // was 4.5, span 4 has 6
  EXPECT_EQ(beam.span_length[4], 5.5f);  // span 3
  EXPECT_TRUE(f.hertz().empty());
}

TEST_F(Pages, DittoOnTheFirstTwoPagesOnlyChimes) {
  fill_all(2);
  f.keys({DITTO, PGDN});
  run(2);
  f.keys({DITTO});
  f.keys(typed("no", ENTER));
  f.keys({DITTO, PGDN});
  run(1);
  // One ditto on page 2 and two on page 1, each answered by a chime and none changing a value.
  EXPECT_EQ(f.hertz(), chimes(3));
  EXPECT_EQ(beam.span_count, 2);
}

TEST_F(Pages, PageFourIsClearedFromPageThreeAndKeptUnderPageFive) {
  fill_all(2);
  // A mark on a row the page does not write, to tell whether the page clears the screen before
  // drawing.
  travi::locate(f.con, 23, 1);
  travi::write_text(f.con, "XYZ", false);
  f.keys({PGDN});
  run(4, +1);
  EXPECT_EQ(f.text_at(23, 1, 3), "   ");
  EXPECT_EQ(f.text_at(1, 33, 13), "C A R I C H I");

  f.keys({PGUP});
  // Page 5 is drawn beside the loads without clearing, so the title and values of page 4 must
  // still be there.
  run(5);
  EXPECT_EQ(f.text_at(1, 33, 13), "C A R I C H I");
  EXPECT_EQ(f.text_at(6, 16, 6), "2     ");
  EXPECT_EQ(f.text_at(3, 52, 19), "momento concentrato");

  travi::locate(f.con, 23, 1);
  travi::write_text(f.con, "XYZ", false);
  f.keys({PGDN});
  // A step of -1 means coming back from page 5: page 4 is drawn over what is there, and the mark
  // and the page 5 label both survive.
  EXPECT_EQ(run(4, -1), +1);
  EXPECT_EQ(f.text_at(23, 1, 3), "XYZ");
  EXPECT_EQ(f.text_at(25, 75, 5), "pag.5");
  EXPECT_EQ(f.text_at(25, 35, 5), "pag.4");
}

// Raising the count from 3 to 5 must not show unset array values as if they had been entered: rows
// beyond the filled ones start blank, while the known rows keep their values.
TEST_F(Pages, ARaisedSpanCountAddsBlankRows) {
  fill_all(3);
  f.keys(typed("5", ENTER));
  f.keys({PGDN});
  run(2);
  ASSERT_EQ(beam.span_count, 5);
  f.keys({PGDN});
  run(3);
  EXPECT_EQ(f.text_at(7, 15, 7), "5.5    ");
  EXPECT_EQ(f.text_at(8, 15, 7), "       ");
  EXPECT_EQ(f.text_at(9, 15, 7), "       ");
  EXPECT_EQ(f.text_at(9, 5, 4), " 5  ");
  f.keys({PGDN});
  run(4);
  EXPECT_EQ(f.text_at(8, 16, 6), "6     ");
  EXPECT_EQ(f.text_at(9, 16, 6), "      ");
  f.keys({PGDN});
  run(5);
  EXPECT_EQ(f.text_at(9, 57, 6), "-4    ");
  EXPECT_EQ(f.text_at(10, 57, 6), "      ");
  EXPECT_EQ(f.text_at(11, 57, 6), "      ");
  // Leaving a page counts its new rows as filled, 5 spans and 6 supports here, and a row left
  // blank is read back as 0.
  EXPECT_EQ(pages.progress.span_rows_filled, 5);
  EXPECT_EQ(pages.progress.moment_rows_filled, 6);
  EXPECT_EQ(beam.support_moment[6], 0);
}

}  // namespace
}  // namespace mirdasco
