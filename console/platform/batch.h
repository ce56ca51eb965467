// The backend of the batch tools: no terminal and nobody at the keyboard,
// the system's files and printer, and "CON" as the standard output.
#pragma once

#include <cstdio>
#include <optional>

#include "console/platform/platform.h"
#include "console/platform/settings.h"
#include "console/platform/system_files.h"

namespace travi {

class BatchPlatform : public Platform {
 public:
  // `code_page_text`: "CON" receives code-page text (a report), which a
  // standard output that is a terminal shows as the screens would, every
  // byte but CR and LF as its glyph.
  BatchPlatform(const Settings& settings, std::FILE* standard_output, bool code_page_text);

  // Nothing is shown; the drawing surface takes every mode, for the
  // diagram pictures the tools write.
  void show_text(const Screen&) override {}
  void show_graphics(const Framebuffer&) override {}
  bool accepts_display_mode(int) override { return true; }
  // No key ever comes: a wait for one is a fault of the tool.
  std::optional<int> read_key(double timeout_seconds) override;
  // Nobody waits for a pause: the clock stands at 10:00 and moves only by
  // the pauses and tones of the run, which take no time.
  double clock_seconds() override;
  void sleep(double seconds) override;
  void tone(double, double seconds) override { sleep(seconds); }
  Files& files() override { return files_; }
  std::optional<OutputId> standard_output() override { return standard_output_; }
  void restore() override {}

 private:
  SystemFiles files_;
  OutputId standard_output_;
  double elapsed_ = 0;
};

}  // namespace travi
