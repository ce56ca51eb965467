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

// The size of a sixel picture: the 4:3 shape of a PC display, as large as
// fits in 80 columns by `rows` rows of the terminal's cells and within the
// terminal's sixel limit. `columns_now`/`rows_now` is the terminal's size,
// used to derive the cell when only the text area was reported.
PixelSize sixel_picture_size(const TerminalCapabilities& caps, int rows, int columns_now, int rows_now);

// Whether the kitty graphics query (an APC string) may be sent: not inside
// tmux or screen, which take an APC string for the window title. `term`,
// `tmux` and `sty` are TERM, TMUX and STY (nullptr when unset).
bool graphics_string_query_allowed(const char* term, const char* tmux, const char* sty);

// The display modes accepted under the TRAVI_GRAPHICS setting (nullptr when
// unset): "auto" (every mode on a terminal whose TERM is not dumb), "none",
// or a comma list of mode numbers.
std::set<int> accepted_display_modes(const char* setting, bool output_is_terminal, const char* term);

}  // namespace travi
