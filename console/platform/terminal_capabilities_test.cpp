#include "console/platform/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

using Kind = TerminalReply::Kind;

TEST(TerminalCapabilities, SixelFromDeviceAttributes) {
  TerminalCapabilities with, without, class_four;
  with.take({Kind::device_attributes, {62, 4, 22}, ""});
  without.take({Kind::device_attributes, {62, 22}, ""});
  class_four.take({Kind::device_attributes, {4, 6}, ""});  // a class, not a feature
  EXPECT_TRUE(with.answered && with.sixel);
  EXPECT_TRUE(without.answered && !without.sixel);
  EXPECT_FALSE(class_four.sixel);
}

TEST(TerminalCapabilities, RepliesFilled) {
  TerminalCapabilities caps;
  caps.take({Kind::graphics_attributes, {2, 0, 1000, 750}, ""});
  caps.take({Kind::graphics_attributes, {2, 3, 0, 0}, ""});  // failed item: ignored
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
  EXPECT_EQ(sixel_picture_size(caps, 24, 80, 25), (PixelSize{4096, 3072}));
  TerminalCapabilities area_only;
  area_only.text_area = max_area_pixels;
  EXPECT_EQ(sixel_picture_size(area_only, 24, 80, 25), (PixelSize{4096, 3072}));
}

TEST(TerminalCapabilities, GraphicsStringQueryNotInsideMultiplexers) {
  struct Case {
    const char* term;
    const char* tmux;
    const char* sty;
    bool allowed;
  };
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

TEST(TerminalCapabilities, SixelPictureKeepsFourByThreeWithinCellsAndLimit) {
  TerminalCapabilities caps;
  EXPECT_EQ(sixel_picture_size(caps, 24, 80, 25), (PixelSize{512, 384}));  // 8x16 cells assumed
  caps.cell = PixelSize{10, 20};
  EXPECT_EQ(sixel_picture_size(caps, 24, 80, 25), (PixelSize{640, 480}));
  caps.sixel_limit = PixelSize{400, 1000};
  EXPECT_EQ(sixel_picture_size(caps, 24, 80, 25), (PixelSize{400, 300}));
  TerminalCapabilities area_only;
  area_only.text_area = PixelSize{1200, 800};  // a 120x40 terminal of 10x20 cells
  EXPECT_EQ(sixel_picture_size(area_only, 24, 120, 40), (PixelSize{640, 480}));
}

TEST(TerminalCapabilities, AcceptedDisplayModes) {
  const std::set<int> all{2, 3, 8, 11, 12};
  EXPECT_EQ(accepted_display_modes(nullptr, true, "xterm"), all);
  EXPECT_EQ(accepted_display_modes("auto", true, "xterm-256color"), all);
  EXPECT_EQ(accepted_display_modes("auto", false, "xterm"), std::set<int>{});
  EXPECT_EQ(accepted_display_modes(nullptr, true, "dumb"), std::set<int>{});
  EXPECT_EQ(accepted_display_modes(nullptr, true, nullptr), std::set<int>{});
  EXPECT_EQ(accepted_display_modes("none", true, "xterm"), std::set<int>{});
  EXPECT_EQ(accepted_display_modes("2", false, "dumb"), std::set<int>{2});
  EXPECT_EQ(accepted_display_modes(" 12, 2 ,x", true, "xterm"), (std::set<int>{2, 12}));
}

}  // namespace
}  // namespace travi
