// Test support for the beam data tests: fixture files and the folder in
// memory that the test works in.
#pragma once

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/platform/headless.h"
#include "tests/test_support.h"

namespace lorvante::testing {

// The field editor blinks while it waits, so a script that runs out of
// keys inside a page would wait for ever: the run ends there instead.
class PagePlatform : public travi::HeadlessPlatform {
 public:
  static constexpr double GIVE_UP_SECONDS = 600;
  std::optional<int> read_key(double timeout_seconds) override {
    if (elapsed > GIVE_UP_SECONDS) throw travi::HeadlessScriptEnded{};
    return travi::HeadlessPlatform::read_key(timeout_seconds);
  }
};

using travi::test::cells_text;
using travi::test::coloured;
using travi::test::read_file;

// A fixture of lorvante/testdata/.
inline std::string fixture_path(const std::string& name) {
  return travi::test::fixture_path("lorvante", name).string();
}

// The working folder of a headless run, in its files in memory: fixtures
// are copied in under short names that fit the 10-character fields of the
// pages, and what the run writes is read back.
class ScratchFolder {
 public:
  explicit ScratchFolder(travi::HeadlessPlatform& platform) : disk_(platform.disk) {}

  // Copies a fixture in under a short name.
  void add(const std::string& fixture, const std::string& name) const {
    disk_.store(name, read_file(fixture_path(fixture)));
  }
  // Copies a fixture in under its own path, for a reader given that path;
  // one that does not exist stays missing.
  std::string fixture(const std::string& name) const {
    const std::string path = fixture_path(name);
    if (std::filesystem::exists(path)) disk_.store(path, read_file(path));
    return path;
  }
  // What the run wrote to `name` (empty when it wrote nothing there).
  std::string read(const std::string& name) const { return disk_.content(name); }
  // Names of the files in the folder, sorted.
  std::string listing() const {
    std::string names;
    for (const auto& [path, bytes] : disk_.all()) {
      if (path.find('/') == std::string::npos) names += path + " ";
    }
    return names;
  }

 private:
  travi::MemoryFiles& disk_;
};

}  // namespace lorvante::testing
