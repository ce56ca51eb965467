// The MIRDASCO beam file reader over any file content. The reader opens
// the file by name through the platform, so each input is a file of the
// headless platform's disk in memory: nothing reaches the real disk.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "fuzz/fuzz_check.h"
#include "mirdasco/beam_file.h"

namespace {

const std::string FILE_NAME = "BEAM.DAT";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travi::HeadlessPlatform platform;
  platform.disk.store(FILE_NAME, std::string(reinterpret_cast<const char*>(data), size));
  travi::Console con(platform);
  mirdasco::BeamData beam;
  try {
    mirdasco::read_beam_file(con, FILE_NAME, beam);
    FUZZ_CHECK(con.channels.open.empty(), "the reader closes its channel");
    // A count below 1 or a fraction is page 2's to refuse.
    FUZZ_CHECK(beam.span_count <= mirdasco::MAX_SPANS, "a beam read has no more spans than the lists hold");
    FUZZ_CHECK(std::isfinite(beam.elastic_modulus), "every value read is a number");
  } catch (const travi::RunError& e) {
    FUZZ_CHECK(e.file() == FILE_NAME, "the fault names the file");
  }
  // What the program's error path does with a channel left open.
  travi::close_all_channels(con);
  return 0;
}
