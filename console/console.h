// One Console per run: the text screen, keyboard, channels and drawing
// surface, and the platform that shows them. Every operation takes it.
#pragma once

#include "console/channels.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/platform/platform.h"
#include "console/screen.h"
#include "console/snapshot.h"

namespace travi {

struct Console {
  explicit Console(Platform& p) : platform(p) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  Screen screen;
  Keyboard keyboard;
  Channels channels;
  Surface surface;
  int display_mode = 0;  // 0 = text
  bool changed = true;   // something not yet shown
  Snapshots snapshots = snapshots_from_environment();
};

// Shows what changed (text screen or graphics frame) on the platform, and
// saves a snapshot of a new graphics frame when TRAVI_SNAPSHOTS is set.
// Every wait calls it first.
void present(Console& con);

}  // namespace travi
