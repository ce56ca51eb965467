// The LORVANTE beam data reader over any file content, in both unit systems.
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_channel.h"
#include "lorvante/beam_file.h"

namespace {

// Platform and console are built anew for each call, so channel 1 is free and the second unit
// system reads the same bytes from their start.
void read_in(const std::uint8_t* data, std::size_t size, int unit_system) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  open_memory_channel(con, 1, "beam.dat", data, size);
  try {
    const lorvante::SoilBeamData beam = lorvante::read_beam_data(con, 1, unit_system);
    // A count of 2.5 fails because floor gives 2, and a NaN fails the range comparisons.
    FUZZ_CHECK(beam.column_count >= 1 && beam.column_count <= lorvante::MAX_COLUMNS &&
                   beam.column_count == std::floor(beam.column_count),
               "a beam read has a whole column count within the lists");
    // The bound is inclusive and ignores column_count, so slots past the columns in use must be
    // finite too.
    for (int i = 0; i <= lorvante::MAX_COLUMNS; ++i)
      FUZZ_CHECK(std::isfinite(beam.segment_length[i]), "every value read is a number");
  } catch (const travi::RunError& e) {
    // Any other exception type passes through and ends the run.
    FUZZ_CHECK(e.file() == "beam.dat", "the fault names the file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  read_in(data, size, 1);
  read_in(data, size, 2);
  return 0;
}
