// Paper pages of a print job as pictures, with the dots where a 9-pin
// printer puts them: every pin and every glyph pixel a dot of its own.
#pragma once

#include <string>
#include <vector>

#include "console/graphics.h"
#include "tools/escp_render_job.h"

namespace travi::escp {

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
  std::vector<Page> pages;  // as many as the job has
};

// `dpi` must be valid.
Printout rasterize(const PrintJob& job, int dpi);
// read_job and rasterize; throws BadInput.
Printout render_escp(const std::string& bytes, int dpi);

// The page as a two-colour picture: 1 (white) paper, 0 (black) ink.
Framebuffer page_picture(const Printout& printout, const Page& page);

}  // namespace travi::escp
