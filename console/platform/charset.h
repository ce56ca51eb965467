// The terminal's character set, as the locale names it, and the bytes of
// a code page 437 glyph in it: UTF-8 where the locale says so; elsewhere
// one byte a cell, so that no column ever shifts.
#pragma once

#include <cstdint>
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

}  // namespace travi
