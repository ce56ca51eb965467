// What the terminal told us about itself at start, and the choices the
// backend makes from it. Pure, so that each choice is a unit test.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "console/platform/key_decoder.h"

namespace travi {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The largest sizes a real terminal has: a cell of 64 x 128 pixels, a
// text area or sixel picture of 16384 pixels a side. Larger reports are
// cut to them, so that no picture is sized by a reply out of bounds.
constexpr PixelSize max_cell_pixels{64, 128};
constexpr PixelSize max_area_pixels{16384, 16384};

struct TerminalCapabilities {
  bool answered = false;        // the DA1 reply arrived
  bool sixel = false;           // DA1 lists feature 4
  std::optional<PixelSize> sixel_limit;  // XTSMGRAPHICS maximum geometry
  std::optional<PixelSize> text_area;    // CSI 14 t
  std::optional<PixelSize> cell;         // CSI 16 t
  bool kitty_keyboard = false;  // answered the keyboard-flags query
  bool kitty_graphics = false;  // answered the graphics query with OK

  void take(const TerminalReply& reply);
};

// The terminal's size now, from TIOCGWINSZ: cells, and pixels where the
// terminal fills those fields (0 where it does not).
struct WindowSize {
  int columns = 80;
  int rows = 25;
  int pixel_width = 0;
  int pixel_height = 0;
};

// The pixel size of one cell, from the first source that knows it: the
// window's pixel fields, the cell-size reply (CSI 16 t), the text-area
// reply (CSI 14 t) divided by the cells, the sixel geometry divided by
// the cells; else 8 x 16. Never above max_cell_pixels.
PixelSize cell_pixels(const TerminalCapabilities& caps, const WindowSize& window);

// The size of a sixel picture covering `columns` x `rows` of the
// terminal's cells, so that the text written over the drawing stands at
// its cells; shrunk, keeping that shape, to the terminal's sixel limit.
PixelSize sixel_picture_size(const TerminalCapabilities& caps, const WindowSize& window, int columns, int rows);

// Whether the kitty graphics query (an APC string) may be sent: not inside
// tmux or screen, which take an APC string for the window title. `term`,
// `tmux` and `sty` are TERM, TMUX and STY (nullptr when unset).
bool graphics_string_query_allowed(const char* term, const char* tmux, const char* sty);

// The display modes accepted under the TRAVI_GRAPHICS setting (nullptr when
// unset): "auto" (every mode on a terminal whose TERM is not dumb), "none",
// or a comma list of mode numbers.
std::set<int> accepted_display_modes(const char* setting, bool output_is_terminal, const char* term);

}  // namespace travi
