// PNG pictures of graphics frames, encoded in memory.
#pragma once

#include <string>

#include "console/model/frame.h"

namespace travi {

// The bytes of a PNG file of `frame` at its own pixel size in the PC
// palette (black and white in the 2-colour modes); empty when the encoder
// fails.
std::string png_file_bytes(const Framebuffer& frame);

}  // namespace travi
