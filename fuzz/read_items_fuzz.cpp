// read_items over any file content. The first byte chooses, bit by bit,
// which targets are texts and which numbers; the rest is the file. Every
// text item is also taken as a number and checked against strtof.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/data_items.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_channel.h"

namespace {

constexpr int CHANNEL = 1;

// The whole item is a number text: what data_number gives must be what the
// C library reads, rounded once to a float; a number too large for a float
// is no number, one too small is zero.
void check_as_number(const std::string& item) {
  std::string text = item;
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  char* end = nullptr;
  const float expected = std::strtof(text.c_str(), &end);
  const bool whole = !text.empty() && end == text.c_str() + text.size();
  const std::optional<float> value = travi::data_number(item);
  if (!value) {
    // strtof also reads blanks, hexadecimal, INF and NAN, which are no
    // number texts here.
    const bool plain = item.find_first_not_of("0123456789+-.EeDd") == std::string::npos;
    FUZZ_CHECK(!(plain && whole && std::isfinite(expected)), "a number text that fits a float is a number");
    return;
  }
  FUZZ_CHECK(whole, "only a whole number text is a number");
  if (std::isinf(expected)) std::fprintf(stderr, "item \"%s\" read as %g\n", item.c_str(), *value);
  FUZZ_CHECK(!std::isinf(expected), "a number too large for a float is refused");
  FUZZ_CHECK(*value == expected, "the item is read as the number it holds");
}

// One read_items call of up to eight targets; false once the file is used up.
bool read_group(travi::Console& con, unsigned kinds, int count) {
  std::vector<float> numbers(count);
  std::vector<std::string> texts(count);
  std::vector<travi::ReadTarget> targets;
  for (int i = 0; i < count; ++i) {
    if (kinds & (1u << i)) targets.emplace_back(&texts[i]);
    else targets.emplace_back(&numbers[i]);
  }
  const travi::Channel& channel = con.channels.open.at(CHANNEL);
  const std::size_t before = channel.read_pos;
  try {
    travi::read_items(con, CHANNEL, targets);
  } catch (const travi::RunError& e) {
    FUZZ_CHECK(e.file() == "data.dat", "the fault names the file");
    if (e.fault() == "input past end of file") return false;
    const std::string& fault = e.fault();
    const auto ends_with = [&](const std::string& end) {
      return fault.size() >= end.size() && fault.compare(fault.size() - end.size(), end.size(), end) == 0;
    };
    FUZZ_CHECK(fault.rfind("line ", 0) == 0 && (ends_with("is not a number") || ends_with("is too large")),
               "only two faults can stop a read, and a bad item is placed");
  }
  FUZZ_CHECK(channel.read_pos > before, "every read moves on");
  FUZZ_CHECK(channel.read_pos <= channel.input.size(), "the position stays in the file");
  for (int i = 0; i < count; ++i) {
    FUZZ_CHECK(std::isfinite(numbers[i]), "a number read is a number");
    FUZZ_CHECK(texts[i].find('\n') == std::string::npos, "an item never spans a line end");
    check_as_number(texts[i]);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned kinds = data[0];
  const int count = 1 + (data[0] >> 5);
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  open_memory_channel(con, CHANNEL, "data.dat", data + 1, size - 1);
  // Each group takes at least one byte, so the file bounds the groups.
  bool more = true;
  for (std::size_t groups = 0; more; ++groups) {
    FUZZ_CHECK(groups <= size, "the reads come to an end");
    more = read_group(con, kinds, count);
  }
  const travi::Channel& channel = con.channels.open.at(CHANNEL);
  FUZZ_CHECK(channel.read_pos == channel.input.size(), "the end is reported only when the file is used up");
  travi::close_channel(con, CHANNEL);
  return 0;
}
