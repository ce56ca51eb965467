/*
 * Checks the three encoders by reading their output back: sixel data through libsixel's decoder,
 * kitty chunks through a small base64 decoder, and text cells through a splitter that separates
 * cursor moves from glyphs. The frames come from a real Console on the headless platform, so
 * modes, drawing and the text layer are set up by the program's own calls. Some tests then write
 * pixels directly, to know exactly which scaled pixel or braille dot must show them.
 */
#include "console/platform/picture_output.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/model/palette.h"
#include "console/model/png.h"
#include "console/platform/headless.h"
#include "console/screen.h"

namespace travi {
namespace {

// A frame with something in every colour of the mode: stripes, a
// one-pixel frame round the edge and a diagonal.
Framebuffer test_frame(int mode) {
  HeadlessPlatform platform;
  Console con(platform);
  EXPECT_TRUE(set_display_mode(con, mode));
  Framebuffer& f = con.surface.frame;
  // Blocks of 40 x 30 pixels step through the colours, and the remainder keeps each value within
  // the mode: with two colours they alternate between 0 and 1.
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.at(x, y) = static_cast<std::uint8_t>((x / 40 + y / 30) % f.colours);
  draw_line(con, 0, 0, static_cast<float>(f.width - 1), static_cast<float>(f.height - 1),
            {.colour = 1, .shape = Shape::box});
  draw_line(con, 0, 0, static_cast<float>(f.width - 1), static_cast<float>(f.height - 1), {.colour = 0});
  // f refers into con, which ends with this function; returning by value copies the frame out
  // first.
  return f;
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

Decoded decode_sixel(const std::string& bytes) {
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  // The decoder takes a pointer to non-const bytes, so it gets a copy.
  std::string copy = bytes;
  const SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()),
                                              &pixels, &width, &height, &palette, &colours, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  Decoded d{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    // A decoded pixel is an index into the palette, which holds three bytes a colour.
    const unsigned char* c = palette + 3 * pixels[i];
    d.pixels.push_back({c[0], c[1], c[2]});
  }
  // With no allocator passed, the decoder allocates both buffers with malloc, and the caller has
  // to free them.
  free(pixels);
  free(palette);
  return d;
}

// Sixel colour registers are whole percentages: 0xAA comes back as 0xAB.
bool same(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

TEST(SixelOutput, RoundTripGivesTheFramesColoursPixelForPixel) {
  for (int mode : {12, 2}) {
    const Framebuffer f = test_frame(mode);
    const std::string bytes = encode_sixel(f, f.width, f.height);
    ASSERT_EQ(bytes.substr(0, 2), "\x1bP") << mode;
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\") << mode;
    const Decoded d = decode_sixel(bytes);
    ASSERT_EQ(d.width, f.width);
    // Sixel rows come in bands of six, so the decoded height may exceed the frame's: 200 rows need
    // 34 bands, which is 204.
    ASSERT_GE(d.height, f.height);
    // Counting the mismatches gives one failure a mode instead of one for each wrong pixel.
    int wrong = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x)
        wrong += !same(d.pixels[static_cast<std::size_t>(y) * d.width + x], mode_colour(f.colours, f.at(x, y)));
    EXPECT_EQ(wrong, 0) << mode;
  }
}

TEST(SixelOutput, ScalingKeepsThinLinesAndTheWholePicture) {
  // Mode 3's 720 x 348 pixels shown at 4:3, smaller than the mode.
  Framebuffer f = test_frame(3);
  std::fill(f.pixels.begin(), f.pixels.end(), 0);
  // Scaled to 300 rows, row 87 covers source rows 100 and 101 and row 88 starts at 102, so the
  // line must appear exactly once. In row 87 it ties with the background, and the drawn colour has
  // to win.
  for (int x = 0; x < f.width; ++x) f.at(x, 101) = 1;  // one pixel line
  const std::string bytes = encode_sixel(f, 400, 300);
  const Decoded d = decode_sixel(bytes);
  ASSERT_EQ(d.width, 400);
  ASSERT_GE(d.height, 300);
  int white_rows = 0;
  for (int y = 0; y < 300; ++y) {
    int white = 0;
    for (int x = 0; x < 400; ++x) white += same(d.pixels[static_cast<std::size_t>(y) * 400 + x], PC_PALETTE[15]);
    if (white) {
      EXPECT_EQ(white, 400) << y;
      ++white_rows;
    }
  }
  EXPECT_EQ(white_rows, 1);
  EXPECT_TRUE(encode_sixel(f, 0, 10).empty());
}

// Collects six bits a digit and takes a byte off the top whenever eight are there. Old bits stay
// in value but are masked away or shifted out. Padding ends the text.
std::string from_base64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c == '=') break;
    value = (value << 6) | static_cast<std::uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

TEST(KittyOutput, ThePngInChunksScaledOverTheCellsWithoutMovingTheCursor) {
  for (int mode : {12, 2}) {
    // Noise: a PNG too large for one chunk.
    Framebuffer f = test_frame(mode);
    // The fixed seed gives the same noise, and so the same chunks, on every run.
    std::mt19937 random(5);
    for (std::uint8_t& pixel : f.pixels) pixel = static_cast<std::uint8_t>(random() % static_cast<unsigned>(f.colours));
    const std::string out = encode_kitty(f, 80, 25);
    ASSERT_EQ(out.substr(0, std::string(kitty_delete_all).size()), kitty_delete_all) << mode;
    std::string payload;
    std::vector<std::string> controls;
    // The search starts at 1 to pass over the delete command, which opens with the same three
    // bytes at position 0.
    for (std::size_t at = out.find("\x1b_G", 1); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
      const std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
      ASSERT_LT(semicolon, end);
      controls.push_back(out.substr(at + 3, semicolon - at - 3));
      EXPECT_LE(end - semicolon - 1, 4096u);
      payload += out.substr(semicolon + 1, end - semicolon - 1);
    }
    ASSERT_GE(controls.size(), 2u) << mode;  // a real frame takes several chunks
    EXPECT_EQ(controls.front(), "a=T,f=100,c=80,r=25,C=1,q=2,m=1");
    for (std::size_t i = 1; i + 1 < controls.size(); ++i) EXPECT_EQ(controls[i], "m=1");
    EXPECT_EQ(controls.back(), "m=0");
    // The chunks must join into one base64 text with padding only at its end, because from_base64
    // stops at the first '='.
    EXPECT_EQ(from_base64(payload), png_file_bytes(f)) << mode;
  }
}

// The cells' text with the escape sequences taken out, one string a line.
struct CellText {
  // The "row;column" of each cursor move; the entry with the same index in lines holds the glyphs
  // that follow it.
  std::vector<std::string> moves;
  std::vector<std::u32string> lines;
};
CellText split_cells(const std::string& out) {
  CellText t;
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] == '\x1b') {
      // The sequences encode_cells writes end in H, a cursor move, or m, a colour. A move starts a
      // new line; a colour is dropped.
      const std::size_t end = out.find_first_of("Hm", i);
      if (out[end] == 'H') {
        t.moves.push_back(out.substr(i + 2, end - i - 2));
        t.lines.emplace_back();
      }
      i = end + 1;
      continue;
    }
    EXPECT_NE(out[i], '\n');
    EXPECT_NE(out[i], '\r');
    const unsigned char c = static_cast<unsigned char>(out[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The shift leaves the lead byte's payload bits: for three bytes 0x7F >> 3 is 0x0F. So E2 A0
    // 81 gives 2, then 0xA0, then 0x2801.
    char32_t code_point = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code_point = (code_point << 6) | (out[i + k] & 0x3F);
    // Needs a move before the first glyph, or there would be no line to add to.
    t.lines.back() += code_point;
    i += length;
  }
  return t;
}

TEST(CellOutput, DrawsBrailleDotsAtTheirPlacesWithoutLineFeeds) {
  HeadlessPlatform platform;
  Console con(platform);
  set_display_mode(con, 2);
  Framebuffer& f = con.surface.frame;
  // A 640 x 200 frame in 4 x 2 cells: each cell 160 x 100 pixels, each
  // dot 80 x 25. One pixel in the top-left dot of cell (0, 0), one in the
  // bottom-right dot of cell (1, 3); cell (1, 0) all drawn.
  f.at(3, 3) = 1;
  // Column 1, row 3 within the cell is dot bit 0x80, hence 0x2880 below. A single pixel lights its
  // dot however many blank ones surround it.
  f.at(3 * 160 + 159, 199) = 1;
  for (int y = 0; y < 100; ++y)
    for (int x = 160; x < 320; ++x) f.at(x, y) = 1;
  const std::string out = encode_cells(f, 4, 2, 3, 5);
  const CellText t = split_cells(out);
  ASSERT_EQ(t.moves, (std::vector<std::string>{"3;5", "4;5"}));
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0], (std::u32string{0x2801, 0x28FF, U' ', U' '}));
  EXPECT_EQ(t.lines[1], (std::u32string{U' ', U' ', U' ', 0x2880}));
  // The solid cell is all dots, white on black: never an inverted cell.
  EXPECT_NE(out.find("\x1b[97;40m\u2801\u28FF"), std::string::npos);
  // 107 would be a bright white background, which is what an inverted cell would use.
  EXPECT_EQ(out.find("107m"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
}

TEST(CellOutput, UsesThePcColoursAsSgrColours) {
  HeadlessPlatform platform;
  Console con(platform);
  set_display_mode(con, 12);
  Framebuffer& f = con.surface.frame;
  // Cell 0 blue (1) with a red (4) top-left dot; cell 1 black with a
  // yellow (14) pixel. Every background is the frame's: black.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 320; ++x) f.at(x, y) = x < 160 && y < 120 ? 4 : 1;
  // The bottom-right pixel of the frame, so it lights the last dot of cell 1.
  f.at(639, 479) = 14;
  const std::string out = encode_cells(f, 2, 1, 1, 1);
  // Seven blue dots outvote the red one, which is still lit but in blue. PC blue, 1, is SGR 4,
  // hence 34.
  EXPECT_NE(out.find("\x1b[34;40m\u28FF"), std::string::npos) << out;  // all dots blue
  // PC 14 is a bright colour: its low bits, 6, map to SGR 3, and 30 + 60 + 3 is 93.
  EXPECT_NE(out.find("\x1b[93;40m"), std::string::npos) << out;  // yellow dots on black
}

TEST(CellOutput, WritesTheTextOverTheDrawingAsCharactersAtTheMappedCells) {
  struct Write {
    // 1-based on the text grid, as locate takes them.
    int row, column;
    std::string text;
  };
  struct Case {
    const char* what;
    int mode, columns, rows;
    std::vector<Write> writes;
    int shown_row, shown_column;  // 0-based in the picture
    std::u32string shown;
  };
  const std::string eighty(80, 'x');
  // The places shown follow from scaling the middle of a run's first cell. Grid row 14 of 30 gives
  // 13.5 * 25 / 30, so row 11; column 23 gives 22.5 * 67 / 80, so column 18. Column 60 maps to 49,
  // but 20 characters must end at 67, so that run starts at 47. In the pushed case the second run
  // moves from 54 to 51, and the first from 33 to 30 to keep one cell between them.
  const Case cases[] = {
      {"30 grid rows on 25, 80 columns on 67", 12, 67, 25, {{14, 23, " UNIVERSITA` DEGLI STUDI DI VESSANO "}},
       11, 18, U" UNIVERSITA` DEGLI STUDI DI VESSANO "},
      {"same grid: same cells", 2, 80, 25, {{25, 1, "premere un tasto"}}, 24, 0, U"premere un tasto"},
      {"CP437 glyphs", 2, 80, 25, {{3, 10, "FACOLTA\x85 \xFD"}}, 2, 9, U"FACOLTA\u00E0 \u00B2"},
      {"moved left to end at the edge", 12, 67, 25, {{30, 60, "premere un tasto per"}}, 24, 47,
       U"premere un tasto per"},
      {"runs squeezed together keep a cell of picture", 2, 67, 25, {{5, 1, "ABCDEFGHIJ"}, {5, 12, "KLM"}}, 4, 0,
       U"ABCDEFGHIJ?KLM"},
      {"pushed left by the run after it", 2, 67, 25, {{5, 40, "ABCDEFGHIJKLMNOPQRST"}, {5, 65, "UVWXYZ0123456789"}},
       4, 30, U"ABCDEFGHIJKLMNOPQRST UVWXYZ0123456789"},
      {"longer than the picture: cut", 2, 67, 25, {{1, 1, eighty}}, 0, 0, std::u32string(67, U'x')},
  };
  for (const Case& c : cases) {
    // A fresh console for each case, so that no text from the one before remains in the layer.
    HeadlessPlatform platform;
    Console con(platform);
    ASSERT_TRUE(set_display_mode(con, c.mode));
    for (const Write& w : c.writes) {
      locate(con, w.row, w.column);
      write_text(con, w.text, false);
    }
    const std::string out = encode_cells(con.surface.frame, c.columns, c.rows, 3, 5);
    const CellText t = split_cells(out);
    ASSERT_EQ(t.lines.size(), static_cast<std::size_t>(c.rows)) << c.what;
    for (int row = 0; row < c.rows; ++row) {
      EXPECT_EQ(t.moves[row], std::to_string(3 + row) + ";5") << c.what;
      EXPECT_EQ(t.lines[row].size(), static_cast<std::size_t>(c.columns)) << c.what << " row " << row;
    }
    const std::u32string& line = t.lines[c.shown_row];
    // Elsewhere on that row, and at each '?' of the text shown, only the
    // picture: braille dots or blanks.
    const auto picture = [](char32_t glyph) { return glyph == U' ' || (glyph >= 0x2800 && glyph <= 0x28FF); };
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Wraps round to a huge value left of the text; the test of i in the condition comes first
      // and keeps it from being used as an index.
      const std::size_t in_text = i - static_cast<std::size_t>(c.shown_column);
      if (i >= static_cast<std::size_t>(c.shown_column) && in_text < c.shown.size() && c.shown[in_text] != U'?')
        EXPECT_EQ(line[i], c.shown[in_text]) << c.what << " column " << i;
      else
        EXPECT_TRUE(picture(line[i])) << c.what << " column " << i;
    }
  }
}

TEST(CellOutput, TextIsInTheDefaultColourOnBlackOverAnyPicture) {
  for (int mode : {12, 2}) {
    HeadlessPlatform platform;
    Console con(platform);
    set_display_mode(con, mode);
    flood_fill(con, 0, 0, 1);
    locate(con, 1, 1);
    write_text(con, "AB", false);
    const std::string out = encode_cells(con.surface.frame, 40, 10, 1, 1);
    // Bright white on black, then the fill as lit dots on black: blue, or
    // white in two colours.
    const std::string fill = mode == 12 ? "\x1b[34;40m" : "";
    // A run keeps one cell a character even with 40 columns for 80, so "AB" takes two cells and
    // the third is already the fill.
    const std::string start = "\x1b[1;1H\x1b[97;40mAB" + fill + "\u28FF";
    EXPECT_EQ(out.substr(0, start.size()), start) << mode;
  }
}

}  // namespace
}  // namespace travi
