// Numbered output and input channels bound to the screen ("CON"), the
// printer ("PRN", "LPT1") or a disk file. Bytes pass unchanged.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "console/platform/files.h"

namespace travi {

struct Console;

enum class Direction {
  output,   // created, or emptied if it exists
  report,   // created if missing, emptied only when its first bytes are
            // written (a destination asked for before the data file is read)
  input,    // an existing disk file
  replace,  // output to a disk file that appears whole on close: written
            // beside the target and renamed over it (beam data files)
};

// print_to item: blanks up to `column` (1-based), after a line end when the
// line is already past it.
struct TabTo {
  int column;
};
using PrintItem = std::variant<std::string, const char*, float, TabTo>;
using RecordItem = std::variant<std::string, const char*, float>;
using ReadTarget = std::variant<float*, std::string*>;

// One open channel. Only channels.cpp looks inside.
struct Channel {
  enum class Kind { screen, output, file_in } kind = Kind::screen;
  std::string name;         // as given, trailing blanks removed
  OutputId output = 0;      // Kind::output: a file, the printer or a standard output
  bool on_disk = false;     // a file, read or written
  std::string path;         // on_disk: `name` as the system knows it
  int column = 1;           // column of the next byte on the current line
  std::string input;        // file_in: whole content
  std::size_t read_pos = 0;
  // file_in: where the last item read stands, for the fault of a bad one.
  int line = 1;                    // from 1
  int item_on_line = 0;            // from 1
  std::size_t lines_counted_to = 0;  // input before it holds line - 1 line ends
};

struct Channels {
  std::map<int, Channel> open;
  int printer_width = 80;
  // Names typed at the programs' prompts are code page text: a name with
  // an accented letter reaches the system as UTF-8, so that `ls` shows it.
  // The batch tools' names come from the command line, in UTF-8 already.
  bool typed_names = false;
};

inline constexpr const char* MISSING_FILE_NAME = "missing file name";

// Throws OpenError when the channel cannot be opened.
void open_channel(Console& con, int number, const std::string& name, Direction direction);
void close_channel(Console& con, int number);
// What channel `number` has for the printer goes out now, whole (see
// Files::flush); the programs call it when a report or a hard copy ends.
void flush_channel(Console& con, int number);
// Closes every channel still open (end of a run, also after an error):
// what was written to plain files and the printer stays there, a
// replacement that was not finished leaves the old file alone.
void close_all_channels(Console& con) noexcept;

void print_to(Console& con, int number, const std::vector<PrintItem>& items, bool line_end);
void write_record(Console& con, int number, const std::vector<RecordItem>& items);
void read_items(Console& con, int number, const std::vector<ReadTarget>& targets);
void set_printer_width(Console& con, int columns);

// Whether `name` (trailing blanks removed) is the disk file channel `number`
// reads or writes. Files are told apart as the system knows them, by device
// and inode: another spelling of the name or another hard link is the same
// file.
bool is_channel_file(Console& con, int number, const std::string& name);
// Whether channel `number` is open on the text screen ("CON").
bool is_screen_channel(const Console& con, int number);

// Whether `name` (trailing blanks removed, any case) names the screen or
// the printer.
bool names_screen(const std::string& name);
bool names_printer(const std::string& name);

}  // namespace travi
