// Test support for the field editor and the forms: a headless console that
// also keeps every cursor it was shown, and readers of screen cells.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/platform/headless.h"
#include "tests/test_support.h"

namespace lorvante::testing {

struct ShownCursor {
  double at;  // virtual clock when it was shown
  travi::Cursor cursor;
};

// Keeps the cursor of every screen shown, and ends a test that would blink
// for ever on a script that ran out of keys.
class CursorRecordingPlatform : public travi::HeadlessPlatform {
 public:
  static constexpr double GIVE_UP_SECONDS = 600;

  void show_text(const travi::Screen& screen) override {
    travi::HeadlessPlatform::show_text(screen);
    shown.push_back({elapsed, screen.cursor});
  }
  std::optional<int> read_key(double timeout_seconds) override {
    if (elapsed > GIVE_UP_SECONDS) throw travi::HeadlessScriptEnded{};
    return travi::HeadlessPlatform::read_key(timeout_seconds);
  }

  std::vector<ShownCursor> shown;
};

struct ConsoleFixture {
  CursorRecordingPlatform platform;
  travi::Console con{platform};

  std::string text_at(int row, int column, int length) const {
    return travi::test::cells_text(con.screen, row, column, length);
  }
  // True when every cell of the run has these colours.
  bool coloured(int row, int column, int length, int foreground, int background) const {
    return travi::test::coloured(con.screen, row, column, length, foreground, background);
  }
  std::vector<double> tone_hertz() const {
    std::vector<double> hertz;
    for (const auto& tone : platform.tones) hertz.push_back(tone.hertz);
    return hertz;
  }
  // The chime as often as a test expects refusals.
  static std::vector<double> chimes(int count) {
    std::vector<double> hertz;
    for (int i = 0; i < count; ++i) hertz.insert(hertz.end(), {415, 349});
    return hertz;
  }
};

}  // namespace lorvante::testing
