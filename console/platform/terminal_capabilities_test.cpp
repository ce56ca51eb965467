/*
 * Checks what the terminal's replies and the environment are turned into. Some tests feed decoded
 * replies to take() and read the fields it sets; others set fields or a window size by hand and
 * check the cell size, picture size, query permission or display modes that follow. No terminal is
 * involved.
 */
#include "console/platform/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

using Kind = TerminalReply::Kind;

TEST(TerminalCapabilities, SixelFromDeviceAttributes) {
  TerminalCapabilities with, without, class_four;
  // The first number of this reply is the terminal's class and the features follow it, so {62, 4,
  // 22} lists feature 4 while the leading 4 of {4, 6} must not count.
  with.take({Kind::device_attributes, {62, 4, 22}, ""});
  without.take({Kind::device_attributes, {62, 22}, ""});
  class_four.take({Kind::device_attributes, {4, 6}, ""});  // a class, not a feature
  EXPECT_TRUE(with.answered && with.sixel);
  EXPECT_TRUE(without.answered && !without.sixel);
  EXPECT_FALSE(class_four.sixel);
}

TEST(TerminalCapabilities, RepliesFilled) {
  TerminalCapabilities caps;
  // The second number is the status: 0 lets 1000 x 750 through as width and height, and the later
  // reply with status 3 must not replace it with 0 x 0.
  caps.take({Kind::graphics_attributes, {2, 0, 1000, 750}, ""});
  caps.take({Kind::graphics_attributes, {2, 3, 0, 0}, ""});  // failed item: ignored
  // This reply and the next give the height before the width: 500, 800 becomes 800 x 500 and 20,
  // 10 becomes 10 x 20.
  caps.take({Kind::text_area_pixels, {4, 500, 800}, ""});
  caps.take({Kind::cell_pixels, {6, 20, 10}, ""});
  caps.take({Kind::kitty_graphics, {}, "i=31;OK"});
  EXPECT_EQ(caps.sixel_limit, (PixelSize{1000, 750}));
  EXPECT_EQ(caps.text_area, (PixelSize{800, 500}));
  EXPECT_EQ(caps.cell, (PixelSize{10, 20}));
  EXPECT_TRUE(caps.kitty_graphics);
  EXPECT_FALSE(caps.kitty_keyboard);
}

// Sizes no terminal has are cut to the largest real ones, so that a
// picture is never sized by a reply out of bounds.
TEST(TerminalCapabilities, SizesBeyondAnyTerminalAreCut) {
  TerminalCapabilities caps;
  caps.take({Kind::cell_pixels, {6, 1000000, 1000000}, ""});
  caps.take({Kind::text_area_pixels, {4, 1000000, 3000}, ""});
  caps.take({Kind::graphics_attributes, {2, 0, 1000000, 1000000}, ""});
  EXPECT_EQ(caps.cell, max_cell_pixels);
  EXPECT_EQ(caps.text_area, (PixelSize{3000, 16384}));
  EXPECT_EQ(caps.sixel_limit, max_area_pixels);
  // 80 columns of 64 pixels and 24 rows of 128 make 5120 x 3072.
  EXPECT_EQ(sixel_picture_size(caps, WindowSize{}, 80, 24), (PixelSize{5120, 3072}));
  TerminalCapabilities area_only;
  // 16384 over 80 columns and 25 rows is about 204 x 655 a cell, so the quotient has to be cut to
  // 64 x 128 too.
  area_only.text_area = max_area_pixels;
  EXPECT_EQ(sixel_picture_size(area_only, WindowSize{}, 80, 24), (PixelSize{5120, 3072}));
  // Pixel fields out of bounds are cut the same way.
  EXPECT_EQ(cell_pixels(TerminalCapabilities{}, WindowSize{80, 25, 60000, 60000}), max_cell_pixels);
}

TEST(TerminalCapabilities, GraphicsStringQueryNotInsideMultiplexers) {
  struct Case {
    const char* term;
    const char* tmux;
    const char* sty;
    bool allowed;
  };
  // An empty TMUX or STY counts as unset and a missing TERM does not forbid the query, but one
  // sign of a multiplexer is enough to forbid it.
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, true},
      {"xterm-256color", "", "", true},
      {"xterm-256color", "/tmp/tmux-0/default,123,0", nullptr, false},  // TERM overridden inside tmux
      {"screen-256color", nullptr, nullptr, false},
      {"tmux-256color", nullptr, nullptr, false},
      {"xterm", nullptr, "1234.pts-0.host", false},
      {nullptr, nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphics_string_query_allowed(c.term, c.tmux, c.sty), c.allowed)
        << (c.term ? c.term : "(no TERM)") << " " << (c.tmux ? c.tmux : "-") << " " << (c.sty ? c.sty : "-");
  }
}

TEST(TerminalCapabilities, CellSizeFromTheFirstSourceThatKnowsIt) {
  struct Case {
    const char* what;
    WindowSize window;
    std::optional<PixelSize> cell, text_area, sixel_limit;
    PixelSize expected;
  };
  // In the first case 960 / 80 and 575 / 25 give 12 x 23, though the replies say 10 x 20. In the
  // second the text area would give 10 x 30, so 10 x 20 comes from the cell reply.
  const Case cases[] = {
      {"window pixel fields first", {80, 25, 960, 575}, PixelSize{10, 20}, PixelSize{800, 500}, std::nullopt, {12, 23}},
      {"then the cell reply", {80, 25, 0, 0}, PixelSize{10, 20}, PixelSize{800, 750}, std::nullopt, {10, 20}},
      {"then the text area over the cells", {120, 40, 0, 0}, std::nullopt, PixelSize{1200, 800}, std::nullopt, {10, 20}},
      {"then the sixel geometry over the cells", {80, 25, 0, 0}, std::nullopt, std::nullopt, PixelSize{720, 400},
       {9, 16}},
      {"else 8 x 16", {80, 25, 0, 0}, std::nullopt, std::nullopt, std::nullopt, {8, 16}},
      {"half-filled pixel fields are no answer", {80, 25, 960, 0}, PixelSize{10, 20}, std::nullopt, std::nullopt,
       {10, 20}},
  };
  for (const Case& c : cases) {
    TerminalCapabilities caps;
    caps.cell = c.cell;
    caps.text_area = c.text_area;
    caps.sixel_limit = c.sixel_limit;
    EXPECT_EQ(cell_pixels(caps, c.window), c.expected) << c.what;
  }
}

TEST(TerminalCapabilities, SixelPictureCoversTheCellsWithinTheLimit) {
  TerminalCapabilities caps;
  const WindowSize xterm{80, 25, 960, 575};  // a stock xterm: 12 x 23 cells
  EXPECT_EQ(sixel_picture_size(caps, xterm, 80, 24), (PixelSize{960, 552}));
  EXPECT_EQ(sixel_picture_size(caps, WindowSize{}, 80, 24), (PixelSize{640, 384}));  // 8x16 cells assumed
  // The width is what binds: going from 960 to 480 halves the picture, so 552 becomes 276, well
  // under 1000.
  caps.sixel_limit = PixelSize{480, 1000};  // letterboxed: the shape kept
  EXPECT_EQ(sixel_picture_size(caps, xterm, 80, 24), (PixelSize{480, 276}));
  // A resized window: the same cells, more of them.
  EXPECT_EQ(sixel_picture_size(TerminalCapabilities{}, WindowSize{100, 30, 1200, 690}, 80, 24), (PixelSize{960, 552}));
}

TEST(TerminalCapabilities, AcceptedDisplayModes) {
  const std::set<int> all{2, 3, 8, 11, 12};
  // Unset means the same as auto, and auto needs both a terminal as output and a TERM that is set
  // and not dumb.
  EXPECT_EQ(accepted_display_modes(nullptr, true, "xterm"), all);
  EXPECT_EQ(accepted_display_modes("auto", true, "xterm-256color"), all);
  EXPECT_EQ(accepted_display_modes("auto", false, "xterm"), std::set<int>{});
  EXPECT_EQ(accepted_display_modes(nullptr, true, "dumb"), std::set<int>{});
  EXPECT_EQ(accepted_display_modes(nullptr, true, nullptr), std::set<int>{});
  EXPECT_EQ(accepted_display_modes("none", true, "xterm"), std::set<int>{});
  // An explicit list is taken even where auto would give nothing; blanks around its numbers are
  // dropped and an entry that is no number is skipped.
  EXPECT_EQ(accepted_display_modes("2", false, "dumb"), std::set<int>{2});
  EXPECT_EQ(accepted_display_modes(" 12, 2 ,x", true, "xterm"), (std::set<int>{2, 12}));
}

}  // namespace
}  // namespace travi
