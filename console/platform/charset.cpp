#include "console/platform/charset.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>

#include "console/model/cp437.h"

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

static_assert(sizeof nearest_ascii == 160 + 1);

char ascii_of(std::uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == 127) return '^';
  if (code < 32) return nearest_ascii[code];
  return nearest_ascii[32 + (code - 128)];
}

}  // namespace

Charset charset_of_codeset(const std::string& codeset) {
  std::string name;
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "utf8") return Charset::utf8;
  if (name == "iso88591" || name == "latin1") return Charset::latin1;
  return Charset::ascii;
}

Charset locale_charset() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current ? current : "C";
  Charset charset = Charset::ascii;
  if (std::setlocale(LC_ALL, "") != nullptr) charset = charset_of_codeset(nl_langinfo(CODESET));
  std::setlocale(LC_ALL, saved.c_str());
  return charset;
}

void append_glyph(std::string& out, std::uint8_t code, Charset charset) {
  const char32_t glyph = cp437_glyph(code);
  switch (charset) {
    case Charset::utf8: append_utf8(out, glyph); return;
    case Charset::latin1:
      if (glyph >= 0xA0 && glyph <= 0xFF) {
        out += static_cast<char>(glyph);
        return;
      }
      break;
    case Charset::ascii: break;
  }
  out += ascii_of(code);
}

}  // namespace travi
