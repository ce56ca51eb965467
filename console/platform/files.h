// Files and the printer behind the channels: the part of the platform that
// reaches the disk. The real backends use the system's files
// (system_files.h), the headless backend a file system in memory
// (memory_files.h). Every failure throws RunError with the system's reason,
// naming the file, or the channel for the printer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace travi {

// The largest data file: far more than any beam needs.
inline constexpr std::size_t max_data_file_bytes = std::size_t{1} << 20;
// The fault of a file over `most` bytes; it begins with TOO_LARGE_A_FILE.
inline constexpr const char* TOO_LARGE_A_FILE = "too large for a data file";
std::string too_large_a_file(std::size_t most);

// An output open on a Files: a file, the printer or a standard output.
using OutputId = int;

class Files {
 public:
  virtual ~Files() = default;

  // The whole content of an existing data file: a regular file of at most
  // max_data_file_bytes. Another kind of file (a FIFO, a device, a folder)
  // is refused without waiting for it, a larger file without reading it.
  virtual std::string read_whole(const std::string& path) = 0;

  // Created, or emptied if it exists.
  virtual OutputId create(const std::string& path) = 0;
  // Like create, but a file that exists is emptied only when the first
  // bytes are written: a destination named before a data file is read
  // does not destroy that file if it is the same.
  virtual OutputId open_report(const std::string& path) = 0;
  // A file that appears whole or not at all: the bytes go to a temporary
  // beside `path`, which replaces it only when the output is closed. A
  // `path` that exists but is no regular file (a device) is written in
  // place.
  virtual OutputId replace(const std::string& path) = 0;
  // The printer behind "PRN" and "LPT1", opened for the channel named
  // `channel_name`. Opened again while open, the outputs share one
  // stream, so that their bytes reach it in the order written.
  virtual OutputId open_printer(const std::string& channel_name) = 0;

  // A plain file's bytes reach the system at once, so that they outlive
  // an ending signal; a replacement's wait until the output is closed, the
  // printer's until it is flushed or closed.
  virtual void write(OutputId output, const std::string& bytes) = 0;
  // The printer's bytes that wait go out whole, the signals that end the
  // run held meanwhile: a signal leaves a report or a hard copy on the
  // paper whole or not at all, never half a bit-image line. Nothing to do
  // for other outputs.
  virtual void flush(OutputId output) = 0;
  // Flushes and closes (a replacement takes the place of its file, a
  // printer command is waited for); the output is released even when this
  // throws.
  virtual void close(OutputId output) = 0;
  // The error path: what was written to plain files and the printer stays
  // there, a replacement that was not finished leaves the old file alone.
  virtual void abandon(OutputId output) noexcept = 0;

  // Whether both paths name one existing file, however they are spelled:
  // on the system the same device and inode, so that another hard link
  // counts too.
  virtual bool same_file(const std::string& a, const std::string& b) = 0;

  // Creates the folder and the folders above it where missing; quietly
  // does nothing when that is not possible (the first file put in it then
  // says why).
  virtual void make_folder(const std::string& path) = 0;
  // Names of the entries of a folder; none when it cannot be read.
  virtual std::vector<std::string> names_in_folder(const std::string& path) = 0;
};

// The whole of `bytes` as the file `path`, created or emptied.
void write_whole(Files& files, const std::string& path, const std::string& bytes);

}  // namespace travi
