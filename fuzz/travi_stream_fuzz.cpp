// `travi solve --jsonl` over any bytes: the stream is read from a file in
// memory by the line reader, which hands the parser each line in place,
// and the results go to another. Only std::runtime_error may escape (a
// failed read or write); every line of the input gets exactly one line of
// output, an error line naming its own line number.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_check.h"
#include "tools/travi/line_io.h"
#include "tools/travi/stream.h"

namespace {

int memory_file(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("travi_stream_fuzz", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0, "a file in memory can be made");
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    FUZZ_CHECK(n > 0, "the file in memory takes the input");
    done += static_cast<std::size_t>(n);
  }
  FUZZ_CHECK(lseek(fd, 0, SEEK_SET) == 0, "the file in memory is read from its start");
  return fd;
}

std::string content_of(int fd) {
  std::string bytes;
  FUZZ_CHECK(lseek(fd, 0, SEEK_SET) == 0, "the output is read back");
  char block[65536];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
  return bytes;
}

// The input's lines as the reader counts them: LF ends a line, and a last
// line without one still counts.
long lines_of(const std::uint8_t* data, std::size_t size) {
  long lines = 0;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  return lines + (size > 0 && data[size - 1] != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int in_fd = memory_file(data, size);
  const int out_fd = memory_file(nullptr, 0);
  travi::LineWriter out(out_fd, "out.jsonl");
  travi::LineReader in(in_fd, "in.jsonl", [&] { out.flush(); });
  const travi::StreamCounts counts = travi::solve_stream(in, out);
  const std::string written = content_of(out_fd);
  close(in_fd);
  close(out_fd);

  FUZZ_CHECK(counts.lines == lines_of(data, size), "every line of the input is read");
  FUZZ_CHECK(counts.failed >= 0 && counts.failed <= counts.lines, "no more failures than lines");
  long line = 0, errors = 0;
  for (std::size_t begin = 0; begin < written.size();) {
    const std::size_t end = written.find('\n', begin);
    FUZZ_CHECK(end != std::string::npos, "every output line is ended");
    ++line;
    const std::string error_start = "{\"line\":" + std::to_string(line) + ",\"error\":";
    if (written.compare(begin, 8, "{\"line\":") == 0) {
      FUZZ_CHECK(written.compare(begin, error_start.size(), error_start) == 0, "an error names its own line");
      ++errors;
    }
    begin = end + 1;
  }
  FUZZ_CHECK(line == counts.lines, "one output line for every input line");
  FUZZ_CHECK(errors == counts.failed, "one error line for every failure");
  return 0;
}
