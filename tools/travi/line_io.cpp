/*
 * Cuts the bytes of one descriptor into lines and gathers finished lines for another. A line
 * handed out is a view into the read buffer, so it holds only until the next call of `next`, which
 * may move or overwrite those bytes. Reading and writing meet in `before_blocking_`, called ahead
 * of a read, where the caller can flush its writer.
 */
#include "tools/travi/line_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/run_error.h"
#include "tools/travi/model_reader.h"

namespace travi {
namespace {

constexpr std::size_t READ_BLOCK = 1 << 16;
constexpr std::size_t WRITE_BLOCK = 1 << 16;

// Worded as every fault of travi with a file: the system's reason, then the file.
[[noreturn]] void io_failure(const std::string& name) { throw RunError(std::strerror(errno), name, errno); }

}  // namespace

LineReader::LineReader(int fd, std::string name, std::function<void()> before_blocking)
    : fd_(fd), name_(std::move(name)), before_blocking_(std::move(before_blocking)),
      buffer_(READ_BLOCK + JSON_PADDING) {}

// Moves the unread rest to the front, makes room for a block and reads it.
bool LineReader::fill() {
  if (at_end_) return false;
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  // Room for a full block and the padding after it, even when the unread rest is long. Doubling
  // keeps the copying low while one line grows over many reads.
  if (buffer_.size() < end_ + READ_BLOCK + JSON_PADDING) buffer_.resize(2 * (end_ + READ_BLOCK) + JSON_PADDING);
  if (before_blocking_) before_blocking_();
  ssize_t got;
  do got = ::read(fd_, buffer_.data() + end_, READ_BLOCK);
  while (got < 0 && errno == EINTR);
  if (got < 0) io_failure(name_);
  if (got == 0) at_end_ = true;
  end_ += static_cast<std::size_t>(got);
  return got > 0;
}

bool LineReader::next(std::string_view& line) {
  std::size_t scanned = begin_;
  for (;;) {
    const char* start = buffer_.data() + scanned;
    if (const void* lf = std::memchr(start, '\n', end_ - scanned)) {
      const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data());
      std::size_t length = stop - begin_;
      if (length > 0 && buffer_[stop - 1] == '\r') --length;
      line = std::string_view(buffer_.data() + begin_, length);
      begin_ = stop + 1;
      return true;
    }
    // With begin_ 10 and end_ 50, the 40 bytes already searched land at 0 to 39, and the search
    // resumes at 40.
    scanned = end_ - begin_;  // offsets move to the front in fill()
    if (!fill()) break;
  }
  if (begin_ == end_) return false;
  // The last line, without a line end.
  std::size_t length = end_ - begin_;
  if (buffer_[end_ - 1] == '\r') --length;
  line = std::string_view(buffer_.data() + begin_, length);
  begin_ = end_;
  return true;
}

void LineWriter::end_line() {
  if (end_ == block_.size()) block_.resize(std::max(2 * block_.size(), WRITE_BLOCK));
  block_[end_++] = '\n';
  // Checked only after a line end, so a line longer than the block grows it and still leaves
  // whole.
  if (end_ >= WRITE_BLOCK) flush();
}

void LineWriter::flush() {
  std::size_t done = 0;
  // A write may take only part of the block: of 100 bytes, 60 now and 40 on the next turn.
  while (done < end_) {
    const ssize_t put = ::write(fd_, block_.data() + done, end_ - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) io_failure(name_);
    done += static_cast<std::size_t>(put);
  }
  end_ = 0;
}

}  // namespace travi
