// A LORVANTE form in a real terminal: the first data-entry page with its
// key legend and blinking field cursor, left with F9 or with PgDn.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/driver.h"

namespace travi::e2e {
namespace {

const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";

// The glyphs of `length` cells from (row, column).
std::string cells(const Session& session, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += session.cell(row, c).text;
  return text;
}

class LorvanteForm : public testing::TestWithParam<const char*> {};

TEST_P(LorvanteForm, PageKeyAtF9LeavesTheFirstPage) {
  Session lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  lorvante.type("2");
  ASSERT_TRUE(lorvante.wait_for_text("INDICAZIONI SUI FILES", 5, 3)) << lorvante.screen_text();
  ASSERT_TRUE(lorvante.wait_for_text("PagSucc", 2, 25)) << lorvante.screen_text();

  // The moves between fields at F1 to F3, the one page key at F9.
  EXPECT_EQ(cells(lorvante, 24, 1, 80), "1 Home  2    ↑  3 Enter " + std::string(40, ' ') + "9 PgDn " +
                                            std::string(9, ' '));
  EXPECT_EQ(cells(lorvante, 25, 1, 80), "Inizio  Preced. Success " + std::string(40, ' ') + "PagSucc" +
                                            std::string(9, ' '));
  EXPECT_EQ(lorvante.cell(24, 65).background, 0);  // the digit in the normal colours
  EXPECT_EQ(lorvante.cell(24, 67).background, 7);
  EXPECT_EQ(lorvante.cell(5, 60).foreground, 0);  // the answer field in reverse video
  EXPECT_EQ(lorvante.cell(5, 60).background, 7);

  // The cursor blinks in the first field as an underline (overwrite mode).
  const auto in_field = [&] {
    const CursorState c = lorvante.cursor();
    return c.visible && c.row == 5 && c.column == 60 && c.shape == 2;
  };
  ASSERT_TRUE(lorvante.wait_until(in_field, 2));
  EXPECT_TRUE(lorvante.wait_until([&] { return !lorvante.cursor().visible; }, 1));
  EXPECT_TRUE(lorvante.wait_until(in_field, 1));

  lorvante.press(GetParam());
  EXPECT_TRUE(lorvante.wait_for_text("DATI GEOMETRICI ED ELASTICI", 2, 3)) << lorvante.screen_text();
  EXPECT_TRUE(lorvante.wait_for_text("PagPrec", 2, 25)) << lorvante.screen_text();
  EXPECT_EQ(lorvante.bells(), 0);

  lorvante.signal(SIGTERM);
  EXPECT_TRUE(lorvante.wait_exit(5));
}

INSTANTIATE_TEST_SUITE_P(Keys, LorvanteForm, testing::Values("F9", "PgDn"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace travi::e2e
