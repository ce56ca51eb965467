/*
 * Encodes the whole picture in memory before opening the file, so an encoder that yields no bytes
 * leaves any existing file untouched.
 */
#include "tools/png_file.h"

#include <cstdio>

#include "console/model/png.h"
#include "console/run_error.h"

namespace travi {

void write_png(const std::string& path, const Framebuffer& frame) {
  const std::string bytes = png_file_bytes(frame);
  std::FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may fail only on closing.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) throw RunError("cannot write the picture", path);
}

}  // namespace travi
