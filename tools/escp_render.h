// Paper pages of the ESC/P bytes the programs send to a printer or a file,
// with the dots where a 9-pin printer puts them: bit images on 8 pins 1/72
// inch apart, at 60 (ESC K) or 120 (ESC L) dots an inch along the line,
// lines n/216 inch apart after ESC 3 n, and text in the CP437 glyphs at 10
// characters an inch, or 12 after ESC M.
#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/graphics.h"

namespace travi::escp {

// The page is the printable area of continuous form paper: 80 columns at
// 10 characters an inch, 66 lines at 6 lines an inch.
inline constexpr int PAGE_WIDTH_INCHES = 8;
inline constexpr int PAGE_LENGTH_INCHES = 11;
// Resolutions at which a dot of either density and a pin step are whole
// pixels.
inline constexpr int DEFAULT_DPI = 360;
inline constexpr int MAX_DPI = 720;
bool valid_dpi(int dpi);

// A dot, or the part of one that falls on its page, in pixels from the
// page's top left corner.
struct Mark {
  int x, y, width, height;
};

struct Page {
  std::vector<Mark> marks;
};

struct Printout {
  int dpi = DEFAULT_DPI;
  int width = 0;   // pixels of every page
  int height = 0;
  std::vector<Page> pages;  // at least one; none past the last that holds a dot
};

// Bytes the printer cannot take: an unknown command or control byte, or a
// command or bit image cut short by the end of the data.
class BadInput : public std::runtime_error {
 public:
  BadInput(std::size_t offset, const std::string& what)
      : std::runtime_error("offset " + std::to_string(offset) + ": " + what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Throws BadInput. `dpi` must be valid.
Printout render_escp(const std::string& bytes, int dpi);

// The page as a two-colour picture: 1 (white) paper, 0 (black) ink.
Framebuffer page_picture(const Printout& printout, const Page& page);

// The command line: escp_render INPUT OUTPUT_PREFIX [--dpi N]. Writes
// OUTPUT_PREFIX-001.png and on, one a page, and names them on `out`.
// Returns 0, 1 for an input that cannot be read or rendered (or a page
// that cannot be written), 2 for a bad command line.
int escp_render_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace travi::escp
