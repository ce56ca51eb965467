#include "tools/batch_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <variant>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/cp437.h"
#include "console/platform/disk_files.h"
#include "console/platform/headless.h"
#include "console/program.h"
#include "console/run_error.h"

namespace travi {
namespace {

int usage_error(const BatchTool& tool, const UsageError& error, std::FILE* standard_error) {
  std::fprintf(standard_error, "%s: %s\nTry '%s --help' for more information.\n", tool.name.c_str(),
               error.message.c_str(), tool.name.c_str());
  return EXIT_BAD_USAGE;
}

int failure(Console& con, const std::string& report, std::FILE* standard_error) {
  close_all_channels(con);
  std::fputs(report.c_str(), standard_error);
  return EXIT_BAD_DATA;
}

// A temporary file that is removed when the capture ends, whatever happens.
class TemporaryFile {
 public:
  TemporaryFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travi-batch-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw RunError("cannot create a temporary file", pattern);
    ::close(fd);
    path_ = pattern;
  }
  ~TemporaryFile() { ::unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int run_batch(const BatchTool& tool, const std::vector<std::string>& arguments, std::FILE* standard_output,
              std::FILE* standard_error) {
  const auto parsed = parse_batch_options(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error(tool, *error, standard_error);
  const BatchOptions& options = std::get<BatchOptions>(parsed);
  if (options.help) {
    std::fputs(batch_help(tool.name, tool.summary, tool.diagrams).c_str(), standard_output);
    return EXIT_SOLVED;
  }
  HeadlessPlatform platform;
  Console con(platform);
  try {
    tool.solve(con, options, standard_output);
    return EXIT_SOLVED;
  } catch (const RunError& error) {
    return failure(con, error_report(tool.name, error), standard_error);
  } catch (const std::exception& error) {
    return failure(con, error_report(tool.name, error.what()), standard_error);
  }
}

std::string captured_output(Console& con, int channel, const std::function<void()>& write) {
  TemporaryFile file;
  open_channel(con, channel, file.path(), Direction::output);
  write();
  close_channel(con, channel);
  return read_file(file.path());
}

std::string terminal_text(const std::string& code_page) {
  std::string out;
  for (unsigned char c : code_page) {
    if (c == '\r' || c == '\n') out += static_cast<char>(c);
    else append_utf8(out, cp437_glyph(c));
  }
  return out;
}

void deliver(Console& con, int channel, const std::string& destination, const std::string& report,
             std::FILE* standard_output, bool code_page) {
  if (names_screen(destination)) {
    const bool terminal = code_page && ::isatty(::fileno(standard_output));
    const std::string bytes = terminal ? terminal_text(report) : report;
    if (std::fwrite(bytes.data(), 1, bytes.size(), standard_output) != bytes.size() ||
        std::fflush(standard_output) != 0)
      throw RunError("cannot write", "standard output");
    return;
  }
  open_channel(con, channel, destination, Direction::output);
  print_to(con, channel, {report}, false);
  close_channel(con, channel);
}

}  // namespace travi
