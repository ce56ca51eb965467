/*
 * Checks the conversions on fixed inputs, so no terminal or terminfo entry is needed. Code-set
 * names must map to a Charset, all 256 codes must give one printable byte outside UTF-8, and
 * hand-written acsc strings must give the expected table.
 */
#include "console/platform/charset.h"

#include <gtest/gtest.h>

#include "console/model/cp437.h"

namespace travi {
namespace {

TEST(Charset, FromTheLocalesCodeSet) {
  const struct {
    const char* codeset;
    Charset expected;
  } cases[] = {
      {"UTF-8", Charset::utf8},          {"utf8", Charset::utf8},
      {"ISO-8859-1", Charset::latin1},   {"ISO8859-1", Charset::latin1},
      {"ANSI_X3.4-1968", Charset::ascii},  // LANG=C
      {"ISO-8859-15", Charset::ascii},   // not Latin-1 at eight places
      {"", Charset::ascii},
  };
  for (const auto& c : cases) EXPECT_EQ(charset_of_codeset(c.codeset), c.expected) << c.codeset;
}

// The sweep checks width and range for each code, then a short table pins chosen substitutes; a
// wrong but printable letter would pass the sweep alone.
TEST(Charset, EveryGlyphIsOnePrintableByteOutsideUtf8) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string ascii, latin1, utf8, expected_utf8;
    append_glyph(ascii, byte, Charset::ascii);
    append_glyph(latin1, byte, Charset::latin1);
    append_glyph(utf8, byte, Charset::utf8);
    append_utf8(expected_utf8, cp437_glyph(byte));
    ASSERT_EQ(ascii.size(), 1u) << code;
    ASSERT_EQ(latin1.size(), 1u) << code;
    const auto a = static_cast<unsigned char>(ascii[0]), l = static_cast<unsigned char>(latin1[0]);
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << code;
    // 0x80 to 0x9F are control codes in Latin-1 and must not reach the terminal.
    EXPECT_TRUE((l >= 0x20 && l < 0x7F) || l >= 0xA0) << code;
    EXPECT_EQ(utf8, expected_utf8) << code;
  }
  const struct {
    std::uint8_t code;
    // The two columns differ only where the glyph lies in 0xA0 to 0xFF: 0xF8, the degree sign, is
    // U+00B0 and stays one byte, while 0xC4 falls back to '-' in both.
    char ascii, latin1;
  } nearest[] = {
      {'A', 'A', 'A'},       {0xC4, '-', '-'},     {0xB3, '|', '|'},     {0xDA, '+', '+'},  // line, bar, corner
      {0xCD, '=', '='},      {0xDB, '#', '#'},     {0x85, 'a', '\xE0'},  {0x8A, 'e', '\xE8'},  // a-, e-grave
      {0xF8, 'o', '\xB0'},   {0xFD, '2', '\xB2'},  {0x10, '>', '>'},     {0x00, ' ', ' '},
  };
  for (const auto& n : nearest) {
    std::string ascii, latin1;
    append_glyph(ascii, n.code, Charset::ascii);
    append_glyph(latin1, n.code, Charset::latin1);
    EXPECT_EQ(ascii, std::string(1, n.ascii)) << int(n.code);
    EXPECT_EQ(latin1, std::string(1, n.latin1)) << int(n.code);
  }
}

TEST(Charset, AlternateCharsetFromTerminfoStrings) {
  EXPECT_FALSE(alternate_charset(nullptr, "\x1b(0", "\x1b(B"));
  // An empty switch-on string counts as no set at all, since nothing could select it.
  EXPECT_FALSE(alternate_charset("qqxx", "", "\x1b(B"));
  const auto linux_console = alternate_charset("++,,--..00__``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                               "\x0e", "\x0f");
  ASSERT_TRUE(linux_console);
  EXPECT_EQ(linux_console->on, "\x0e");
  EXPECT_EQ(linux_console->byte['q'], 'q');
  EXPECT_EQ(linux_console->byte['0'], '0');
  // Names missing from the pairs keep the array's initial zero.
  EXPECT_EQ(linux_console->byte['Q'], 0);
  const auto other = alternate_charset("q-x|", "\x1b(0", "\x1b(B");  // a pair's second byte is what is sent
  ASSERT_TRUE(other);
  EXPECT_EQ(other->byte['q'], '-');
  EXPECT_EQ(other->byte['x'], '|');
  EXPECT_EQ(alternate_name(0xC4), 'q');
  EXPECT_EQ(alternate_name(0xCD), 'q');  // double lines as single ones
  EXPECT_EQ(alternate_name(0xC9), 'l');
  EXPECT_EQ(alternate_name('A'), 0);
}

}  // namespace
}  // namespace travi
