/*
 * Runs lp as a child process and feeds it the document through a pipe. spool keeps a fixed order:
 * ignore SIGPIPE, start the child, write, close the write end, wait. lp sees the end of its input
 * only once that end is closed, so waiting earlier could hang. The SIGPIPE setting belongs to the
 * whole process and is put back when spool returns or throws.
 */
#include "tools/escp_render_spool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/escp_render_files.h"

extern char** environ;

namespace travi::escp {
namespace {

// An lp that ends early must give a write error here, not a SIGPIPE that
// ends escp_render without a word.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// The child gets SIGPIPE back as a command expects it.
pid_t start_lp(std::vector<std::string> words, int stdin_fd) {
  std::vector<char*> argv;
  // argv points into words, which therefore must not change until the spawn is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // A signal ignored by the parent stays ignored across exec, so without this the setting of
  // SigpipeIgnored would reach lp.
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns its error number and need not set errno.
  if (error != 0) throw Refused(std::string("cannot start lp (") + std::strerror(error) + ")");
  return pid;
}

// 0, or the errno of the write that failed.
int write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    // A pipe may take only part of the bytes; the loop goes on from there.
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

// Empty when lp ended well.
std::string how_it_ended(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::string("lp cannot be waited for (") + std::strerror(errno) + ")";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "lp failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "lp ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

void spool(const std::string& document, const std::string& destination, const std::string& spooler) {
  std::vector<std::string> words{spooler};
  if (!destination.empty()) words.insert(words.end(), {"-d", destination});
  SigpipeIgnored ignored;
  int fds[2];
  // With O_CLOEXEC lp does not inherit the write end, which would keep its input from ever ending;
  // the copy dup2 makes for standard input stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Refused(std::string("cannot start lp (") + std::strerror(errno) + ")");
  pid_t pid = -1;
  try {
    pid = start_lp(words, fds[0]);
  } catch (...) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw;
  }
  ::close(fds[0]);
  // A write error is held back, not thrown: the child must still be waited for, or it stays a
  // zombie.
  const int write_error = write_all(fds[1], document);
  ::close(fds[1]);
  // A failed lp says more than the broken pipe it leaves behind.
  const std::string ending = how_it_ended(pid);
  if (!ending.empty()) throw Refused(ending);
  if (write_error != 0)
    throw Refused(std::string("lp did not take the whole document (") + std::strerror(write_error) + ")");
}

}  // namespace travi::escp
