// A picture (a size and the code that paints it) written as an SVG, PNG
// or PDF file through the matching cairo surface.
#pragma once

#include <functional>
#include <string>

#include "tools/travi/drawing_canvas.h"

namespace travi::drawing {

struct Picture {
  double width = 0, height = 0;  // points
  std::function<void(Canvas&)> paint;
};

// `bytes` as the file at `path`, which changes only when they are all
// written; otherwise RunError with the system's reason, naming `path`.
void write_whole_file(const std::string& bytes, const std::string& path);

// The SVG text, its tagged parts named.
std::string picture_svg(const Picture& picture);

// Each throws RunError naming the file when it cannot be written.
void write_svg(const Picture& picture, const std::string& path);
void write_png(const Picture& picture, const std::string& path);  // 2 pixels a point, white ground
void write_pdf(const Picture& picture, const std::string& path);  // one page of the picture's size

}  // namespace travi::drawing
