// Whole lines in and out of file descriptors, for the JSON Lines stream.
// Memory stays that of the longest line and one output block, however long
// the stream runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace travi {

// Reads lines from `fd`. Every line handed out is followed in memory by at
// least JSON_PADDING readable bytes, so the parser reads it in place.
class LineReader {
 public:
  // `before_blocking` runs before every read from `fd`: the writer empties
  // its block there, so that a model fed line by line through a pipe gets
  // its result at once.
  LineReader(int fd, std::string name, std::function<void()> before_blocking);
  // The next line without its line end (LF or CR LF); false at the end.
  // Throws std::runtime_error naming the file when reading fails.
  bool next(std::string_view& line);

 private:
  bool fill();
  int fd_;
  std::string name_;
  std::function<void()> before_blocking_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool at_end_ = false;
};

// Collects whole lines and writes them in blocks; a block holds whole lines
// only, so the output of streams run side by side (xargs -P into one file)
// never mixes within a line.
class LineWriter {
 public:
  LineWriter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // The lines so far are the first size() bytes of the block; the one being
  // built is closed by `end_line`. The rest of the block is room, kept from
  // line to line: a writer takes it as JsonOut(block(), end()).
  std::string& block() { return block_; }
  std::size_t& end() { return end_; }
  std::size_t size() const { return end_; }
  void truncate(std::size_t size) { end_ = size; }
  void end_line();
  // Throws RunError with the system's reason, naming the file, when
  // writing fails.
  void flush();

 private:
  int fd_;
  std::string name_;
  std::string block_;
  std::size_t end_ = 0;
};

}  // namespace travi
