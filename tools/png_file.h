// Graphics frames written as PNG files by the tools.
#pragma once

#include <string>

#include "console/model/frame.h"

namespace travi {

// The frame at its own pixel size in the PC palette, as the file `path`.
// A RunError names the file when it cannot be written.
void write_png(const std::string& path, const Framebuffer& frame);

}  // namespace travi
