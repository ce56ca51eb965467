// The headless backend for tests: keys from a script, a virtual clock that
// moves only while the program waits, files in memory, and everything
// shown kept for inspection.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/model/frame.h"
#include "console/model/text_screen.h"
#include "console/platform/memory_files.h"
#include "console/platform/platform.h"

namespace travi {

class HeadlessPlatform : public Platform {
 public:
  struct Tone {
    double hertz;
    double seconds;
    double at;  // clock when it began
  };
  // A key of the script, available once `elapsed` reaches `at` (virtual
  // seconds since the start; 0 = at once). Script order is kept.
  struct ScriptedKey {
    int key_code;
    double at = 0;
  };

  explicit HeadlessPlatform(double clock_start = 36000.0);

  // Script.
  void push_key(int key_code, double at = 0);
  void push_keys(const std::vector<int>& key_codes);
  void type(const std::string& text);  // each byte as an ordinary key
  // Modes the display accepts; every mode by default.
  void accept_modes(std::set<int> modes) { accepted_ = std::move(modes); }

  // Platform.
  void show_text(const Screen& screen) override;
  void show_graphics(const Framebuffer& frame) override;
  std::optional<int> read_key(double timeout_seconds) override;
  double clock_seconds() override;
  void sleep(double seconds) override;
  void tone(double hertz, double seconds) override;
  bool accepts_display_mode(int mode) override;
  Files& files() override { return disk; }
  std::optional<OutputId> standard_output() override { return std::nullopt; }
  void restore() override { restored = true; }

  // The files the run reads and writes, and its printer.
  MemoryFiles disk;

  // Inspection.
  std::vector<Tone> tones;
  std::vector<int> mode_attempts;   // every accepts_display_mode asked
  std::vector<Framebuffer> graphics_frames;
  std::optional<Screen> last_text;
  double elapsed = 0;               // virtual seconds since start
  bool restored = false;
  std::size_t keys_left() const { return script_.size(); }

 private:
  std::deque<ScriptedKey> script_;
  std::set<int> accepted_{2, 3, 8, 11, 12};
  double clock_start_;
  long empty_polls_ = 0;  // unanswered read_key(0) in a row
};

// Thrown by read_key when the program would wait for ever for a key the
// script lacks, so that a test ends instead of hanging: a wait without a
// limit on an empty script, or a polling loop that no key answers (a
// million unanswered polls in a row while the clock stands still).
struct HeadlessScriptEnded {};

}  // namespace travi
