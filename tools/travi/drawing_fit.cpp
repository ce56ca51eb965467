/*
 * Fits text to a width by measuring it on the canvas with the font it will be drawn in, either
 * cutting it at a character or breaking it between words.
 */
#include "tools/travi/drawing_fit.h"

#include <sstream>

namespace travi::drawing {
namespace {

const std::string ELLIPSIS = "\u2026";

// Without its last character, never half of one in UTF-8.
void drop_last_character(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  // The byte that starts the character. For the three bytes of "…" the loop has removed the last
  // two.
  if (!text.empty()) text.pop_back();
}

}  // namespace

std::string fitted(Canvas& canvas, const std::string& text, const Font& font, double room) {
  if (canvas.text_width(text, font) <= room) return text;
  std::string cut = text;
  while (!cut.empty() && canvas.text_width(cut + ELLIPSIS, font) > room) drop_last_character(cut);
  // If not even one character fits, the ellipsis is returned alone, however narrow the room.
  return cut + ELLIPSIS;
}

std::vector<std::string> wrapped(Canvas& canvas, const std::string& text, const Font& font, double room) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  // Reading by words drops leading spaces and turns runs of spaces into one.
  for (std::string word; words >> word;) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (canvas.text_width(longer, font) <= room) {
      line = longer;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word that fits comes back whole and starts the next line.
    line = fitted(canvas, word, font, room);
  }
  // Empty text still gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace travi::drawing
