/*
 * Turns code page 437 bytes into what a terminal can show. The locale's code set picks a Charset,
 * and append_glyph then writes the glyph as UTF-8, as its Latin-1 byte, or as a substitute from
 * nearest_ascii. Separately, terminfo's acsc pairs become a table indexed by VT100 name, and
 * alternate_name gives the name to look up for a code; a 0 from either means there is no such line
 * or block.
 */
#include "console/platform/charset.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>

#include "console/model/cp437.h"

// Last: it defines macros with everyday names.
#include <term.h>

namespace travi {
namespace {

// The nearest ASCII of every code of the page: the pictures of 0..31 and
// 127, the letters without their accents, the lines and corners of the
// box-drawing set as - | = +, the blocks as #.
constexpr char nearest_ascii[] =
    " @@****.#o#o+!!*><|!PS_|^v><L-^v"  // 0..31
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 128..159
    "aiounNao?--24!<>###|++++++|+++++"  // 160..191
    "++++-++++++++=+++++++++++++#####"  // 192..223
    "aBGpSsutFTOd8fen=+><()/~o..vn2# "; // 224..255

// Five rows of 32 plus the closing nul; a row one character short would shift every later lookup.
static_assert(sizeof nearest_ascii == 160 + 1);

char ascii_of(std::uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == 127) return '^';
  if (code < 32) return nearest_ascii[code];
  // Codes 32 to 126 have no entry, so the upper half follows the first 32: 0x85 is 133, index 37,
  // 'a'.
  return nearest_ascii[32 + (code - 128)];
}

}  // namespace

Charset charset_of_codeset(const std::string& codeset) {
  std::string name;
  // Spellings differ in case and punctuation, so both go: ISO-8859-1 becomes iso88591, while
  // ISO-8859-15 becomes iso885915 and ends as ascii.
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "utf8") return Charset::utf8;
  if (name == "iso88591" || name == "latin1") return Charset::latin1;
  return Charset::ascii;
}

Charset locale_charset() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string returned here.
  const std::string saved = current ? current : "C";
  Charset charset = Charset::ascii;
  // nl_langinfo reads the locale in force, so it must run before the saved one is put back.
  if (std::setlocale(LC_ALL, "") != nullptr) charset = charset_of_codeset(nl_langinfo(CODESET));
  std::setlocale(LC_ALL, saved.c_str());
  return charset;
}

void append_glyph(std::string& out, std::uint8_t code, Charset charset) {
  const char32_t glyph = cp437_glyph(code);
  switch (charset) {
    case Charset::utf8: append_utf8(out, glyph); return;
    case Charset::latin1:
      // Unicode and Latin-1 agree from 0xA0 to 0xFF; other glyphs go on to the ASCII table.
      if (glyph >= 0xA0 && glyph <= 0xFF) {
        out += static_cast<char>(glyph);
        return;
      }
      break;
    case Charset::ascii: break;
  }
  out += ascii_of(code);
}

std::optional<AlternateCharset> alternate_charset(const char* acsc, const char* smacs, const char* rmacs) {
  if (!acsc || !smacs || !rmacs || !*smacs || !*rmacs) return std::nullopt;
  AlternateCharset set{smacs, rmacs, {}};
  for (const char* pair = acsc; pair[0] && pair[1]; pair += 2) {
    // Unsigned, so that a byte above 127 fails the range test instead of becoming a negative
    // index.
    const auto name = static_cast<unsigned char>(pair[0]), shown = static_cast<unsigned char>(pair[1]);
    if (name < 128 && shown >= 0x20 && shown < 0x7F) set.byte[name] = static_cast<char>(shown);
  }
  return set;
}

std::optional<AlternateCharset> terminal_alternate_charset(const std::string& term) {
  if (term.empty()) return std::nullopt;
  int status = 0;
  // Given a status pointer, setupterm reports failure instead of ending the program.
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != 0) return std::nullopt;  // 0: OK
  const auto capability = [](const char* name) -> const char* {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
  };
  std::optional<AlternateCharset> set = alternate_charset(capability("acsc"), capability("smacs"), capability("rmacs"));
  // The capability strings belong to this entry, so it is freed only after alternate_charset has
  // copied them.
  del_curterm(cur_term);
  return set;
}

char alternate_name(std::uint8_t code) {
  switch (code) {
    case 0xC4: case 0xCD: return 'q';
    case 0xB3: case 0xBA: return 'x';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return 'n';
    case 0xDB: return '0';  // full block
    case 0xB0: return 'h';  // light shade: the board of squares
    case 0xB1: case 0xB2: return 'a';  // shades: the checker board
    case 0xF8: return 'f';  // degree
    case 0xF1: return 'g';  // plus or minus
    case 0xF3: return 'y';  // less or equal
    case 0xF2: return 'z';  // greater or equal
    case 0xE3: return '{';  // pi
    case 0xF9: case 0xFA: return '~';  // bullet
    default: return 0;
  }
}

}  // namespace travi
