/*
 * Checks what ESC/P bytes come to at three stages: the pixels render_escp draws, the error and
 * offset for bytes it refuses, and the runs, images and page count in the job read_job returns.
 * Expected pages come from something other than the renderer: the fixture's screen picture, or
 * rectangles that pages_with paints on blank pages, with letters taken from glyph_rows. The
 * rectangles are in pixels at 360 dpi, so their cases must be rendered at that resolution.
 */
#include "tools/escp_render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/glyphs.h"

namespace travi::escp {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path fixture(const std::string& name) { return fs::path(TRAVI_SOURCE_DIR) / "mirdasco" / "testdata" / name; }

// The 640 x 200 picture of a binary PBM fixture, 1 = lit.
struct Picture {
  std::string bits;
  // 640 pixels are 80 bytes a row, the leftmost pixel in the top bit: (10, 2) is byte 2 * 80 + 1 =
  // 161, shifted right by 5.
  bool lit(int x, int y) const { return (static_cast<unsigned char>(bits[y * 80 + x / 8]) >> (7 - x % 8)) & 1; }
};

Picture read_pbm(const fs::path& path) {
  const std::string bytes = read_bytes(path);
  const std::string header = "P4\n640 200\n";
  EXPECT_EQ(bytes.substr(0, header.size()), header) << path;
  EXPECT_EQ(bytes.size(), header.size() + 80 * 200) << path;
  return {bytes.substr(header.size())};
}

// On paper the screen is turned a quarter clockwise: its bottom row runs
// down the left margin, each screen pixel two ESC K dots (1/30 inch) across
// and one pin (1/72 inch) down, the 80 bands of 8 pins touching.
void expect_turned_picture(const fs::path& copy, const fs::path& pbm, int dpi) {
  const Picture screen = read_pbm(pbm);
  const Printout printout = render_escp(read_bytes(copy), dpi);
  ASSERT_EQ(printout.pages.size(), 1u) << copy;
  const Framebuffer page = page_picture(printout, printout.pages[0]);
  ASSERT_EQ(page.width, 8 * dpi);
  ASSERT_EQ(page.height, 11 * dpi);
  // Exact only when dpi is a multiple of 360, which both 30 and 72 divide: a screen pixel is 12 x
  // 5 pixels at 360 dpi, 24 x 10 at 720.
  const int across = dpi / 30, down = dpi / 72;
  long wrong = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      // Tested before lit is called, which would read outside the picture's bytes elsewhere on the
      // page.
      const bool in_image = x < 200 * across && y < 640 * down;
      // Down the page is along a screen row, across the page is up the screen: page pixel (0, 0)
      // shows screen pixel (0, 199), the bottom left one.
      const bool ink = in_image && screen.lit(y / down, 199 - x / across);
      wrong += (page.at(x, y) == 0) != ink;
    }
  }
  EXPECT_EQ(wrong, 0) << copy << " at " << dpi << " dpi";
}

TEST(EscpRender, HardCopyComesBackAsItsScreenPicture) {
  expect_turned_picture(fixture("two_spans_moment.prn"), fixture("two_spans_moment.pbm"), 360);
  expect_turned_picture(fixture("two_spans_shear.prn"), fixture("two_spans_shear.pbm"), 360);
  expect_turned_picture(fixture("two_spans_moment.prn"), fixture("two_spans_moment.pbm"), 720);
}

struct Rect {
  int page, x, y, width, height;
};

// The ink of `rects` at 360 dpi: 3 pixels a 1/120 inch across, 5 a pin.
std::vector<Framebuffer> pages_with(const Printout& shape, const std::vector<Rect>& rects) {
  // shape gives only the number and size of the pages; each starts as the picture of an empty
  // Page, so the ink of shape itself is not carried over.
  std::vector<Framebuffer> pages(shape.pages.size(), page_picture(shape, Page{}));
  for (const Rect& r : rects)
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) pages.at(r.page).at(x, y) = 0;
  return pages;
}

// Dots of an 8 x 8 glyph with its top left corner at (x, y) pixels.
std::vector<Rect> glyph(std::uint8_t code, int x, int y, int page = 0) {
  std::vector<Rect> rects;
  // A glyph is 8 * 3 = 24 pixels wide. The next character starts 12 units or 36 pixels on at 10 an
  // inch, 10 units or 30 pixels at 12.
  const auto rows = glyph_rows(8, code);
  for (int line = 0; line < 8; ++line)
    for (int bit = 0; bit < 8; ++bit)
      if (rows[line] & (0x80u >> bit)) rects.push_back({page, x + 3 * bit, y + 5 * line, 3, 5});
  return rects;
}

std::vector<Rect> operator+(std::vector<Rect> a, const std::vector<Rect>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ESC stands in a literal of its own: a hex escape takes in the hex digits after it, so an M could
// follow directly but a 3 could not.
std::string esc(const std::string& rest) { return "\x1b" + rest; }
std::string image(char command, const std::string& columns) {
  // Low byte of the count first. A count under 256 leaves a zero as second byte, which std::string
  // keeps.
  return esc(std::string(1, command) + static_cast<char>(columns.size() % 256) + static_cast<char>(columns.size() / 256) + columns);
}

TEST(EscpRender, DotsWhereThePrinterPutsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t pages;
    std::vector<Rect> ink;
  };
  const std::string ten_inches = esc(std::string("3") + '\xd8') + std::string(10, '\n');  // 216/216 inch each
  // Vertical places are line spacing plus pin: after ESC 3 24 the line is 24 / 216 inch or 40
  // pixels down and the bottom pin 7 * 5 = 35 more, so 75. Without ESC 3 a line is 1/6 inch, 60
  // pixels.
  const std::vector<Case> cases = {
      {"nothing", "", 1, {}},
      {"ESC K: top and bottom pin, 1/60 inch wide", image('K', "\x81"), 1, {{0, 0, 0, 6, 5}, {0, 0, 35, 6, 5}}},
      {"ESC L: 1/120 inch wide", image('L', "\x80\x40"), 1, {{0, 0, 0, 3, 5}, {0, 3, 5, 3, 5}}},
      {"line feed of 1/6 inch", "\r\n" + image('K', "\x80"), 1, {{0, 0, 60, 6, 5}}},
      {"ESC 3 24: bands touch", esc("3\x18") + "\r\n" + image('K', "\x01"), 1, {{0, 0, 75, 6, 5}}},
      {"carriage return goes back over the line", image('K', "\x80\x80") + "\r" + image('L', "\x01"),
       1, {{0, 0, 0, 12, 5}, {0, 0, 35, 3, 5}}},
      {"text at 10 characters an inch", "AB", 1, glyph('A', 0, 0) + glyph('B', 36, 0)},
      {"ESC M: 12 characters an inch", esc("M") + "AB", 1, glyph('A', 0, 0) + glyph('B', 30, 0)},
      {"ESC @ restores pitch and spacing", esc("M") + esc("3\x18") + esc("@") + "AB\r\nC", 1,
       glyph('A', 0, 0) + glyph('B', 36, 0) + glyph('C', 0, 60)},
      {"CP437 graphics", "\xdb", 1, glyph(0xDB, 0, 0)},
      {"past the right edge the dots are lost", std::string(80, ' ') + "X", 1, {}},
      {"form feed starts the next page", "A\x0c" "B", 2, glyph('A', 0, 0) + glyph('B', 0, 0, 1)},
      // 10 inches and 198/216 down: pins 1 to 6 on the first page, 7 and 8
      // on the second.
      {"a band across the perforation", ten_inches + esc(std::string("3") + '\xc6') + "\n" + image('K', "\xff"), 2,
       {{0, 0, 3930, 6, 30}, {1, 0, 0, 6, 10}}},
      {"a form feed at the end adds no page", "A\x0c", 1, glyph('A', 0, 0)},
  };
  for (const Case& c : cases) {
    const Printout printout = render_escp(c.bytes, 360);
    ASSERT_EQ(printout.pages.size(), c.pages) << c.name;
    const std::vector<Framebuffer> expected = pages_with(printout, c.ink);
    for (std::size_t p = 0; p < c.pages; ++p)
      EXPECT_TRUE(page_picture(printout, printout.pages[p]).pixels == expected[p].pixels) << c.name << ", page " << p + 1;
  }
}

TEST(EscpRender, RefusesWhatNoPrinterTakes) {
  struct Case {
    std::string bytes;
    std::size_t offset;
    std::string message;
  };
  // The offset is that of the command's ESC, not of the place where the data ran out. The bit
  // image is 4 bytes of command and 3 columns; cutting it to 6 bytes takes away the last column.
  const std::vector<Case> cases = {
      {"\x1b", 0, "ESC cut short"},
      {"ab" + esc("3"), 2, "ESC 3 (0x33) cut short"},
      {image('K', "\x01\x02\x03").substr(0, 6), 0, "ESC K (0x4B) bit image of 3 columns cut short"},
      {"ab" + esc("Z"), 2, "unsupported command ESC Z (0x5A)"},
      {"abc\x07", 3, "unsupported control byte 0x07"},
  };
  for (const Case& c : cases) {
    try {
      render_escp(c.bytes, 360);
      ADD_FAILURE() << c.message;
    } catch (const BadInput& bad) {
      EXPECT_EQ(bad.offset(), c.offset) << c.message;
      EXPECT_NE(std::string(bad.what()).find(c.message), std::string::npos) << bad.what();
    }
  }
}

std::string repeated(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

// A runaway stream stops at the page limit, however far it runs, and the
// job says it was cut.
TEST(EscpRender, KeepsNoMoreThanTheMaximumOfPages) {
  struct Case {
    const char* name;
    std::string bytes;
    int max_pages;
    int pages;
    bool cut;
  };
  // Pages count up to the last dot: the form feed after the last A opens a page that stays empty.
  // 60,000 feeds of 255 units run to 15,300,000 units, some 6,400 pages, far past the limit.
  const std::vector<Case> cases = {
      {"201 pages", repeated("A\x0c", 201), 500, 201, false},
      {"201 pages, 200 allowed", repeated("A\x0c", 201), 200, 200, true},
      {"ESC 3 255 and 60,000 line feeds", esc("3\xff") + repeated("A\r\n", 60000), 500, 500, true},
      {"form feeds alone print nothing", std::string(201, '\x0c'), 500, 1, false},
      // 10 inches and 198/216 down: pins 7 and 8 fall on a page not kept.
      {"a band across the last perforation", esc(std::string("3") + '\xd8') + std::string(10, '\n') +
                                                 esc(std::string("3") + '\xc6') + "\n" + image('K', "\xff"),
       1, 1, true},
  };
  for (const Case& c : cases) {
    const PrintJob job = read_job(c.bytes, c.max_pages);
    EXPECT_EQ(job.pages, c.pages) << c.name;
    EXPECT_EQ(job.cut, c.cut) << c.name;
    for (const TextRun& run : job.text) EXPECT_LT(first_page_of(run.y), c.max_pages) << c.name;
    EXPECT_EQ(rasterize(job, 360).pages.size(), static_cast<std::size_t>(c.pages)) << c.name;
  }
}

// A stream that prints the same line over and over costs no more than the
// line: the same character or columns at the same place add no dot.
TEST(EscpRender, APassOverTheSameDotsAddsNothing) {
  const PrintJob job = read_job(repeated("AB\r" + image('K', "\x81") + "\r", 100000) + "AC");
  ASSERT_EQ(job.text.size(), 2u);
  EXPECT_EQ(job.text[0].codes, "AB");
  // The last A falls on dots already there and is dropped; C differs from the B below it and
  // becomes a run of its own, one character or 12 units along the line.
  EXPECT_EQ(job.text[1].codes, "C");
  EXPECT_EQ(job.text[1].x, 12);
  EXPECT_EQ(job.images.size(), 1u);
}

}  // namespace
}  // namespace travi::escp
