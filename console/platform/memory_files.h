// Files in memory for the headless backend: tests preload the files a run
// reads and read back what it wrote, and the printer is a string. Nothing
// reaches the disk. A folder is there wherever a file is put in it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/platform/files.h"

namespace travi {

class MemoryFiles : public Files {
 public:
  // Preloading and reading back. Paths are taken as they are written:
  // "a/b.dat" and "./a/b.dat" are two files.
  void store(const std::string& path, std::string bytes);
  bool exists(const std::string& path) const { return files_.count(path) != 0; }
  // The content of a file that exists (empty when it does not).
  std::string content(const std::string& path) const;
  // Every file, by path.
  const std::map<std::string, std::string>& all() const { return files_; }

  // Every byte that reached the printer, in order: what was written to it
  // waits until its output is flushed or closed, as on the system.
  std::string printed;
  // An output that stays open when it is closed, as a standard output
  // does; its bytes go to `streamed`.
  OutputId open_stream() { return add(Output{std::nullopt, "", false, true}); }
  std::string streamed;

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
    std::optional<std::string> path;  // empty: the printer or the stream
    std::string bytes;                // a replacement's, until it is closed
    bool replacing = false;
    bool stream = false;
    bool empty_first = false;         // open_report: emptied at the first write
  };
  OutputId add(Output output);
  static bool is_printer(const Output& output);
  // Whether `path` lies in a folder that is a file, where nothing can be
  // created.
  bool under_a_file(const std::string& path) const;

  std::map<std::string, std::string> files_;
  std::map<OutputId, Output> open_;
  std::string printer_waiting_;  // shared by the printer's outputs
  OutputId next_id_ = 1;
};

}  // namespace travi
