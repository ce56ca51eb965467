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

}  // namespace travi
