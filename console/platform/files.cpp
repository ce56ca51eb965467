/*
 * Writes a string as one file through a Files, abandoning the output if the write throws.
 */
#include "console/platform/files.h"

namespace travi {

void write_whole(Files& files, const std::string& path, const std::string& bytes) {
  const OutputId output = files.create(path);
  try {
    files.write(output, bytes);
  } catch (...) {
    files.abandon(output);
    throw;
  }
  files.close(output);
}

std::string too_large_a_file(std::size_t most) {
  // 1 << 20 bytes gives "1 MB".
  return std::string(TOO_LARGE_A_FILE) + " (over " + std::to_string(most >> 20) + " MB)";
}

}  // namespace travi
