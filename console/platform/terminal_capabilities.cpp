/*
 * Gathers what the terminal's replies say it can do and derives from that the size of a picture
 * and the display modes accepted. RealTerminal passes replies to take while its start-up queries
 * are pending, and ask_terminal stops waiting once `answered` is set. The sizes are worked out
 * afresh for each sixel picture from the stored replies and the current window, so a resize needs
 * no new query.
 */
#include "console/platform/terminal_capabilities.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace travi {
namespace {

constexpr int default_cell_width = 8;
constexpr int default_cell_height = 16;

// Drops whitespace inside the text as well as at its ends, so "2, 3" becomes "2,3" and the list
// can be split on commas alone.
std::string lower_trimmed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The positions are parameters because replies differ in order: the sixel geometry gives width
// first, the two pixel-size replies height first. A short reply or a size of zero or less gives
// nothing, so the caller keeps its earlier value; a huge one is cut to `most`.
std::optional<PixelSize> size_from(const std::vector<int>& params, std::size_t height_at, std::size_t width_at,
                                   PixelSize most) {
  if (params.size() <= std::max(height_at, width_at)) return std::nullopt;
  const int height = params[height_at], width = params[width_at];
  if (width <= 0 || height <= 0) return std::nullopt;
  return PixelSize{std::min(width, most.width), std::min(height, most.height)};
}

}  // namespace

void TerminalCapabilities::take(const TerminalReply& reply) {
  using Kind = TerminalReply::Kind;
  switch (reply.kind) {
    case Kind::device_attributes:
      answered = true;
      // The first parameter is the terminal class; features follow.
      sixel = std::find(reply.params.begin() + (reply.params.empty() ? 0 : 1), reply.params.end(), 4) !=
              reply.params.end();
      break;
    case Kind::graphics_attributes:
      // Item 2 (sixel geometry), status 0 (success), width, height.
      if (reply.params.size() >= 4 && reply.params[0] == 2 && reply.params[1] == 0) {
        if (auto size = size_from(reply.params, 3, 2, max_area_pixels)) sixel_limit = size;
      }
      break;
    case Kind::keyboard_flags: kitty_keyboard = true; break;
    case Kind::kitty_graphics:
      kitty_graphics = reply.text.find(";OK") != std::string::npos;
      break;
    case Kind::text_area_pixels:
      if (auto size = size_from(reply.params, 1, 2, max_area_pixels)) text_area = size;
      break;
    case Kind::cell_pixels:
      if (auto size = size_from(reply.params, 1, 2, max_cell_pixels)) cell = size;
      break;
  }
}

// Tries the window's own pixel size first, then the reported cell, the text area and the sixel
// limit, and last the default. An 800x600 window of 80x25 cells gives 10x24; one that reports 0
// pixels divides to 0 and falls through to the next source.
PixelSize cell_pixels(const TerminalCapabilities& caps, const WindowSize& window) {
  const auto per_cell = [&](PixelSize area) -> std::optional<PixelSize> {
    if (window.columns <= 0 || window.rows <= 0) return std::nullopt;
    const PixelSize cell{area.width / window.columns, area.height / window.rows};
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    return cell;
  };
  std::optional<PixelSize> cell = per_cell(PixelSize{window.pixel_width, window.pixel_height});
  if (!cell) cell = caps.cell;
  if (!cell && caps.text_area) cell = per_cell(*caps.text_area);
  if (!cell && caps.sixel_limit) cell = per_cell(*caps.sixel_limit);
  if (!cell) cell = PixelSize{default_cell_width, default_cell_height};
  return PixelSize{std::min(cell->width, max_cell_pixels.width), std::min(cell->height, max_cell_pixels.height)};
}

PixelSize sixel_picture_size(const TerminalCapabilities& caps, const WindowSize& window, int columns, int rows) {
  const PixelSize cell = cell_pixels(caps, window);
  PixelSize size{columns * cell.width, rows * cell.height};
  // One scale serves both sides: 800x480 under a limit of 400x480 gives 0.5, so 400x240.
  if (caps.sixel_limit && (size.width > caps.sixel_limit->width || size.height > caps.sixel_limit->height)) {
    // Letterboxed: the shape is kept, the rest of the area stays in the
    // frame's background.
    const double scale = std::min(static_cast<double>(caps.sixel_limit->width) / size.width,
                                  static_cast<double>(caps.sixel_limit->height) / size.height);
    size = PixelSize{std::max(1, static_cast<int>(size.width * scale)), std::max(1, static_cast<int>(size.height * scale))};
  }
  return size;
}

bool graphics_string_query_allowed(const char* term, const char* tmux, const char* sty) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  // A multiplexer's variable decides before the terminal's name is looked at; null and empty both
  // count as unset.
  if (set(tmux) || set(sty)) return false;
  const std::string name = term ? term : "";
  return name.rfind("screen", 0) != 0 && name.rfind("tmux", 0) != 0;
}

std::set<int> accepted_display_modes(const char* setting, bool output_is_terminal, const char* term) {
  const std::string value = lower_trimmed(setting ? setting : "");
  if (value.empty() || value == "auto") {
    const bool dumb = term == nullptr || *term == '\0' || std::string(term) == "dumb";
    if (!output_is_terminal || dumb) return {};
    return {2, 3, 8, 11, 12};
  }
  // An explicit list is taken whatever the output is, though RealTerminal may still clear it.
  std::set<int> modes;
  std::istringstream items(value);
  std::string item;
  while (std::getline(items, item, ',')) {
    // Items that are not all digits are skipped: "2,x,8" gives 2 and 8. Six digits at most reach
    // stoi, which would throw on a number too large for int.
    if (!item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      modes.insert(std::stoi(item.substr(0, 6)));
    }
  }
  return modes;  // "none" parses to no mode
}

}  // namespace travi
