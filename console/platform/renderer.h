// The text screen model as terminal output: writes only the cells that
// changed since the last frame, with the fewest cursor moves and colour
// changes it can, then places and shapes the cursor. Rows that scrolled
// off the top are scrolled off the terminal too (line feeds on the bottom
// row), so that they stay in its history. Pure: it returns the
// bytes and keeps what it believes the terminal shows.
#pragma once

#include <optional>
#include <string>

#include "console/model/text_screen.h"
#include "console/platform/charset.h"

namespace travi {

class Renderer {
 public:
  // Bytes that bring the terminal from the last frame to `screen`. The
  // first frame (and the first after invalidate) writes every cell.
  std::string render(const Screen& screen);
  // The terminal's content is unknown (cleared, resized, a picture shown).
  void invalidate();
  // How glyphs are written (UTF-8 unless the terminal's locale says otherwise).
  void set_charset(Charset charset) { charset_ = charset; }
  // Outside UTF-8, the lines and blocks the terminal's alternate character
  // set can draw are drawn with it.
  void set_alternate_charset(std::optional<AlternateCharset> set) { alternate_ = std::move(set); }

  // SGR parameters of a colour pair (PC palette order), e.g. "0;37;40".
  static std::string colour_parameters(int foreground, int background);
  // DECSCUSR shape for a cursor of scan lines first..last.
  static int cursor_style(int first_line, int last_line);

 private:
  struct Position {
    int row;
    int column;
  };
  void scroll(std::string& out, const Screen& screen);
  void hide_cursor_for_drawing(std::string& out);
  void draw_cell(std::string& out, const Cell& cell, int row, int column);
  void move_to(std::string& out, int row, int column);
  void place_cursor(std::string& out, const Cursor& cursor);

  std::optional<Screen> shown_;
  std::optional<Position> terminal_cursor_;  // empty when unknown
  std::optional<std::pair<int, int>> colours_;
  std::optional<bool> cursor_visible_;
  std::optional<int> cursor_style_;
  Charset charset_ = Charset::utf8;
  std::optional<AlternateCharset> alternate_;
  bool in_alternate_ = false;  // only inside render(): it always ends switched off
  void put_glyph(std::string& out, std::uint8_t code);
  void leave_alternate(std::string& out);
};

}  // namespace travi
