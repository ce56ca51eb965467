/*
 * Reads the input within a size limit, remembers which file it was and writes the output.
 * read_input opens a named file through open_named, or takes standard input as it is, and fills
 * the bytes by read_bounded. The FileId it returns goes to check_not_input, which must be called
 * before write_output, because that empties an existing file. Failures leave as Refused with a
 * finished message.
 */
#include "tools/escp_render_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace travi::escp {
namespace {

std::string what_it_is(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string not_a_stream(const std::string& path, const struct stat& status) {
  return display_name(path) + " is " + what_it_is(status.st_mode) + ", not a printer stream";
}

// Shifting by 20 turns bytes into MB: 67108864 >> 20 is 64.
std::string too_large(const std::string& path) {
  return display_name(path) + " is larger than " + std::to_string(MAX_INPUT_BYTES >> 20) +
         " MB, more than any printer stream";
}

std::string cannot_read(const std::string& path, int error) {
  return "cannot read " + display_name(path) + " (" + std::strerror(error) + ")";
}

// Opening a FIFO for reading waits for a writer unless it is opened without
// blocking, and a socket does not open at all: what is no regular file is
// refused by its name, and, should it change in between, by what opened.
// The mode is dropped again once the file is known to be regular.
int open_named(const std::string& path, struct stat& status) {
  // A failing stat is passed over here: the open below then reports the reason.
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) throw Refused(not_a_stream(path, status));
  // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw Refused(cannot_read(path, errno));
  if (::fstat(fd, &status) != 0) {
    // Saved because close may change errno.
    const int error = errno;
    ::close(fd);
    throw Refused(cannot_read(path, error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Refused(not_a_stream(path, status));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Refuses by size before reading; read_bounded counts again, since the file may still grow.
  if (static_cast<std::size_t>(status.st_size) > MAX_INPUT_BYTES) {
    ::close(fd);
    throw Refused(too_large(path));
  }
  return fd;
}

// Reads to the end, but never more than one byte past the bound.
std::string read_bounded(int fd, const std::string& path) {
  std::string bytes;
  char buffer[65536];
  // At exactly the limit one more read is made, to tell the end of the data from too much of it.
  while (bytes.size() <= MAX_INPUT_BYTES) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      // A signal interrupted the read before it got a byte; it is simply repeated.
      if (errno == EINTR) continue;
      throw Refused(cannot_read(path, errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  throw Refused(too_large(path));
}

// A pipe or device gets an id that is not known, and check_not_input then lets any output pass.
FileId id_of(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return {};
  return {status.st_dev, status.st_ino, true};
}

}  // namespace

std::string display_name(const std::string& path) { return path == "-" ? "standard input" : path; }

Input read_input(const std::string& path) {
  struct stat status {};
  if (path == "-") {
    if (::fstat(STDIN_FILENO, &status) != 0) throw Refused(cannot_read(path, errno));
    return {read_bounded(STDIN_FILENO, path), id_of(status)};
  }
  const int fd = open_named(path, status);
  try {
    Input input{read_bounded(fd, path), id_of(status)};
    ::close(fd);
    return input;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

void check_not_input(const std::string& output, const FileId& input) {
  if (!input.known) return;
  struct stat status {};
  // stat follows symbolic links, so a link to the input is caught as well. An output that does not
  // exist yet fails here and passes, as there is nothing to overwrite.
  const int found = output == "-" ? ::fstat(STDOUT_FILENO, &status) : ::stat(output.c_str(), &status);
  if (found == 0 && status.st_dev == input.device && status.st_ino == input.inode)
    throw Refused((output == "-" ? std::string("standard output") : output) + " is the input file; it is left as it is");
}

void write_output(const std::string& path, const std::string& bytes, std::ostream& out) {
  if (path == "-") {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Brings a failed write to light before the stream is tested.
    out.flush();
    if (!out) throw Refused("cannot write standard output");
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw Refused("cannot write " + path + " (" + std::strerror(errno) + ")");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Kept before fclose, which may set errno itself.
  const int error = errno;
  // fclose stands first so that it runs even after a short write. Buffered bytes may fail only
  // here, and then the reason is its own errno; after a short write it is the saved one.
  if (std::fclose(file) != 0 || !written)
    throw Refused("cannot write " + path + " (" + std::strerror(written ? errno : error) + ")");
}

}  // namespace travi::escp
