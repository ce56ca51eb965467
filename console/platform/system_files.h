// Files and the printer of the real backends, on the system's files: the
// only Files that reaches the disk, a printer device or a printer command.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "console/platform/disk_files.h"
#include "console/platform/files.h"
#include "console/platform/printer.h"
#include "console/platform/signals.h"

namespace travi {

class SystemFiles : public Files {
 public:
  // `printer_setting`: where "PRN" and "LPT1" go (see printer.h).
  explicit SystemFiles(std::string printer_setting);
  ~SystemFiles() override;
  SystemFiles(const SystemFiles&) = delete;
  SystemFiles& operator=(const SystemFiles&) = delete;

  // How the printer is waited for when it takes no bytes: the terminal
  // backend watches the keyboard meanwhile (Ctrl+C); by default poll()
  // alone.
  void set_printer_wait(PrinterWait wait) { printer_wait_ = std::move(wait); }

  // An output on a stream opened elsewhere (a standard output): every write
  // goes out at once, as code-page glyphs in UTF-8 (CR and LF kept) with
  // `as_glyphs`, a fault is "cannot write" naming `name`, and closing it
  // leaves the stream open.
  OutputId adopt_stream(std::FILE* stream, const std::string& name, bool as_glyphs);

  std::string read_whole(const std::string& path) override;
  OutputId create(const std::string& path) override;
  OutputId open_report(const std::string& path) override;
  OutputId replace(const std::string& path) override;
  OutputId open_printer(const std::string& channel_name) override;
  void write(OutputId output, const std::string& bytes) override;
  void flush(OutputId output) override;
  void close(OutputId output) override;
  void abandon(OutputId output) noexcept override;
  bool same_file(const std::string& a, const std::string& b) override;
  void make_folder(const std::string& path) override;
  std::vector<std::string> names_in_folder(const std::string& path) override;

 private:
  struct Output {
    enum class Kind { file, replacement, printer, stream, glyph_stream } kind = Kind::file;
    std::FILE* file = nullptr;
    std::string name;       // named by its faults
    std::string temp_path;  // replacement: renamed to `target_path` on close
    std::string target_path;
    bool empty_first = false;  // open_report: emptied at the first write
  };

  static bool is_stream(const Output& output);
  static void write_to_stream(const Output& output, const std::string& bytes);
  OutputId add(Output output);
  Output take(OutputId output);
  void close_printer_user(const Output& output);

  std::string printer_setting_;
  std::map<OutputId, Output> open_;
  OutputId next_id_ = 1;
  PrinterStream printer_;  // shared by the printer outputs
  PrinterWait printer_wait_ = wait_without_keyboard;
  // Written to the printer, not yet flushed: it goes out whole at a flush
  // or the close, never cut by a buffer that fills.
  std::string printer_waiting_;
  void send_printer_waiting(const std::string& name);
  PrinterWait wait_letting_signals_through(const EndingSignalsHeld& held) const;
  int printer_users_ = 0;
};

}  // namespace travi
