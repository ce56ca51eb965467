// The files escp_render reads and writes, "-" being standard input or
// output. Every refusal throws Refused with the whole message, naming the
// file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace travi::escp {

// More than the longest run of the programs prints, and more than the
// pages the renderer keeps could hold.
inline constexpr std::size_t MAX_INPUT_BYTES = std::size_t{64} << 20;

class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file on disk: its device and inode.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
};

struct Input {
  std::string bytes;
  FileId id;  // when the input is a regular file
};

// The name of a file in messages.
std::string display_name(const std::string& path);

// A file named on the command line must be a regular file (a FIFO would
// block, a device could be endless); standard input may be a pipe. Either is
// refused beyond MAX_INPUT_BYTES without being read to its end.
Input read_input(const std::string& path);

// Refuses an output that is the input file itself.
void check_not_input(const std::string& output, const FileId& input);

// Writes `bytes` to the file, created or emptied, or to `out` for "-".
void write_output(const std::string& path, const std::string& bytes, std::ostream& out);

}  // namespace travi::escp
