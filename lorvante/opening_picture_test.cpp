#include "lorvante/opening_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/graphics.h"
#include "console/platform/headless.h"

namespace lorvante {
namespace {

using travi::Framebuffer;

// Runs of drawn pixels met along a line of the frame.
int drawn_runs(const std::vector<int>& line) {
  int runs = 0;
  for (std::size_t i = 0; i < line.size(); ++i) runs += line[i] != 0 && (i == 0 || line[i - 1] == 0);
  return runs;
}

struct Text {
  int row, column;
  std::string text;
};

// Whether the cells of `t` show its glyphs: the highest colour where the
// glyph is set, background elsewhere.
bool shows_text(const Framebuffer& f, const travi::ModeInfo& info, const Text& t) {
  const int width = info.width / 80;
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    const auto glyph = travi::glyph_rows(info.cell_height, static_cast<std::uint8_t>(t.text[i]));
    const int left = (t.column - 1 + static_cast<int>(i)) * width, top = (t.row - 1) * info.cell_height;
    for (int line = 0; line < info.cell_height; ++line)
      for (int x = 0; x < 8; ++x) {
        const bool on = (glyph[line] >> (7 - x)) & 1;
        if (f.at(left + x, top + line) != (on ? info.colours - 1 : 0)) return false;
      }
  }
  return true;
}

TEST(OpeningPicture, FramesFilledCentreAndNameForThreeSeconds) {
  struct Case {
    int mode;
    Text first, second;
  };
  const std::vector<Case> cases = {
      {12, {14, 23, " UNIVERSITA` DEGLI STUDI DI VESSANO "}, {17, 28, " FACOLTA` DI INGEGNERIA "}},
      {2, {12, 23, " UNIVERSITA` DEGLI STUDI DI VESSANO "}, {14, 28, " FACOLTA` DI INGEGNERIA "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    travi::HeadlessPlatform platform;
    travi::Console con(platform);
    show_opening_picture(con, c.mode);
    EXPECT_EQ(travi::display_mode(con), c.mode);
    EXPECT_DOUBLE_EQ(platform.elapsed, 3.0);
    ASSERT_FALSE(platform.graphics_frames.empty());
    const Framebuffer& f = platform.graphics_frames.back();
    EXPECT_EQ(f.pixels, con.surface.frame.pixels);
    const travi::ModeInfo info = *travi::mode_info(c.mode);

    // Across the middle line, and up a column left of the texts: twenty
    // frames, the innermost one merging with the filled centre.
    const int middle = (f.height - 1) / 2 + 1, column = 150;
    std::vector<int> across, up;
    for (int x = 0; x <= f.width / 2; ++x) across.push_back(f.at(x, middle));
    for (int y = f.height - 1; y >= middle; --y) up.push_back(f.at(column, y));
    EXPECT_EQ(drawn_runs(across), 20);
    EXPECT_EQ(drawn_runs(up), 20);

    // Inside the innermost frame, (20, 20)-(80, 80): colour 1 wherever no
    // text cell lies.
    const int left = 128, right = 511;  // 20 and 80 of 639
    const int bottom = static_cast<int>(0.8 * (f.height - 1) + 0.5), top = static_cast<int>(0.2 * (f.height - 1) + 0.5);
    int outside_text = 0, wrong = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        const int row = y / info.cell_height + 1, col = x / 8 + 1;
        const bool in_text = (row == c.first.row && col >= 23 && col < 23 + 36) ||
                             (row == c.second.row && col >= 28 && col < 28 + 24);
        if (in_text) continue;
        ++outside_text;
        wrong += f.at(x, y) != 1;
      }
    EXPECT_GT(outside_text, 10000);
    EXPECT_EQ(wrong, 0);

    EXPECT_TRUE(shows_text(f, info, c.first));
    EXPECT_TRUE(shows_text(f, info, c.second));
    // Each text ended its line: the cursor stands at column 1 below the
    // second one.
    EXPECT_EQ(con.screen.cursor.row, c.second.row + 1);
    EXPECT_EQ(con.screen.cursor.column, 1);
  }
}

}  // namespace
}  // namespace lorvante
