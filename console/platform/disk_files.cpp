#include "console/platform/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/platform/signals.h"
#include "console/run_error.h"

namespace travi {
namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw RunError(std::strerror(error), path);
}

// mkstemp makes a private file; the replacement should look like the file
// it replaces, or like any new file of the user.
mode_t replacement_mode(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::FILE* create_file(const std::string& path) {
  // "e": no printer command started later inherits the descriptor.
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (file == nullptr) fail(path, errno);
  return file;
}

void write_file(std::FILE* file, const std::string& bytes, const std::string& path) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) fail(path, errno);
}

void flush_file(std::FILE* file, const std::string& path) {
  if (std::fflush(file) != 0) fail(path, errno);
}

void close_file(std::FILE* file, const std::string& path) {
  // A full disk often shows only here, when the last buffer goes out.
  int error = std::fflush(file) == 0 ? 0 : errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error != 0) fail(path, error);
}

Replacement begin_replacement(const std::string& path) {
  // A device or a pipe cannot be replaced by renaming a file over it
  // (that would put a plain file in place of /dev/full): it is written in
  // place, as a plain output.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return Replacement{create_file(path), ""};
  Replacement replacement{nullptr, path + ".XXXXXX"};
  int fd = ::mkostemp(replacement.temp_path.data(), O_CLOEXEC);
  if (fd < 0) fail(path, errno);
  hold_temporary_file(replacement.temp_path);
  ::fchmod(fd, replacement_mode(path));
  replacement.file = ::fdopen(fd, "wb");
  if (replacement.file == nullptr) {
    int error = errno;
    ::close(fd);
    ::unlink(replacement.temp_path.c_str());
    release_temporary_file(replacement.temp_path);
    fail(path, error);
  }
  return replacement;
}

void finish_replacement(std::FILE* file, const std::string& temp_path, const std::string& path) {
  int error = 0;
  if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp_path.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp_path.c_str());
  release_temporary_file(temp_path);
  if (error != 0) fail(path, error);
}

void abandon_replacement(std::FILE* file, const std::string& temp_path) noexcept {
  std::fclose(file);
  ::unlink(temp_path.c_str());
  release_temporary_file(temp_path);
}

std::string read_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) fail(path, errno);
  std::string content;
  char block[8192];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, got);
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) fail(path, error);
  return content;
}

}  // namespace travi
