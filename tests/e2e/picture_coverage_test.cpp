// Pictures on a sixel terminal that answers no size query, only its
// window's pixel fields (a stock xterm -ti vt340 of 12 x 23 pixel cells):
// every graphics frame covers the 80x25 text area but for a sliver, from
// the top left, on the frame's black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"

namespace travi::e2e {
namespace {

constexpr int window_width = 960, window_height = 575;

Launch sixel_terminal(const Folder& folder) {
  Launch launch = folder.launch();
  launch.env = {{"TRAVI_GRAPHICS", "auto"}};
  launch.pixel_width = window_width;
  launch.pixel_height = window_height;
  launch.answers = {{"\x1b[c", "\x1b[?63;4;22c"}};  // sixel, nothing else
  return launch;
}

struct Sixel {
  std::size_t at;
  int width, height;  // from its raster attributes
};

std::vector<Sixel> sixels(const std::string& out) {
  std::vector<Sixel> found;
  for (std::size_t at = out.find("\x1bP"); at != std::string::npos; at = out.find("\x1bP", at + 2)) {
    const std::size_t raster = out.find('"', at);
    const std::size_t end = out.find("\x1b\\", at);
    if (raster == std::string::npos || end == std::string::npos || raster > end) continue;
    int aspect_y = 0, aspect_x = 0, width = 0, height = 0;
    if (std::sscanf(out.c_str() + raster, "\"%d;%d;%d;%d", &aspect_y, &aspect_x, &width, &height) == 4)
      found.push_back({at, width, height});
  }
  return found;
}

// Each picture from the top left, covering 90% of the text area at least,
// drawn after the screen was cleared in black.
void expect_pictures_cover_the_area(const std::string& out, std::size_t count) {
  const std::vector<Sixel> pictures = sixels(out);
  ASSERT_EQ(pictures.size(), count);
  for (const Sixel& p : pictures) {
    EXPECT_EQ(out.substr(p.at - 3, 3), "\x1b[H") << "picture at byte " << p.at;
    EXPECT_LE(p.width, window_width);
    EXPECT_LE(p.height, window_height);
    EXPECT_GE(static_cast<double>(p.width) * p.height, 0.9 * window_width * window_height)
        << p.width << " x " << p.height << " at byte " << p.at;
  }
  const std::size_t black_clear = out.rfind("\x1b[0;40m\x1b[H\x1b[2J", pictures.front().at);
  EXPECT_NE(black_clear, std::string::npos);
}

TEST(PictureCoverage, LorvanteOpeningPictureAndThreeDiagrams) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Session lorvante("lorvante", sixel_terminal(folder));
  lorvante_solve(lorvante, "beam.dat", "report.txt");
  for (int diagram = 1; diagram <= 3; ++diagram) {
    ASSERT_TRUE(lorvante.wait_until([&] { return sixels(lorvante.output()).size() == 1u + diagram; }, 10))
        << "diagram " << diagram;
    lorvante.press("Enter");
  }
  ASSERT_TRUE(shows(lorvante, "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO", 24));
  expect_pictures_cover_the_area(lorvante.output(), 4);
}

// The window resized while a diagram waits for its key, with pixel fields
// of larger cells (16 x 32): the diagram is drawn again at the new cell
// size, and so is the next.
TEST(PictureCoverage, ResizedWindowWithNewPixelFieldsScalesTheFrames) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Session lorvante("lorvante", sixel_terminal(folder));
  lorvante_solve(lorvante, "beam.dat", "report.txt");
  const auto pictures = [&](std::size_t count) {
    return lorvante.wait_until([&] { return sixels(lorvante.output()).size() == count; }, 10);
  };
  ASSERT_TRUE(pictures(2));  // the opening picture and the first diagram
  EXPECT_EQ(sixels(lorvante.output()).back().width, 960);
  EXPECT_EQ(sixels(lorvante.output()).back().height, 552);
  lorvante.resize(25, 80, 1280, 800);
  ASSERT_TRUE(pictures(3));
  lorvante.press("Enter");
  ASSERT_TRUE(pictures(4));
  const std::vector<Sixel> shown = sixels(lorvante.output());
  for (std::size_t i = 2; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].width, 1280) << "picture " << i + 1;
    EXPECT_EQ(shown[i].height, 768) << "picture " << i + 1;
  }
}

TEST(PictureCoverage, MirdascoTwoDiagrams) {
  Folder folder;
  write_file(folder.path / "trave.dat", mirdasco_beam());
  Session mirdasco("mirdasco", sixel_terminal(folder));
  mirdasco_settings(mirdasco, "report.txt", "CON");
  mirdasco_page_one(mirdasco, "trave.dat", "");
  mirdasco.press("PgDn");
  mirdasco_pages_through(mirdasco);
  ASSERT_TRUE(shows(mirdasco, "Vuoi ripetere il calcolo (SI O NO) ", 1, 20));
  expect_pictures_cover_the_area(mirdasco.output(), 2);
}

}  // namespace
}  // namespace travi::e2e
