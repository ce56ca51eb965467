#include "mirdasco/hardcopy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using testing::fixture_path;
using testing::read_file;

namespace fs = std::filesystem;

constexpr int DIAGRAM_CHANNEL = 3;
constexpr std::size_t BAND = 4 + 400 + 2;

// A few lit pixels at the corners and across byte boundaries, a whole row
// and one pixel of a colour above 1.
void draw_pattern(travi::Framebuffer& frame) {
  frame.at(0, 199) = 1;
  frame.at(639, 0) = 1;
  frame.at(7, 100) = 1;
  frame.at(8, 100) = 1;
  for (int x = 0; x < 640; ++x) frame.at(x, 50) = 1;
  frame.at(320, 10) = 3;
}

// Where the copy puts the screen byte of row r, byte column c at single
// density: the bands follow the byte columns, each band runs from the
// bottom row up, every byte twice.
std::size_t offset_of(int row, int column) { return 3 + column * BAND + 4 + 2 * (199 - row); }

std::string expected_pattern_copy() {
  std::string bytes = "\x1b" "3\x18";
  for (int c = 0; c < 80; ++c) bytes += std::string("\x1bK\x90\x01") + std::string(400, '\0') + "\r\n";
  bytes += "\x1b" "3$";
  auto set = [&](int row, int column, char value) {
    bytes[offset_of(row, column)] = value;
    bytes[offset_of(row, column) + 1] = value;
  };
  for (int c = 0; c < 80; ++c) set(50, c, '\xff');
  set(199, 0, '\x80');
  set(0, 79, '\x01');
  set(100, 0, '\x01');
  set(100, 1, '\x80');
  set(10, 40, '\x80');
  return bytes;
}

class HardcopyTest : public ::testing::Test {
 protected:
  std::string copy(int display_mode, int graphics_mode, int density) {
    travi::HeadlessPlatform platform;
    travi::Console con(platform);
    if (display_mode != 0) {
      EXPECT_TRUE(travi::set_display_mode(con, display_mode));
      draw_pattern(con.surface.frame);
    }
    travi::open_channel(con, DIAGRAM_CHANNEL, "copy.prn", travi::Direction::output);
    hardcopy_screen(con, graphics_mode, density, DIAGRAM_CHANNEL);
    travi::close_channel(con, DIAGRAM_CHANNEL);
    return platform.disk.content("copy.prn");
  }
};

TEST_F(HardcopyTest, ModeTwoScreenAsBitImage) {
  const std::string fixture =
      read_file(fixture_path("hardcopy_pattern.prn"));
  ASSERT_EQ(fixture.size(), 32486u);
  ASSERT_EQ(fixture, expected_pattern_copy());
  EXPECT_EQ(copy(2, 2, 1), fixture);
}

TEST_F(HardcopyTest, DoubleDensityRepeatsEveryByteFourTimes) {
  const std::string bytes = copy(2, 2, 2);
  ASSERT_EQ(bytes.size(), 3u + 80u * (4 + 800 + 2) + 3u);
  EXPECT_EQ(bytes.substr(3, 4), std::string("\x1bL\x20\x03"));
  EXPECT_EQ(bytes.substr(7, 4), std::string(4, '\x80'));  // pixel (0, 199)
  EXPECT_EQ(bytes.substr(3 + 804, 2), "\r\n");
}

TEST_F(HardcopyTest, OnlyModeTwoIsCopied) {
  EXPECT_EQ(copy(2, 3, 1), "");
  EXPECT_EQ(copy(2, 12, 1), "");
  // A drawing of another size never reads outside its pixels.
  const std::string from_text_mode = copy(0, 2, 1);
  ASSERT_EQ(from_text_mode.size(), 32486u);
  EXPECT_EQ(from_text_mode.substr(7, 400), std::string(400, '\0'));
}

}  // namespace
}  // namespace mirdasco
