// font_embed: turns the PSF console fonts of 8, 14 and 16 lines into the
// C++ glyph tables of the CP437 character set (console/glyphs.h). Run by
// the build; see README in this folder for where the fonts come from.
//
// Each CP437 code is looked up by its Unicode character in the fonts' own
// Unicode tables. A character the first font of a height lacks is taken,
// in this order, from the other fonts of that height, from a look-alike
// character, from the fonts of the other heights (fitted to the cell
// height), and at last drawn as a hollow box, so that every code paints
// something visible.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/model/cp437.h"

namespace {

struct Font {
  std::string file;
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // one byte a scan line
  std::map<char32_t, int> by_unicode;             // first glyph of each character
};

std::vector<std::uint8_t> read_gzip(const std::string& file) {
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + file);
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  int got = 0;
  while ((got = gzread(in, chunk.data(), chunk.size())) > 0) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  gzclose(in);
  if (got < 0) throw std::runtime_error("cannot read " + file);
  return bytes;
}

// PSF version 1: 2 magic bytes, a mode byte (bit 0: 512 glyphs, bit 1: a
// Unicode table follows), the glyph height; then the glyphs, 8 pixels a
// byte; then, for each glyph, 16-bit characters up to 0xFFFF, where 0xFFFE
// starts the combining sequences that we do not use.
Font read_psf1(const std::string& file) {
  const std::vector<std::uint8_t> bytes = read_gzip(file);
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) throw std::runtime_error(file + " is not a PSF1 font");
  const int mode = bytes[2];
  Font font{file, bytes[3], {}, {}};
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t table = 4 + count * font.height;
  if (!(mode & 2) || bytes.size() < table) throw std::runtime_error(file + " has no Unicode table");
  for (std::size_t g = 0; g < count; ++g)
    font.glyphs.emplace_back(bytes.begin() + 4 + g * font.height, bytes.begin() + 4 + (g + 1) * font.height);
  std::size_t at = table;
  for (int g = 0; g < static_cast<int>(count) && at + 1 < bytes.size(); ++g) {
    bool in_sequence = false;
    for (; at + 1 < bytes.size(); at += 2) {
      const char32_t u = bytes[at] | bytes[at + 1] << 8;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.by_unicode.emplace(u, g);
    }
    at += 2;
  }
  return font;
}

// Characters the fonts lack, drawn in much the same way by a neighbour.
const std::map<char32_t, char32_t> look_alikes = {
    {0x25BA, 0x25B6},  // black right-pointing pointer: triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer: triangle
};

bool blank_character(char32_t u) { return u == 0x20 || u == 0xA0 || u == 0; }

// Bitmaps a font has wrong in a way no rule here notices: the 14-line
// FullGreek font draws superscript n as a copyright sign.
const std::set<std::pair<std::string, char32_t>> wrong_bitmaps = {
    {"FullGreek-VGA14.psf.gz", 0x207F},
};

bool known_wrong(const Font& font, char32_t u) {
  const std::string name = font.file.substr(font.file.find_last_of('/') + 1);
  return wrong_bitmaps.count({name, u}) != 0;
}

// A glyph of `u` in the font; a blank glyph for a visible character is a
// hole in the font, not a glyph.
std::optional<std::vector<std::uint8_t>> own_glyph(const Font& font, char32_t u) {
  const auto it = font.by_unicode.find(u);
  if (it == font.by_unicode.end() || known_wrong(font, u)) return std::nullopt;
  const std::vector<std::uint8_t>& rows = font.glyphs[it->second];
  if (!blank_character(u) && std::all_of(rows.begin(), rows.end(), [](auto b) { return b == 0; })) return std::nullopt;
  return rows;
}

// Console fonts of different heights differ mostly in blank lines above
// and below the glyph. A taller cell gets its edge lines repeated (blank
// for letters, solid for blocks, so that they still reach the cell's
// edges). In a shorter one the drawn lines keep their place as far as the
// cell allows, and only a glyph taller than the cell is resampled.
std::vector<std::uint8_t> scaled(const std::vector<std::uint8_t>& rows, int height) {
  const int size = static_cast<int>(rows.size());
  std::vector<std::uint8_t> out(height);
  if (size <= height) {
    const int top = (height - size) / 2;
    for (int r = 0; r < height; ++r) out[r] = rows[std::clamp(r - top, 0, size - 1)];
    return out;
  }
  const auto drawn = [](auto b) { return b != 0; };
  const int first = static_cast<int>(std::find_if(rows.begin(), rows.end(), drawn) - rows.begin());
  if (first == size) return out;
  const int last = size - 1 - static_cast<int>(std::find_if(rows.rbegin(), rows.rend(), drawn) - rows.rbegin());
  const int drawn_lines = last - first + 1, kept = std::min(drawn_lines, height);
  const int start = std::clamp(first - (size - height) / 2, 0, height - kept);
  for (int r = 0; r < kept; ++r) out[start + r] = rows[first + r * drawn_lines / kept];
  return out;
}

std::vector<std::uint8_t> hollow_box(int height) {
  std::vector<std::uint8_t> out(height, 0x82);
  out[1] = out[height - 2] = 0xFE;
  out[0] = out[height - 1] = 0;
  return out;
}

struct Glyph {
  std::vector<std::uint8_t> rows;
  std::string note;  // where a glyph not of the first font came from
};

// The fonts of one height, in order of preference.
using Sizes = std::map<int, std::vector<Font>>;

std::optional<Glyph> from_fonts(const std::vector<Font>& fonts, char32_t u, int height) {
  for (const Font& font : fonts)
    if (auto rows = own_glyph(font, u)) {
      if (&font == &fonts.front() && static_cast<int>(rows->size()) == height) return Glyph{*rows, ""};
      return Glyph{scaled(*rows, height), "from " + font.file};
    }
  return std::nullopt;
}

Glyph glyph_for(const Sizes& sizes, int height, char32_t u) {
  const auto alike = look_alikes.find(u);
  // Same height first; then the nearest other height, whose scan lines
  // map best onto ours.
  std::vector<int> heights;
  for (const auto& [h, fonts] : sizes) heights.push_back(h);
  std::stable_sort(heights.begin(), heights.end(), [&](int a, int b) { return std::abs(a - height) < std::abs(b - height); });
  for (int h : heights) {
    if (auto glyph = from_fonts(sizes.at(h), u, height)) return *glyph;
    if (alike != look_alikes.end())
      if (auto glyph = from_fonts(sizes.at(h), alike->second, height)) return Glyph{glyph->rows, "look-alike " + glyph->note};
  }
  return {hollow_box(height), "missing: hollow box"};
}

Glyph glyph_for(const Sizes& sizes, int height, char32_t u);

// The same character in the nearest other height, fitted to ours.
std::optional<Glyph> reference_glyph(const Sizes& sizes, int height, char32_t u) {
  Sizes others = sizes;
  others.erase(height);
  const Glyph glyph = glyph_for(others, height, u);
  if (glyph.note.rfind("missing", 0) == 0) return std::nullopt;
  return glyph;
}

int distance(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int bits = 0;
  for (std::size_t r = 0; r < a.size(); ++r) bits += __builtin_popcount(a[r] ^ b[r]);
  return bits;
}

// Some fonts carry a wrong bitmap for a few characters: the 8-line VGA
// fonts draw capital gamma as a box tee, for instance. Two codes with one
// bitmap are a sign of it. A line or block character keeps the bitmap (a
// wrong one would break every frame drawn with it and be long known);
// otherwise the code whose bitmap looks most like its glyph in another
// height keeps it. The others take that other glyph.
void mend_shared_bitmaps(const Sizes& sizes, int height, std::array<Glyph, 256>& glyphs) {
  std::map<std::vector<std::uint8_t>, std::vector<int>> users;
  for (int code = 0; code < 256; ++code)
    if (!blank_character(travi::cp437_glyph(static_cast<std::uint8_t>(code)))) users[glyphs[code].rows].push_back(code);
  for (const auto& [rows, codes] : users) {
    if (codes.size() < 2) continue;
    std::vector<std::optional<Glyph>> references;
    int keeper = -1, best = 0;
    for (int code : codes) {
      references.push_back(reference_glyph(sizes, height, travi::cp437_glyph(static_cast<std::uint8_t>(code))));
      const bool line_or_block = travi::cp437_glyph(static_cast<std::uint8_t>(code)) >= 0x2500 &&
                                 travi::cp437_glyph(static_cast<std::uint8_t>(code)) <= 0x259F;
      const int d = line_or_block || !references.back() ? -1 : distance(rows, references.back()->rows);
      if (keeper < 0 || d < best) keeper = code, best = d;
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i] != keeper && references[i])
        glyphs[codes[i]] = Glyph{references[i]->rows, "the font's bitmap is that of code " + std::to_string(keeper) +
                                                          "; " + references[i]->note};
  }
}

void write_table(std::ofstream& out, const Sizes& sizes, int height) {
  std::array<Glyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) glyphs[code] = glyph_for(sizes, height, travi::cp437_glyph(static_cast<std::uint8_t>(code)));
  mend_shared_bitmaps(sizes, height, glyphs);
  out << "// " << sizes.at(height).front().file << "\n";
  out << "extern const std::uint8_t FONT_8X" << height << "[256][" << height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = glyphs[code];
    out << "    {";
    for (std::size_t r = 0; r < glyph.rows.size(); ++r) out << (r ? "," : "") << static_cast<int>(glyph.rows[r]);
    out << "},  // " << code << " U+" << std::hex << static_cast<unsigned>(travi::cp437_glyph(static_cast<std::uint8_t>(code)))
        << std::dec;
    if (!glyph.note.empty()) out << ", " << glyph.note;
    out << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: font_embed OUTPUT.cpp FONT.psf.gz...  (fonts of 8, 14 and 16 lines, preferred first)\n";
    return 2;
  }
  try {
    Sizes sizes;
    for (int i = 2; i < argc; ++i) {
      Font font = read_psf1(argv[i]);
      sizes[font.height].push_back(std::move(font));
    }
    for (int height : {8, 14, 16})
      if (!sizes.count(height)) throw std::runtime_error("no font of " + std::to_string(height) + " lines given");
    std::ofstream out(argv[1]);
    out << "// Generated by font_embed at build time; do not edit.\n#include <cstdint>\n\nnamespace travi {\n\n";
    for (int height : {8, 14, 16}) write_table(out, sizes, height);
    out << "}  // namespace travi\n";
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "font_embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
