#include "console/platform/disk_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/platform/signals.h"
#include "console/run_error.h"

namespace travi {
namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw RunError(std::strerror(error), path, error);
}

// What a file that is no regular file is, in the words of its fault.
std::string not_regular(mode_t mode) {
  const char* kind = S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a FIFO" : S_ISSOCK(mode) ? "a socket"
                   : S_ISCHR(mode) ? "a character device" : S_ISBLK(mode) ? "a block device" : "no file";
  return std::string("not a regular file (") + kind + ")";
}

// Files a program writes its bytes into: regular files and devices. A
// FIFO or a socket could hold the program for ever while nobody reads.
bool takes_bytes(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name stands for: a symbolic link is followed to its target
// (which may not exist yet), so that replacing the file keeps the link.
std::string link_target(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n <= 0) return current;
    std::string next(target, static_cast<std::size_t>(n));
    if (next[0] != '/' && current.find('/') != std::string::npos) next = folder_of(current) + "/" + next;
    current = next;
  }
  return current;
}

// A temporary that cannot be made beside a file is the folder's fault:
// the folder is named, not the file.
[[noreturn]] void fail_in_folder(const std::string& target, int error) {
  if (error != EACCES && error != EPERM && error != EROFS) fail(target, error);
  std::error_code ignored;
  std::string folder = std::filesystem::absolute(folder_of(target), ignored).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  throw RunError(std::string("folder not writable (") + std::strerror(error) + ")", folder);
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

std::FILE* create_file(const std::string& path, bool emptied) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && !takes_bytes(existing.st_mode) && !S_ISDIR(existing.st_mode))
    throw RunError(not_regular(existing.st_mode), path);
  // Without blocking: a FIFO put there meanwhile fails at once instead of
  // holding the program in open() with the keyboard unread. CLOEXEC: no
  // printer command started later inherits the descriptor.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (emptied ? O_TRUNC : 0) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) fail(path, errno);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !takes_bytes(opened.st_mode)) {
    ::close(fd);
    throw RunError(not_regular(opened.st_mode), path);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    fail(path, error);
  }
  return file;
}

void empty_file(std::FILE* file, const std::string& path) {
  struct stat st {};
  // A device has nothing to empty.
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(::fileno(file), 0) != 0) fail(path, errno);
}

void write_file(std::FILE* file, std::string_view bytes, const std::string& path) {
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
  const std::string target_path = link_target(path);
  struct stat target {};
  if (::stat(target_path.c_str(), &target) == 0) {
    // A device cannot be replaced by renaming a file over it (that would
    // put a plain file in place of /dev/full): it is written in place, as
    // a plain output.
    if (!S_ISREG(target.st_mode)) return Replacement{create_file(path), "", ""};
    // As an editor would: a file made read-only is not written over.
    if ((target.st_mode & 0222) == 0 || ::access(target_path.c_str(), W_OK) != 0)
      throw RunError("read-only file", path);
  }
  Replacement replacement{nullptr, target_path + ".XXXXXX", target_path};
  int fd = ::mkostemp(replacement.temp_path.data(), O_CLOEXEC);
  if (fd < 0) fail_in_folder(target_path, errno);
  hold_temporary_file(replacement.temp_path);
  ::fchmod(fd, replacement_mode(target_path));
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

void finish_replacement(std::FILE* file, const std::string& temp_path, const std::string& target_path,
                        const std::string& path) {
  int error = 0;
  if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp_path.c_str(), target_path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp_path.c_str());
  release_temporary_file(temp_path);
  if (error != 0) fail(path, error);
}

void abandon_replacement(std::FILE* file, const std::string& temp_path) noexcept {
  std::fclose(file);
  ::unlink(temp_path.c_str());
  release_temporary_file(temp_path);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string read_file(const std::string& path, std::size_t most) {
  // Without blocking: a FIFO opens at once, and is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) fail(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RunError(not_regular(st.st_mode), path);
  }
  std::string content;
  char block[8192];
  ssize_t got = 0;
  // A file that grows while it is read is cut short at the limit all the same.
  while (content.size() <= most && (got = ::read(fd, block, sizeof block)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    content.append(block, static_cast<std::size_t>(got));
  }
  const int error = got < 0 ? errno : 0;
  ::close(fd);
  if (error != 0) fail(path, error);
  if (content.size() > most) throw RunError(too_large_a_file(most), path);
  return content;
}


}  // namespace travi
