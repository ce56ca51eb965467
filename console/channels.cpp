/*
 * Keeps a table of numbered channels and routes formatted output and data input through it.
 * Opening a channel binds its number to the screen, the printer or a disk file, and the other
 * calls look the number up there. Output is first composed as one string, then handed to the
 * screen or the platform's files while the channel tracks its column. Input files are read whole
 * at opening, and items are then taken from memory with their line and position kept for error
 * messages. Misused numbers raise logic_error, while faults in files and data raise RunError or
 * OpenError.
 */
#include "console/channels.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/console.h"
#include "console/model/cp437.h"
#include "console/data_items.h"
#include "console/number_text.h"
#include "console/plain_text.h"
#include "console/run_error.h"
#include "console/screen.h"

namespace travi {
namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The form in which device names are compared: "con  " and "CON" both give "CON".
std::string device_name(const std::string& name) { return upper_case(without_trailing_blanks(name)); }

// The reference points into the map, so it holds until this channel is erased; opening or closing
// other numbers does not disturb it.
Channel& channel_numbered(Console& con, int number) {
  auto found = con.channels.open.find(number);
  if (found == con.channels.open.end())
    throw std::logic_error("channel " + std::to_string(number) + " is not open");
  return found->second;
}

// Accepts the screen as well as files and the printer; only an input channel is refused.
Channel& output_channel(Console& con, int number) {
  Channel& channel = channel_numbered(con, number);
  if (channel.kind == Channel::Kind::file_in)
    throw std::logic_error("channel " + std::to_string(number) + " is open for input");
  return channel;
}

// The name of a file as the system knows it.
std::string system_path(const Channels& channels, const std::string& name) {
  if (!channels.typed_names) return name;
  std::string path;
  for (unsigned char c : name) {
    // The loop variable is unsigned so that bytes from 0x80 up fail this test even where plain
    // char is signed. ASCII passes as it is; byte 0x82, an accented e in code page 437, becomes
    // the two bytes C3 A9.
    if (c < 0x80) {
      path += static_cast<char>(c);
    } else {
      append_utf8(path, cp437_glyph(c));
    }
  }
  return path;
}

// Expects channel.path to be set already. Each direction maps to one call on the platform's files,
// and input leaves no handle to close because the content is held in the channel.
void open_file_channel(Files& files, Channel& channel, Direction direction) {
  channel.on_disk = true;
  switch (direction) {
    case Direction::input:
      channel.kind = Channel::Kind::file_in;
      channel.input = files.read_whole(channel.path);
      // An editor that saved the file as UTF-8 may have put a byte-order
      // mark before the first item; it is no part of it.
      if (channel.input.starts_with(UTF8_BYTE_ORDER_MARK)) channel.read_pos = UTF8_BYTE_ORDER_MARK.size();
      break;
    case Direction::output:
      channel.kind = Channel::Kind::output;
      channel.output = files.create(channel.path);
      break;
    case Direction::report:
      channel.kind = Channel::Kind::output;
      channel.output = files.open_report(channel.path);
      break;
    case Direction::replace:
      channel.kind = Channel::Kind::output;
      channel.output = files.replace(channel.path);
      break;
  }
}

// "CON" is the text screen, unless the platform has no screen and sends
// it to its standard output.
void open_screen_channel(Console& con, Channel& channel) {
  // With a standard output the kind is output, not screen, so is_screen_channel answers false for
  // this "CON" channel.
  if (std::optional<OutputId> standard_output = con.platform.standard_output()) {
    channel.kind = Channel::Kind::output;
    channel.output = *standard_output;
  } else {
    channel.kind = Channel::Kind::screen;
  }
}

// The column after `bytes` written from `column`; a CR or an LF starts a
// new line.
int column_after(int column, const std::string& bytes) {
  // From column 5, "AB" followed by CR, LF and "C" goes 6, 7, 1, 1, 2.
  for (char c : bytes) column = (c == '\r' || c == '\n') ? 1 : column + 1;
  return column;
}

// The column moves only after the write has returned, so a write that throws leaves it as it was.
void emit(Console& con, Channel& channel, const std::string& bytes) {
  switch (channel.kind) {
    case Channel::Kind::screen:
      write_stream(con, bytes);
      break;
    case Channel::Kind::output:
      con.platform.files().write(channel.output, bytes);
      break;
    case Channel::Kind::file_in:
      throw std::logic_error("output to an input channel");
  }
  channel.column = column_after(channel.column, bytes);
}

// Takes the next item and updates the position that number_fault reports. Running out of items is
// a RunError naming the file.
std::string next_item(Channel& channel) {
  std::size_t start = 0;
  std::optional<std::string> item = next_data_item(channel.input, channel.read_pos, &start);
  if (!item) throw RunError("input past end of file", channel.name);
  const auto from = channel.input.begin() + static_cast<std::ptrdiff_t>(channel.lines_counted_to);
  const int line_ends = static_cast<int>(std::count(from, channel.input.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  channel.lines_counted_to = start;
  channel.item_on_line = line_ends == 0 ? channel.item_on_line + 1 : 1;
  channel.line += line_ends;
  return *item;
}

// Which item of the file could not be read, and why: `line 4, item 1:
// "1E39" is too large`. A long item is shown by its start.
std::string number_fault(const Channel& channel, const std::string& item) {
  // An item of 25 characters or more is cut to 21 plus three dots, which makes 24 again.
  constexpr std::size_t shown = 24;
  const std::string text = item.size() <= shown ? item : item.substr(0, shown - 3) + "...";
  // Text that has the form of a number but gave no value is reported as too large; other text is
  // not a number.
  return "line " + std::to_string(channel.line) + ", item " + std::to_string(channel.item_on_line) + ": \"" + text +
         "\" " + (is_number_text(item) ? "is too large" : "is not a number");
}

}  // namespace

// False for a number that is not open, and for the screen and the printer, which have no path. The
// name goes through the same conversion as at opening, so that like is compared with like.
bool is_channel_file(Console& con, int number, const std::string& name) {
  const auto found = con.channels.open.find(number);
  if (found == con.channels.open.end() || !found->second.on_disk) return false;
  return con.platform.files().same_file(found->second.path,
                                        system_path(con.channels, without_trailing_blanks(name)));
}

bool is_screen_channel(const Console& con, int number) {
  const auto found = con.channels.open.find(number);
  return found != con.channels.open.end() && found->second.kind == Channel::Kind::screen;
}

bool names_screen(const std::string& name) { return device_name(name) == "CON"; }

bool names_printer(const std::string& name) {
  std::string device = device_name(name);
  return device == "PRN" || device == "LPT1";
}

void open_channel(Console& con, int number, const std::string& name, Direction direction) {
  // A number must be closed before it is used again.
  if (con.channels.open.count(number) != 0)
    throw std::logic_error("channel " + std::to_string(number) + " is already open");
  Channel channel;
  channel.name = without_trailing_blanks(name);
  if (channel.name.empty()) throw OpenError(MISSING_FILE_NAME, "");
  try {
    // Device names count only for output: opening "CON" or "PRN" for input looks for a disk file
    // of that name.
    if (direction != Direction::input && names_screen(channel.name)) {
      open_screen_channel(con, channel);
    } else if (direction != Direction::input && names_printer(channel.name)) {
      channel.kind = Channel::Kind::output;
      channel.output = con.platform.files().open_printer(channel.name);
    } else {
      channel.path = system_path(con.channels, channel.name);
      open_file_channel(con.platform.files(), channel, direction);
    }
  } catch (const RunError& e) {
    // The fault names the file as it was typed.
    const std::string file = !channel.path.empty() && e.file() == channel.path ? channel.name : e.file();
    // A file too large to be a data file opened well: it is a bad file, as
    // one that ends early is, not a wrong name.
    if (e.fault().starts_with(TOO_LARGE_A_FILE)) throw RunError(e.fault(), file, e.error_number());
    throw OpenError(e.fault(), file, e.error_number());
  }
  // The channel enters the table only once it has opened, so a failed opening leaves the number
  // free.
  con.channels.open.emplace(number, std::move(channel));
}

// The entry leaves the table before the file is closed. If closing throws, the number is already
// free and close_all_channels will not meet the same output again.
void close_channel(Console& con, int number) {
  Channel channel = std::move(channel_numbered(con, number));
  con.channels.open.erase(number);
  if (channel.kind == Channel::Kind::output) con.platform.files().close(channel.output);
}

// Does nothing for a screen or input channel, but the number must be open.
void flush_channel(Console& con, int number) {
  const Channel& channel = channel_numbered(con, number);
  if (channel.kind == Channel::Kind::output) con.platform.files().flush(channel.output);
}

// Outputs are abandoned rather than closed, which is what leaves the old file in place of an
// unfinished replacement. Each entry is erased before its output is dropped, so the loop always
// advances.
void close_all_channels(Console& con) noexcept {
  while (!con.channels.open.empty()) {
    auto first = con.channels.open.begin();
    const Channel channel = std::move(first->second);
    con.channels.open.erase(first);
    if (channel.kind == Channel::Kind::output) con.platform.files().abandon(channel.output);
  }
}

// Composes all items before writing anything, following the column in a local copy so that a TabTo
// sees the text placed before it in the same call.
void print_to(Console& con, int number, const std::vector<PrintItem>& items, bool line_end) {
  Channel& channel = output_channel(con, number);
  std::string bytes;
  int column = channel.column;
  auto append = [&](const std::string& text) {
    bytes += text;
    column = column_after(column, text);
  };
  for (const PrintItem& item : items) {
    if (const auto* text = std::get_if<std::string>(&item)) {
      append(*text);
    } else if (const auto* chars = std::get_if<const char*>(&item)) {
      append(*chars);
    } else if (const auto* value = std::get_if<float>(&item)) {
      // A number is followed by one blank, which counts towards the column.
      append(free_number_text(*value, true) + " ");
    } else {
      int target = std::get<TabTo>(item).column;
      // At column 11 a TabTo of 5 ends the line and then adds four blanks; at column 5 it adds
      // nothing.
      if (column > target) append("\r\n");
      if (target > column) append(std::string(target - column, ' '));
    }
  }
  if (line_end) append("\r\n");
  emit(con, channel, bytes);
}

// Writes one line of comma-separated items, with text in double quotes and numbers bare, ended by
// CR and LF.
void write_record(Console& con, int number, const std::vector<RecordItem>& items) {
  Channel& channel = output_channel(con, number);
  std::string line;
  for (const RecordItem& item : items) {
    // Comparing addresses, not values, finds the first item even when a later one is equal to it.
    if (&item != &items.front()) line += ',';
    if (const auto* text = std::get_if<std::string>(&item)) {
      line += '"' + *text + '"';
    } else if (const auto* chars = std::get_if<const char*>(&item)) {
      line += '"' + std::string(*chars) + '"';
    } else {
      line += free_number_text(std::get<float>(item), false);
    }
  }
  emit(con, channel, line + "\r\n");
}

// Fills the targets in order, each from the next item of the file, across line ends if need be.
// When one fails, the targets before it keep their new values and the items read stay consumed.
void read_items(Console& con, int number, const std::vector<ReadTarget>& targets) {
  Channel& channel = channel_numbered(con, number);
  if (channel.kind != Channel::Kind::file_in)
    throw std::logic_error("channel " + std::to_string(number) + " is not open for input");
  for (const ReadTarget& target : targets) {
    std::string item = next_item(channel);
    if (std::string* const* text = std::get_if<std::string*>(&target)) {
      **text = item;
    } else {
      std::optional<float> value = data_number(item);
      if (!value) throw RunError(number_fault(channel, item), channel.name);
      *std::get<float*>(target) = *value;
    }
  }
}

void set_printer_width(Console& con, int columns) { con.channels.printer_width = columns; }

}  // namespace travi
