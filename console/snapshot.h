// Graphics frames kept as PNG pictures: with a snapshot folder set, every
// frame shown is also saved there, numbered in the order shown, so that
// diagrams can be looked at after the run.
#pragma once

#include <string>

#include "console/model/frame.h"
#include "console/platform/files.h"

namespace travi {

struct Snapshots {
  std::string folder;    // empty: no snapshots
  int saved = 0;         // frames saved so far in this run
  int next_number = 0;   // of the next file; 0 until the folder is looked at
};

// Saves `frame` as <folder>/frame-0001.png, frame-0002.png, ... on `files`
// when a folder is set (creating it when needed). A run numbers on from
// the pictures already there, so that a second run overwrites none of the
// first. A picture that cannot be written ends the run with a RunError
// naming it.
void save_snapshot(Files& files, Snapshots& snapshots, const Framebuffer& frame);

}  // namespace travi
