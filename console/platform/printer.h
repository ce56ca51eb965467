// The printer behind "PRN" and "LPT1": a device or file named by the
// printer setting, a command fed through a pipe ("|command args"), or the
// first parallel-port device that opens. The only code that starts a
// printer command or opens a device.
#pragma once

#include <poll.h>

#include <functional>
#include <string>

namespace travi {

// Sleeps until one of `fds` is ready, watching whatever else the backend
// must watch meanwhile (the keyboard, for Ctrl+C). False when the user
// asked to stop instead.
using PrinterWait = std::function<bool(pollfd* fds, nfds_t count)>;
// poll() alone: a backend with nobody at the keyboard.
bool wait_without_keyboard(pollfd* fds, nfds_t count);

// The printer's bytes are written without blocking: a printer that does not
// take them (a busy device, a FIFO read slowly, a command that waits) is
// waited for through a PrinterWait, never in write() or waitpid().
struct PrinterStream {
  int fd = -1;          // device, file, FIFO or the command's pipe
  int child_pid = -1;   // the printer command, when there is one
  int ended_fd = -1;    // the command: readable once it has ended (a pidfd)
  int unread_fd = -1;   // the command: the pipe's far end, to count what it left
  bool interrupted = false;
  std::string buffer;   // bytes not yet handed to the system
  std::string path;     // device, file or command line
};

// Opens the printer of `setting` (empty: the first parallel-port device)
// for the channel named `channel_name` ("PRN", "lpt1"). Throws RunError.
PrinterStream open_printer(const std::string& setting, const std::string& channel_name);

// Buffers the bytes, and hands them to the system (flush: all of them).
// A printer that has gone away, a command that ended before it took every
// byte, or a wait the user interrupted, is a RunError naming
// `channel_name`.
void printer_write(PrinterStream& printer, const std::string& bytes, const std::string& channel_name,
                   const PrinterWait& wait);
void printer_flush(PrinterStream& printer, const std::string& channel_name, const PrinterWait& wait);

// Flushes, closes and waits for the command. Throws RunError when the bytes
// did not all go out, the command failed or left bytes unread, or the user
// interrupted the wait (the command is then ended: SIGTERM, then SIGKILL
// after a grace time, and waited for); the stream is released either way.
void close_printer(PrinterStream& printer, const std::string& channel_name, const PrinterWait& wait);
// The same for the error path: never throws.
void abandon_printer(PrinterStream& printer, const PrinterWait& wait) noexcept;

}  // namespace travi
