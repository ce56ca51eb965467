#include "console/platform/system_files.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "console/model/cp437.h"
#include "console/platform/signals.h"
#include "console/run_error.h"

namespace travi {

SystemFiles::SystemFiles(std::string printer_setting) : printer_setting_(std::move(printer_setting)) {}

SystemFiles::~SystemFiles() {
  for (auto next = open_.begin(); next != open_.end();) abandon((next++)->first);
}

bool SystemFiles::is_stream(const Output& output) {
  return output.kind == Output::Kind::stream || output.kind == Output::Kind::glyph_stream;
}

void SystemFiles::write_to_stream(const Output& output, const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), output.file) != bytes.size() || std::fflush(output.file) != 0)
    throw RunError("cannot write", output.name);
}

OutputId SystemFiles::add(Output output) {
  const OutputId id = next_id_++;
  open_.emplace(id, std::move(output));
  return id;
}

SystemFiles::Output SystemFiles::take(OutputId output) {
  auto found = open_.find(output);
  if (found == open_.end()) throw std::logic_error("output " + std::to_string(output) + " is not open");
  Output taken = std::move(found->second);
  open_.erase(found);
  return taken;
}

OutputId SystemFiles::adopt_stream(std::FILE* stream, const std::string& name, bool as_glyphs) {
  return add(Output{as_glyphs ? Output::Kind::glyph_stream : Output::Kind::stream, stream, name, "", "", false});
}

std::string SystemFiles::read_whole(const std::string& path) { return read_file(path, max_data_file_bytes); }

OutputId SystemFiles::create(const std::string& path) {
  return add(Output{Output::Kind::file, create_file(path), path, "", "", false});
}

OutputId SystemFiles::open_report(const std::string& path) {
  return add(Output{Output::Kind::file, create_file(path, false), path, "", "", true});
}

OutputId SystemFiles::replace(const std::string& path) {
  Replacement replacement = begin_replacement(path);
  // A device written in place is a plain output.
  const auto kind = replacement.temp_path.empty() ? Output::Kind::file : Output::Kind::replacement;
  return add(Output{kind, replacement.file, path, replacement.temp_path, replacement.target_path, false});
}

OutputId SystemFiles::open_printer(const std::string& channel_name) {
  if (printer_users_ == 0) printer_ = travi::open_printer(printer_setting_, channel_name);
  ++printer_users_;
  return add(Output{Output::Kind::printer, nullptr, channel_name, "", "", false});
}

void SystemFiles::write(OutputId output, const std::string& bytes) {
  Output& out = open_.at(output);
  switch (out.kind) {
    case Output::Kind::file:
      if (std::exchange(out.empty_first, false)) empty_file(out.file, out.name);
      write_file(out.file, bytes, out.name);
      // A report goes out at once: an ending signal leaves without running
      // the stdio buffers, and the report must not vanish while its
      // diagrams or the repeat question wait for the user. A replacement's
      // temporary is removed by the signal anyway.
      flush_file(out.file, out.name);
      break;
    case Output::Kind::replacement:
      write_file(out.file, bytes, out.name);
      break;
    case Output::Kind::printer:
      printer_waiting_ += bytes;
      break;
    case Output::Kind::stream:
      write_to_stream(out, bytes);
      break;
    case Output::Kind::glyph_stream:
      write_to_stream(out, code_page_glyphs(bytes));
      break;
  }
}

// The ending signals wait while the printer takes the bytes, so that a
// report or a copy reaches it whole; while it takes none they end the run
// as anywhere, for it may never take them.
PrinterWait SystemFiles::wait_letting_signals_through(const EndingSignalsHeld& held) const {
  return [this, &held](pollfd* fds, nfds_t count) {
    EndingSignalsHeld::LetThrough through(held);
    return printer_wait_(fds, count);
  };
}

void SystemFiles::send_printer_waiting(const std::string& name) {
  printer_.buffer += printer_waiting_;
  printer_waiting_.clear();
  EndingSignalsHeld held;
  const PrinterWait wait = wait_letting_signals_through(held);
  try {
    printer_flush(printer_, name, wait);
  } catch (const RunError&) {
    // A command that failed says more than the broken pipe it left behind.
    if (printer_.child_pid > 0) close_printer(printer_, name, wait);
    throw;
  }
}

void SystemFiles::flush(OutputId output) {
  const Output& out = open_.at(output);
  if (out.kind == Output::Kind::printer) send_printer_waiting(out.name);
}

void SystemFiles::close_printer_user(const Output& output) {
  if (--printer_users_ > 0) {
    send_printer_waiting(output.name);
    return;
  }
  // The last one: what waits goes out whole as the printer closes.
  printer_.buffer += printer_waiting_;
  printer_waiting_.clear();
  EndingSignalsHeld held;
  close_printer(printer_, output.name, wait_letting_signals_through(held));
}

void SystemFiles::close(OutputId output) {
  if (is_stream(open_.at(output))) return;  // it stays open for the next channel
  const Output out = take(output);
  switch (out.kind) {
    case Output::Kind::file:
      close_file(out.file, out.name);
      break;
    case Output::Kind::replacement:
      finish_replacement(out.file, out.temp_path, out.target_path, out.name);
      break;
    case Output::Kind::printer:
      close_printer_user(out);
      break;
    case Output::Kind::stream:
    case Output::Kind::glyph_stream:
      break;
  }
}

void SystemFiles::abandon(OutputId output) noexcept {
  auto found = open_.find(output);
  if (found == open_.end() || is_stream(found->second)) return;
  const Output out = std::move(found->second);
  open_.erase(found);
  switch (out.kind) {
    case Output::Kind::file:
      std::fclose(out.file);
      break;
    case Output::Kind::replacement:
      abandon_replacement(out.file, out.temp_path);
      break;
    case Output::Kind::printer:
      // The error path: what waits goes out, as the bytes already sent did.
      if (--printer_users_ == 0) {
        printer_.buffer += printer_waiting_;
        printer_waiting_.clear();
        EndingSignalsHeld held;
        abandon_printer(printer_, wait_letting_signals_through(held));
      }
      break;
    case Output::Kind::stream:
    case Output::Kind::glyph_stream:
      break;
  }
}

bool SystemFiles::same_file(const std::string& a, const std::string& b) { return travi::same_file(a, b); }

void SystemFiles::make_folder(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

std::vector<std::string> SystemFiles::names_in_folder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) names.push_back(entry.path().filename());
  return names;
}

}  // namespace travi
