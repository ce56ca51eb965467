// Test support: a headless console that keeps what row 25 showed at every
// tone (the refusal messages live only for a pause), readers of cells and
// key scripts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/platform/headless.h"
#include "tests/test_support.h"

namespace mirdasco::testing {

inline constexpr int ENTER = travi::KEY_ENTER;
inline constexpr int PGDN = travi::KEY_PGDN;
inline constexpr int PGUP = travi::KEY_PGUP;
inline constexpr int UP = travi::KEY_UP;
inline constexpr int HOME = travi::KEY_HOME;
inline constexpr int INS = travi::KEY_INS;
inline constexpr int DEL = travi::KEY_DEL;
inline constexpr int LEFT = travi::KEY_LEFT;
inline constexpr int RIGHT = travi::KEY_RIGHT;
inline constexpr int DITTO = travi::KEY_DITTO;

using travi::test::cells_text;
using travi::test::read_file;

// A fixture of mirdasco/testdata/.
inline std::filesystem::path fixture_path(const std::string& name) {
  return travi::test::fixture_path("mirdasco", name);
}

class RecordingPlatform : public travi::HeadlessPlatform {
 public:
  struct Heard {
    double hertz;
    std::string bottom_row;  // row 25 as shown when the tone began
    travi::Cursor cursor;
  };
  void show_text(const travi::Screen& screen) override {
    travi::HeadlessPlatform::show_text(screen);
    shown_cursors.push_back(screen.cursor);
    shown_screens.push_back(screen);
  }
  void tone(double hertz, double seconds) override {
    heard.push_back({hertz, cells_text(*last_text, 25, 1, 80), last_text->cursor});
    travi::HeadlessPlatform::tone(hertz, seconds);
  }
  std::vector<Heard> heard;
  std::vector<travi::Cursor> shown_cursors;
  std::vector<travi::Screen> shown_screens;  // every text screen that reached the terminal
};

struct ConsoleFixture {
  RecordingPlatform platform;
  travi::Console con{platform};

  std::string text_at(int row, int column, int length) const { return cells_text(con.screen, row, column, length); }
  void keys(const std::vector<int>& codes) { platform.push_keys(codes); }
  void type(const std::string& text) { platform.type(text); }
  // Hertz of every tone, in order: 415 and 349 for a chime, 800 a beep.
  std::vector<double> hertz() const {
    std::vector<double> h;
    for (const auto& t : platform.heard) h.push_back(t.hertz);
    return h;
  }
};

inline std::vector<double> chimes(int count) {
  std::vector<double> h;
  for (int i = 0; i < count; ++i) h.insert(h.end(), {415, 349});
  return h;
}

}  // namespace mirdasco::testing
