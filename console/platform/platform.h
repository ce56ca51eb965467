// The one seam between the programs and the operating system. The real
// terminal backend, the batch backend and the headless test backend
// implement it; with its Files it is the only interface in the project
// with virtual functions.
#pragma once

#include <optional>
#include <string>

#include "console/platform/files.h"

namespace travi {

struct Screen;
struct Framebuffer;

class Platform {
 public:
  virtual ~Platform() = default;

  // Show the text screen model (display mode 0).
  virtual void show_text(const Screen& screen) = 0;
  // Show a graphics frame (display modes 2, 3, 8, 11, 12).
  virtual void show_graphics(const Framebuffer& frame) = 0;

  // Waits for the next key event and returns its key_code: an ordinary
  // character 1..255, or minus the scan code of an extended key (F1..F10
  // are -59..-68). A negative timeout waits without limit; on timeout the
  // result is empty. The caller has shown the screen before it waits.
  virtual std::optional<int> read_key(double timeout_seconds) = 0;

  // Seconds since midnight, 0 <= t < 86400.
  virtual double clock_seconds() = 0;
  // Sleeps (the headless backend advances its virtual clock instead).
  virtual void sleep(double seconds) = 0;
  // Sounds a tone (a terminal bell where there is no speaker) and returns
  // after its duration.
  virtual void tone(double hertz, double seconds) = 0;

  // Whether the display accepts this graphics mode (2, 3, 8, 11, 12).
  virtual bool accepts_display_mode(int mode) = 0;

  // The files and the printer the channels write and read.
  virtual Files& files() = 0;
  // Where "CON" goes when no screen shows it: the standard output of the
  // batch tools, an output of files(). Empty where "CON" is the text screen.
  virtual std::optional<OutputId> standard_output() = 0;

  // Leaves the terminal as it was found, the last screen still visible.
  virtual void restore() = 0;
};

}  // namespace travi
