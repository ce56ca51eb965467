// Test support for the beam data tests: fixture files and a scratch folder
// that the test works in.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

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

// A fresh folder made the working directory for the test's life, so that
// file names fit the 10-character fields of the pages.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/beamdata-XXXXXX";
    path_ = mkdtemp(pattern);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Copies a fixture in under a short name.
  void add(const std::string& fixture, const std::string& name) const {
    std::filesystem::copy_file(fixture_path(fixture), path_ / name);
  }
  // Names of the files in the folder, sorted.
  std::string listing() const {
    std::string names;
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) all.push_back(entry.path().filename());
    std::sort(all.begin(), all.end());
    for (const auto& name : all) names += name + " ";
    return names;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace lorvante::testing
