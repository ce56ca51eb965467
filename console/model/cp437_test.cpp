/*
 * Checks the code page table in both directions, and the UTF-8 encoder on its own. Codes go to
 * glyphs for every value from 1 to 255, but the way back is promised only for those that can be
 * typed as text.
 */
#include "console/model/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace travi {
namespace {

TEST(Cp437, KnownGlyphs) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {
      {0, U' '},       {1, U'☺'},  {7, U'•'},   {10, U'◙'},  {13, U'♪'},  {24, U'↑'},
      {27, U'←'},      {31, U'▼'}, {'A', U'A'}, {127, U'⌂'}, {133, U'à'}, {138, U'è'},
      {179, U'│'},     {180, U'┤'}, {191, U'┐'}, {192, U'└'}, {195, U'├'}, {196, U'─'},
      {217, U'┘'},     {218, U'┌'}, {219, U'█'}, {225, U'ß'}, {248, U'°'}, {253, U'²'},
      {254, U'■'},     {255, 0x00A0},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437, NoCodeShowsAsAControlCharacter) {
  std::set<char32_t> glyphs;
  // Code 0 is left out because it shows as a blank, like 32, and would spoil the count of distinct
  // glyphs.
  for (int code = 1; code < 256; ++code) {
    const char32_t g = cp437_glyph(static_cast<std::uint8_t>(code));
    // The range from 0x7F up to 0x9F holds control characters too; 0xA0, the glyph of 255, is just
    // outside it.
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << code;
    glyphs.insert(g);
  }
  EXPECT_EQ(glyphs.size(), 255u);  // every code its own glyph
}

TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;  // the house is typed as nothing
    EXPECT_EQ(cp437_code_of(cp437_glyph(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_FALSE(cp437_code_of(U'€'));
  EXPECT_FALSE(cp437_code_of(U'☺'));  // a picture glyph is no control key
}

TEST(Cp437, Utf8Encoding) {
  std::string out;
  // One character for each UTF-8 length, from one byte to four.
  for (char32_t c : {U'A', U'à', U'─', U'😀'}) append_utf8(out, c);
  EXPECT_EQ(out, "A\xc3\xa0\xe2\x94\x80\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace travi
