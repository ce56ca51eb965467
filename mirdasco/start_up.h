// The start of a run: the opening lines, the three settings questions and
// the output channels.
#pragma once

#include <string>

namespace travi {
struct Console;
}

namespace mirdasco {

inline constexpr int RESULTS_CHANNEL = 2;
inline constexpr int DIAGRAM_CHANNEL = 3;

// The answers of the start, kept for the whole run.
struct Settings {
  int unit_system = 2;              // 1 technical; any other answer is 2
  std::string results_destination;  // upper-cased: "CON", "PRN", "LPT1" or a file
  std::string diagram_destination;
  // The answers as typed: a disk file is opened under the name the user
  // gave, as the file systems here tell capitals from small letters.
  std::string results_name;
  std::string diagram_name;
  int diagram_channel = RESULTS_CHANNEL;  // 3 only for a destination of its own
  int graphics_mode = 0;                  // found again in every cycle
};

// Asks the settings and opens channel 2 (and channel 3 when the diagrams
// go to another printer or file).
Settings start_up(travi::Console& con);

}  // namespace mirdasco
