// The printer behind "PRN" and "LPT1": a device or file named by the
// printer setting, a command fed through a pipe ("|command args"), or the
// first parallel-port device that opens. The only code that starts a
// printer command or opens a device.
#pragma once

#include <cstdio>
#include <string>

namespace travi {

struct PrinterStream {
  std::FILE* file = nullptr;
  int child_pid = -1;  // the printer command, when there is one
  std::string path;    // device, file or command line
};

// Opens the printer of `setting` (empty: the first parallel-port device)
// for the channel named `channel_name` ("PRN", "lpt1"). Throws RunError.
PrinterStream open_printer(const std::string& setting, const std::string& channel_name);

// Like fwrite and fflush, but a printer command that has gone away gives a
// RunError naming `channel_name` instead of a SIGPIPE.
void printer_write(std::FILE* file, const std::string& bytes, const std::string& channel_name);
void printer_flush(std::FILE* file, const std::string& channel_name);

// Flushes and closes the stream and waits for the command. Throws RunError
// when the bytes did not all go out or the command failed; the stream is
// released either way.
void close_printer(PrinterStream& printer, const std::string& channel_name);
// The same for the error path: never throws.
void abandon_printer(PrinterStream& printer) noexcept;

}  // namespace travi
