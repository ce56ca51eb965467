// The terminal key decoder over any byte stream with time passing in it.
// Bytes are fed as they come, all at the current time; the pair FF t (t
// below FF) lets t milliseconds pass and settles what has timed out, as the
// terminal backend does when it wakes; FF FF feeds a byte FF. At the end the
// input closes, as when the terminal goes away.
//
// Every reply is taken as the terminal backend takes its answers: no size
// out of a real terminal's bounds reaches a picture.
//
// The ASCII bytes of the input are also typed slowly, each one after the
// last has timed out: then no byte may join a sequence, and every key is
// the byte itself (both Backspace bytes giving Backspace).
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "console/keyboard.h"
#include "console/platform/key_decoder.h"
#include "console/platform/terminal_capabilities.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr double ESCAPE_TIMEOUT = 0.1;

bool is_key_code(int code) {
  if (code >= 1 && code <= 255) return true;
  if (code <= travi::function_key_code(1) && code >= travi::function_key_code(10)) return true;
  // Alt with a key: Backspace, the letter rows with Enter, the digit row, Tab.
  if ((code <= -16 && code >= -28) || (code <= -30 && code >= -41) || (code <= -43 && code >= -53) ||
      (code <= -120 && code >= -131) || code == -14 || code == -165)
    return true;
  switch (code) {
    case travi::KEY_SHIFT_TAB: case travi::KEY_HOME: case travi::KEY_UP: case travi::KEY_PGUP:
    case travi::KEY_LEFT: case travi::KEY_RIGHT: case travi::KEY_END: case travi::KEY_DOWN:
    case travi::KEY_PGDN: case travi::KEY_INS: case travi::KEY_DEL:
      return true;
    default:
      return false;
  }
}

bool within(const std::optional<travi::PixelSize>& size, travi::PixelSize most) {
  return !size || (size->width > 0 && size->height > 0 && size->width <= most.width && size->height <= most.height);
}

void take_events(travi::KeyDecoder& decoder, travi::TerminalCapabilities& caps) {
  while (auto event = decoder.next()) {
    if (const int* key = std::get_if<int>(&*event)) {
      FUZZ_CHECK(is_key_code(*key), "only key codes the programs know come out");
    } else {
      const auto& reply = std::get<travi::TerminalReply>(*event);
      FUZZ_CHECK(reply.text.size() <= 4096 && reply.params.size() <= 64, "a reply stays small");
      caps.take(reply);
      FUZZ_CHECK(within(caps.cell, travi::max_cell_pixels), "a cell is one a terminal can have");
      FUZZ_CHECK(within(caps.text_area, travi::max_area_pixels), "a text area is one a terminal can have");
      FUZZ_CHECK(within(caps.sixel_limit, travi::max_area_pixels), "a sixel limit is one a terminal can have");
      const travi::PixelSize picture = travi::sixel_picture_size(caps, travi::WindowSize{}, 80, 24);
      FUZZ_CHECK(picture.width <= 80 * travi::max_cell_pixels.width &&
                     picture.height <= 24 * travi::max_cell_pixels.height,
                 "a picture fits the largest cells");
    }
  }
}

void settle(travi::KeyDecoder& decoder, travi::TerminalCapabilities& caps, double now) {
  decoder.expire(now);
  take_events(decoder, caps);
  if (auto deadline = decoder.deadline()) {
    FUZZ_CHECK(*deadline > now, "nothing is left pending past its deadline");
  }
}

void type_slowly(const std::uint8_t* data, std::size_t size) {
  travi::KeyDecoder decoder(ESCAPE_TIMEOUT);
  std::vector<int> keys, expected;
  double now = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte >= 0x80) continue;
    if (byte == 127) expected.push_back(travi::KEY_BACKSPACE);
    else if (byte != 0) expected.push_back(byte);
    decoder.feed(byte, now);
    now += 2 * ESCAPE_TIMEOUT;
    decoder.expire(now);
    while (auto event = decoder.next()) {
      const int* key = std::get_if<int>(&*event);
      FUZZ_CHECK(key != nullptr, "a byte typed alone is no terminal reply");
      keys.push_back(*key);
    }
  }
  FUZZ_CHECK(keys == expected, "a byte typed alone is its own key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travi::KeyDecoder decoder(ESCAPE_TIMEOUT);
  travi::TerminalCapabilities caps;
  double now = 1000.0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] != 0xFF) {
      now += data[++i] / 1000.0;
      settle(decoder, caps, now);
      continue;
    }
    if (data[i] == 0xFF && i + 1 < size) ++i;
    decoder.feed(data[i], now);
    settle(decoder, caps, now);
  }
  settle(decoder, caps, HUGE_VAL);
  FUZZ_CHECK(!decoder.deadline(), "a closed input leaves nothing pending");
  type_slowly(data, size);
  return 0;
}
