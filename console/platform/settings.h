// What the machine decides for a run: read from the environment once, at
// the start of a program, and handed to its platform and console. Tests
// build the settings they want.
#pragma once

#include <string>

namespace travi {

struct Settings {
  // TRAVI_GRAPHICS: the display modes the graphics adapter accepts
  // ("auto", "none" or a comma list); empty is "auto".
  std::string graphics;
  // TRAVI_PRINTER: where "PRN" and "LPT1" go, a path or "|command args";
  // empty is the first parallel-port device.
  std::string printer;
  // TRAVI_SNAPSHOTS: the folder every graphics frame shown is saved in as
  // a PNG; empty is none.
  std::string snapshots;
  // TERM: the terminal's type, as the terminal backend needs it.
  std::string term;
  // TMUX and STY: set inside tmux and screen, which do not pass every
  // query on to the terminal.
  std::string tmux;
  std::string sty;
};

// The one reader of the environment.
Settings settings_from_environment();

}  // namespace travi
