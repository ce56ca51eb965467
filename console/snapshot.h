// Graphics frames kept as PNG pictures: with TRAVI_SNAPSHOTS naming a
// folder, every frame shown is also saved there, numbered in the order
// shown, so that diagrams can be looked at after the run.
#pragma once

#include <string>

#include "console/graphics.h"

namespace travi {

struct Snapshots {
  std::string folder;    // empty: no snapshots
  int saved = 0;         // frames saved so far in this run
  int next_number = 0;   // of the next file; 0 until the folder is looked at
};

// The folder named by TRAVI_SNAPSHOTS, or none.
Snapshots snapshots_from_environment();

// Saves `frame` as <folder>/frame-0001.png, frame-0002.png, ... when a
// folder is set (creating it when needed). A run numbers on from the
// pictures already there, so that a second run overwrites none of the
// first. A picture that cannot be written ends the run with a RunError
// naming it.
void save_snapshot(Snapshots& snapshots, const Framebuffer& frame);

// The frame at its own pixel size in the PC palette (black and white in
// the 2-colour modes).
void write_png(const std::string& path, const Framebuffer& frame);

}  // namespace travi
