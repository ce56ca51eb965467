// Code page 437 as Unicode: what each 8-bit character code of the cell
// model looks like on a UTF-8 terminal, and the way back for typed text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace travi {

// The glyph of a CP437 code; codes 1 to 31 and 127 are their pictures
// (smileys, card suits, arrows, house), never control characters. Code 0
// is a blank, as it shows on the PC screen.
char32_t cp437_glyph(std::uint8_t code);

// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t code_point);

// A code-page text as a terminal should show it: every byte but CR and LF
// as the UTF-8 of its glyph, so that no byte of it acts on the terminal.
std::string code_page_glyphs(const std::string& text);

// The CP437 code whose glyph is `code_point`, for characters typed on a
// UTF-8 keyboard; empty when the page has no such glyph. ASCII maps to
// itself, a-grave to 133.
std::optional<std::uint8_t> cp437_code_of(char32_t code_point);

}  // namespace travi
