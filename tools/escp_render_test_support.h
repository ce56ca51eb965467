// Test support for escp_render: fixtures, a scratch folder, the output of
// poppler's tools on a PDF.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace travi::escp::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::path fixture(const std::string& folder, const std::string& name) {
  return std::filesystem::path(TRAVI_SOURCE_DIR) / folder / "testdata" / name;
}

// A fresh folder for the test's life.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/escp_render-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a shell command writes on its standard output.
inline std::string command_output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

inline std::string ascii_escp(const std::string& rest) { return "\x1b" + rest; }

}  // namespace travi::escp::testing
