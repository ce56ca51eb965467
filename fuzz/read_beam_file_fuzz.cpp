// The MIRDASCO beam file reader over any file content. It opens the file by
// name, so each input goes through a temporary file that is removed again
// whatever the reader does.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "fuzz/fuzz_check.h"
#include "mirdasco/beam_file.h"

namespace {

class TemporaryFile {
 public:
  TemporaryFile(const std::uint8_t* data, std::size_t size) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/beam_file_fuzz.XXXXXX";
    const int fd = mkstemp(path_.data());
    FUZZ_CHECK(fd >= 0, "a temporary file can be made");
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = write(fd, data + done, size - done);
      FUZZ_CHECK(n > 0, "the temporary file takes the input");
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  }
  ~TemporaryFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TemporaryFile file(data, size);
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  mirdasco::BeamData beam;
  try {
    mirdasco::read_beam_file(con, file.path(), beam);
    FUZZ_CHECK(con.channels.open.empty(), "the reader closes its channel");
    FUZZ_CHECK(beam.span_count >= 1 && beam.span_count <= mirdasco::MAX_SPANS &&
                   beam.span_count == std::floor(beam.span_count),
               "a beam read has a whole span count within the lists");
    FUZZ_CHECK(std::isfinite(beam.elastic_modulus), "every value read is a number");
  } catch (const travi::RunError& e) {
    FUZZ_CHECK(e.file() == file.path(), "the fault names the file");
  }
  // What the program's error path does with a channel left open.
  travi::close_all_channels(con);
  return 0;
}
