// One Console per run: the text screen, keyboard, channels and drawing
// surface, and the platform that shows them. Every operation takes it.
#pragma once

#include "console/channels.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/platform/platform.h"
#include "console/platform/settings.h"
#include "console/screen.h"
#include "console/snapshot.h"

namespace travi {

struct Console {
  // `settings`: the run's settings; the console keeps the snapshot folder,
  // the platform was built with the rest.
  explicit Console(Platform& p, const Settings& settings = {})
      : platform(p), snapshots{settings.snapshots, 0, 0} {}
  // The channels still open are abandoned on the platform, which outlives
  // the console.
  ~Console() { close_all_channels(*this); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  Screen screen;
  Keyboard keyboard;
  Channels channels;
  Surface surface;
  int display_mode = 0;  // 0 = text
  bool changed = true;   // something not yet shown
  Snapshots snapshots;
};

// Shows what changed (text screen or graphics frame) on the platform, and
// saves a snapshot of a new graphics frame when a snapshot folder is set.
// Every wait calls it first.
void present(Console& con);

}  // namespace travi
