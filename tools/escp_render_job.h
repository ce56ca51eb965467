// What a 9-pin printer puts on paper for the ESC/P bytes the programs
// send it, before it is drawn at any resolution: runs of text and bit
// images at the printer's own positions. Bit images are 8 pins 1/72 inch
// apart at 60 (ESC K) or 120 (ESC L) dots an inch along the line, lines are
// n/216 inch apart after ESC 3 n, text is CP437 at 10 characters an inch,
// or 12 after ESC M.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace travi::escp {

// The page is the printable area of continuous form paper: 80 columns at
// 10 characters an inch, 66 lines at 6 lines an inch.
inline constexpr int PAGE_WIDTH_INCHES = 8;
inline constexpr int PAGE_LENGTH_INCHES = 11;

// Positions are kept in printer units, so that nothing is rounded until a
// dot is placed: 1/120 inch along the line (one ESC L dot, half an ESC K
// dot), 1/216 inch down the paper (the step of ESC 3 n).
inline constexpr long long UNITS_ACROSS = 120;
inline constexpr long long UNITS_DOWN = 216;
inline constexpr long long PAGE_WIDTH = PAGE_WIDTH_INCHES * UNITS_ACROSS;
inline constexpr long long PAGE_LENGTH = PAGE_LENGTH_INCHES * UNITS_DOWN;
inline constexpr int PIN_STEP = 3;  // 1/72 inch
inline constexpr int PINS = 8;      // of the 9, the ones bit images and glyphs use
inline constexpr long long BAND = PINS * PIN_STEP;  // what one pass of the head covers

// A runaway stream (form feeds or line feeds without end) stops here.
inline constexpr int DEFAULT_MAX_PAGES = 500;

// Characters printed side by side in one pass: the first one's left edge
// and top pin at (x, y), `pitch` units apart, in CP437.
struct TextRun {
  long long x, y;
  int pitch;
  std::string codes;
};

// One ESC K or ESC L command: a column byte a dot of `dot_width` units, its
// most significant bit the top pin at y.
struct BitImage {
  long long x, y;
  int dot_width;
  std::string columns;
};

// Both lists run down the paper in the order the head printed them; only
// what falls on the pages kept is there, and nothing past the right edge.
struct PrintJob {
  std::vector<TextRun> text;
  std::vector<BitImage> images;
  int pages = 1;       // up to the last that holds a dot, at least one
  bool blank = true;   // not a single dot
  bool cut = false;    // dots fell past the last page allowed
};

// Bytes the printer cannot take: an unknown command or control byte, or a
// command or bit image cut short by the end of the data.
class BadInput : public std::runtime_error {
 public:
  BadInput(std::size_t offset, const std::string& what)
      : std::runtime_error("offset " + std::to_string(offset) + ": " + what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Throws BadInput. Keeps at most `max_pages` pages (at least 1).
PrintJob read_job(const std::string& bytes, int max_pages = DEFAULT_MAX_PAGES);

// The first and last page a pass of the head at `y` touches.
inline long long first_page_of(long long y) { return y / PAGE_LENGTH; }
inline long long last_page_of(long long y) { return (y + BAND - 1) / PAGE_LENGTH; }

}  // namespace travi::escp
