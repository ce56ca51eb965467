/*
 * Time here is simulated: sleeps and timed key waits add to elapsed_ and return at once, and
 * clock_seconds derives the time of day from that sum.
 */
#include "console/platform/batch.h"

#include <unistd.h>

#include <cmath>
#include <stdexcept>

namespace travi {

BatchPlatform::BatchPlatform(const Settings& settings, std::FILE* standard_output, bool code_page_text)
    : files_(settings.printer),
      standard_output_(files_.adopt_stream(standard_output, "standard output",
                                           code_page_text && ::isatty(::fileno(standard_output)))) {}

std::optional<int> BatchPlatform::read_key(double timeout_seconds) {
  if (timeout_seconds < 0) throw std::logic_error("a batch run waits for no key");
  sleep(timeout_seconds);
  return std::nullopt;
}

// 36000 is 10:00; after 50400 seconds of pauses the sum reaches 86400 and wraps to 0.
double BatchPlatform::clock_seconds() { return std::fmod(36000.0 + elapsed_, 86400.0); }

void BatchPlatform::sleep(double seconds) {
  if (seconds > 0) elapsed_ += seconds;
}

}  // namespace travi
