// The terminal's character set, as the locale names it, and the bytes of
// a code page 437 glyph in it: UTF-8 where the locale says so; elsewhere
// one byte a cell, so that no column ever shifts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace travi {

enum class Charset {
  utf8,
  latin1,  // ISO-8859-1: the page's accented letters as they are
  ascii,   // anything else: the nearest ASCII
};

// The code set nl_langinfo(CODESET) names ("UTF-8", "ISO-8859-1",
// "ANSI_X3.4-1968"...).
Charset charset_of_codeset(const std::string& codeset);

// The code set of the user's locale (LC_ALL, LC_CTYPE, LANG). The
// program's own locale is left as it was, so that numbers keep their
// decimal point.
Charset locale_charset();

// Appends what shows the glyph of `code` in `charset`: its UTF-8 bytes,
// or one printable byte.
void append_glyph(std::string& out, std::uint8_t code, Charset charset);

// The terminal's alternate character set, as terminfo gives it (acsc,
// smacs, rmacs): the bytes that switch it on and off, and the byte that
// draws each line or block of the VT100 set, by its VT100 name ('q' a
// horizontal line, 'x' a vertical one, 'l' a top-left corner...; 0 where
// the terminal has none).
struct AlternateCharset {
  std::string on, off;
  std::array<char, 128> byte{};
};
std::optional<AlternateCharset> alternate_charset(const char* acsc, const char* smacs, const char* rmacs);
// The terminal `term`'s, from the terminfo database; empty when it has none.
std::optional<AlternateCharset> terminal_alternate_charset(const std::string& term);

// The VT100 name of the line or block that draws CP437 `code` (double
// lines as single ones), or 0.
char alternate_name(std::uint8_t code);

}  // namespace travi
