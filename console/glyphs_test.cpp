#include "console/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace travi {
namespace {

const int HEIGHTS[] = {8, 14, 16};

std::vector<std::uint8_t> rows_of(int height, std::uint8_t code) {
  const auto g = glyph_rows(height, code);
  return {g.begin(), g.end()};
}

TEST(Glyphs, OnlyTheThreeCellHeightsHaveFonts) {
  for (int h : HEIGHTS) EXPECT_EQ(glyph_rows(h, 'A').size(), static_cast<std::size_t>(h));
  EXPECT_TRUE(glyph_rows(9, 'A').empty());
}

TEST(Glyphs, BlanksAndBlocksFillOrLeaveTheWholeCell) {
  for (int h : HEIGHTS) {
    for (std::uint8_t blank : {std::uint8_t{0}, std::uint8_t{32}, std::uint8_t{255}}) {
      const auto g = rows_of(h, blank);
      EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](auto b) { return b == 0; })) << h << " " << int(blank);
    }
    const auto full = rows_of(h, 219);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](auto b) { return b == 0xFF; })) << h;
    // Lower half, left half, right half, upper half (codes 220 to 223):
    // the halves of a cell, which the 16-line VGA font leaves one blank
    // line apart.
    const auto lower = rows_of(h, 220), left = rows_of(h, 221), right = rows_of(h, 222), upper = rows_of(h, 223);
    int gaps = 0;
    for (int r = 0; r < h; ++r) {
      EXPECT_TRUE(lower[r] == 0 || lower[r] == 0xFF) << h << " " << r;
      EXPECT_EQ(lower[r] & upper[r], 0) << h << " " << r;
      gaps += (lower[r] | upper[r]) == 0;
      EXPECT_EQ(left[r], 0xF0) << h << " " << r;
      EXPECT_EQ(right[r], 0x0F) << h << " " << r;
    }
    EXPECT_LE(gaps, 1) << h;
    EXPECT_EQ(upper[0], 0xFF) << h;
    EXPECT_EQ(lower[h - 1], 0xFF) << h;
    EXPECT_LE(std::abs(std::count(upper.begin(), upper.end(), 0xFF) - h / 2), 1) << h;
  }
}

TEST(Glyphs, LineCharactersReachTheCellEdges) {
  for (int h : HEIGHTS) {
    const auto vertical = rows_of(h, 179);
    EXPECT_NE(vertical[0], 0) << h;
    EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(), [&](auto b) { return b == vertical[0]; })) << h;
    const auto horizontal = rows_of(h, 196);
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF) + std::count(horizontal.begin(), horizontal.end(), 0),
              h) << h;
    EXPECT_GE(std::count(horizontal.begin(), horizontal.end(), 0xFF), 1) << h;
  }
}

// Every printable code has a glyph of its own: one missing from a font and
// filled by the same stand-in would show up as two equal glyphs.
TEST(Glyphs, EveryPictureCodeHasItsOwnGlyph) {
  for (int h : HEIGHTS) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int code = 1; code < 255; ++code) {
      if (code == 32) continue;
      const auto g = rows_of(h, static_cast<std::uint8_t>(code));
      EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](auto b) { return b != 0; })) << h << " " << code;
      seen.insert(g);
    }
    EXPECT_GE(seen.size(), 250u) << h;
  }
}

TEST(Glyphs, PointersAndLettersAreTheRightWayRound) {
  for (int h : HEIGHTS) {
    // The pointers of codes 16 and 17: the same triangle, its base on the
    // left for the right-pointing one and on the right for the other.
    const auto right = rows_of(h, 16), left = rows_of(h, 17);
    std::set<int> right_bases, left_bases;
    int lines = 0;
    for (int r = 0; r < h; ++r) {
      EXPECT_EQ(__builtin_popcount(right[r]), __builtin_popcount(left[r])) << h << " " << r;
      if (!right[r] || !left[r]) continue;
      ++lines;
      right_bases.insert(31 - __builtin_clz(right[r]));
      left_bases.insert(__builtin_ctz(left[r]));
    }
    EXPECT_GE(lines, 5) << h;
    EXPECT_EQ(right_bases.size(), 1u) << h;
    EXPECT_EQ(left_bases.size(), 1u) << h;
    // An 'L': its foot is its widest line, its stem on the left.
    const auto l = rows_of(h, 'L');
    const auto foot = std::find_if(l.rbegin(), l.rend(), [](auto b) { return b != 0; });
    for (auto b : l) EXPECT_LE(__builtin_popcount(b), __builtin_popcount(*foot)) << h;
    EXPECT_GE(l[h / 2], 0x10) << h;
    // Superscript n and two leave the lower third of the cell blank.
    for (std::uint8_t code : {std::uint8_t{252}, std::uint8_t{253}}) {
      const auto g = rows_of(h, code);
      EXPECT_TRUE(std::all_of(g.begin() + (2 * h + 2) / 3, g.end(), [](auto b) { return b == 0; })) << h << " " << int(code);
    }
  }
}

}  // namespace
}  // namespace travi
