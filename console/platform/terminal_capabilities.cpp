#include "console/platform/terminal_capabilities.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace travi {
namespace {

constexpr int default_cell_width = 8;
constexpr int default_cell_height = 16;

std::string lower_trimmed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::optional<PixelSize> size_from(const std::vector<int>& params, std::size_t height_at, std::size_t width_at,
                                   PixelSize most) {
  if (params.size() <= std::max(height_at, width_at)) return std::nullopt;
  const int height = params[height_at], width = params[width_at];
  if (width <= 0 || height <= 0) return std::nullopt;
  return PixelSize{std::min(width, most.width), std::min(height, most.height)};
}

PixelSize fit_four_by_three(PixelSize box) {
  int width = std::min(box.width, box.height * 4 / 3);
  return PixelSize{width, width * 3 / 4};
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

PixelSize sixel_picture_size(const TerminalCapabilities& caps, int rows, int columns_now, int rows_now) {
  PixelSize cell{default_cell_width, default_cell_height};
  if (caps.cell) {
    cell = *caps.cell;
  } else if (caps.text_area && columns_now > 0 && rows_now > 0) {
    cell = PixelSize{std::min(caps.text_area->width / columns_now, max_cell_pixels.width),
                     std::min(caps.text_area->height / rows_now, max_cell_pixels.height)};
    if (cell.width <= 0 || cell.height <= 0) cell = PixelSize{default_cell_width, default_cell_height};
  }
  PixelSize size = fit_four_by_three(PixelSize{80 * cell.width, rows * cell.height});
  if (caps.sixel_limit) {
    size = fit_four_by_three(PixelSize{std::min(size.width, caps.sixel_limit->width),
                                       std::min(size.height, caps.sixel_limit->height)});
  }
  return size;
}

bool graphics_string_query_allowed(const char* term, const char* tmux, const char* sty) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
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
  std::set<int> modes;
  std::istringstream items(value);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (!item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      modes.insert(std::stoi(item.substr(0, 6)));
    }
  }
  return modes;  // "none" parses to no mode
}

}  // namespace travi
