// The MIRDASCO beam file reader over any file content. It opens the file by
// name, so each input becomes a file in memory named by its /proc path:
// nothing reaches the disk, and nothing is left behind even when a run is
// killed in the middle of an input.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "fuzz/fuzz_check.h"
#include "mirdasco/beam_file.h"

namespace {

class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("beam_file_fuzz", 0)) {
    FUZZ_CHECK(fd_ >= 0, "a file in memory can be made");
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = write(fd_, data + done, size - done);
      FUZZ_CHECK(n > 0, "the file in memory takes the input");
      done += static_cast<std::size_t>(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  mirdasco::BeamData beam;
  try {
    mirdasco::read_beam_file(con, file.path(), beam);
    FUZZ_CHECK(con.channels.open.empty(), "the reader closes its channel");
    // A count below 1 or a fraction is page 2's to refuse.
    FUZZ_CHECK(beam.span_count <= mirdasco::MAX_SPANS, "a beam read has no more spans than the lists hold");
    FUZZ_CHECK(std::isfinite(beam.elastic_modulus), "every value read is a number");
  } catch (const travi::RunError& e) {
    FUZZ_CHECK(e.file() == file.path(), "the fault names the file");
  }
  // What the program's error path does with a channel left open.
  travi::close_all_channels(con);
  return 0;
}
