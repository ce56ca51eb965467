/*
 * Checks the command tail rule, the exact bytes of the title frame and the course of the menu on a
 * headless platform. The platform takes queued keys and records tones, screens and elapsed time,
 * so that refused keys, the opening picture and its pause can be observed.
 */
#include "lorvante/menu.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "tests/test_support.h"

namespace lorvante {
namespace {

using travi::test::row_text;

TEST(UnitSystem, TechnicalOnlyWithSlashT) {
  struct Case {
    const char* tail;
    int unit_system;
  };
  // The slash and the letter must be adjacent, so "/ T" does not count, while "ABC/TXYZ" does.
  for (const Case& c : {Case{"", 2}, Case{"/X", 2}, Case{"T", 2}, Case{"/t", 1}, Case{"   /T", 1},
                        Case{"ABC/TXYZ", 1}, Case{"/ T", 2}}) {
    EXPECT_EQ(unit_system_from_tail(c.tail), c.unit_system) << '"' << c.tail << '"';
  }
}

TEST(TitleFrame, RowsAreExactlyTheFrame) {
  const std::string top = "\xDA" + std::string(78, '\xC4') + "\xBF";
  const std::string rule = "\xC3" + std::string(78, '\xC4') + "\xB4";
  const std::string bottom = "\xC0" + std::string(78, '\xC4') + "\xD9";
  // Takes each column as a plain number, so the centring in menu.cpp is checked against a fixed
  // result and not against its own formula.
  const auto text_row = [](int column, const std::string& text) {
    std::string row = "\xB3" + std::string(78, ' ') + "\xB3";
    return row.replace(column - 1, text.size(), text);
  };
  EXPECT_EQ(title_frame_row(1), top);
  EXPECT_EQ(title_frame_row(2), text_row(31, "CATTEDRA DI ORDELMI"));
  EXPECT_EQ(title_frame_row(3), text_row(2, ""));
  EXPECT_EQ(title_frame_row(5), rule);
  EXPECT_EQ(title_frame_row(8), text_row(32, "METODO  DI WINKLER"));
  EXPECT_EQ(title_frame_row(9), rule);
  EXPECT_EQ(title_frame_row(16), text_row(35, "DATI DELLA TRAVE"));
  EXPECT_EQ(title_frame_row(23), rule);
  EXPECT_EQ(title_frame_row(24), text_row(16, "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO"));
  EXPECT_EQ(title_frame_row(25), bottom);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(title_frame_row(row).size(), 80u) << row;
  // The centred rows keep equal margins inside the bars.
  for (int row : {2, 6, 8, 11, 24}) {
    // Without the bars the indexes run from 0 to 77. In row 2 the text covers 29 to 47, which
    // leaves 29 blanks before it and 77 - 47 = 30 behind.
    const std::string inside = title_frame_row(row).substr(1, 78);
    const auto left = inside.find_first_not_of(' ');
    const auto right = 77 - inside.find_last_not_of(' ');
    EXPECT_TRUE(left == right || left + 1 == right) << row;
  }
}

TEST(Menu, RefusedKeysChimeAndTheChoiceClearsTheScreen) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  // '0' and '5' are the nearest neighbours of the accepted range; 3 is the first key that ends the
  // wait.
  platform.push_keys({'0', '5', 'a', 13, 27, travi::KEY_UP, '3'});
  EXPECT_EQ(show_menu(con, 0, 1), 3);
  // Two tones per refused key, six refused keys.
  EXPECT_EQ(platform.tones.size(), 12u);
  // The last text screen the platform received still holds the frame, while the console's own
  // screen is already blank.
  ASSERT_TRUE(platform.last_text.has_value());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(*platform.last_text, row), title_frame_row(row)) << row;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(con.screen, row), std::string(80, ' ')) << row;
}

TEST(Menu, OpeningPictureOnlyOnTheFirstCall) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  platform.push_keys({'2', '4'});
  EXPECT_EQ(show_menu(con, 2, 0), 2);
  EXPECT_EQ(platform.graphics_frames.size(), 1u);
  EXPECT_GE(platform.elapsed, 3.0);
  // The second call passes the earlier choice, 2, instead of 0, so the number of graphics frames
  // stays at one.
  EXPECT_EQ(show_menu(con, 2, 2), 4);
  EXPECT_EQ(platform.graphics_frames.size(), 1u);
}

TEST(Menu, NoOpeningPictureWithoutGraphics) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  platform.push_keys({'1'});
  EXPECT_EQ(show_menu(con, 0, 0), 1);
  EXPECT_TRUE(platform.graphics_frames.empty());
  // A run of less than a second shows that the picture's three-second pause was skipped too.
  EXPECT_LT(platform.elapsed, 1.0);
}

}  // namespace
}  // namespace lorvante
