#include "console/open_fault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/batch.h"

namespace travi {
namespace {

// The names the programs are given, opened on the system's files: each
// fault is said in Italian, names its file, and leaves no channel open.
TEST(OpenFault, EachNameThatCannotBeOpenedIsSaidWhy) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "open_fault_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "cartella");
  std::ofstream(folder / "chiuso.dat") << "1";
  std::filesystem::permissions(folder / "chiuso.dat", std::filesystem::perms::none);
  const std::string f = folder.string() + "/";
  struct Case {
    std::string name;
    Direction direction;
    std::string message;
  };
  const Case cases[] = {
      {f + "manca.dat", Direction::input, "Impossibile aprire " + f + "manca.dat: file o cartella inesistente"},
      {f + "no/nuovo.dat", Direction::output, "Impossibile aprire " + f + "no/nuovo.dat: file o cartella inesistente"},
      {f + "cartella", Direction::input, "Impossibile aprire " + f + "cartella: \x8A una cartella"},
      {f + "cartella", Direction::replace, "Impossibile aprire " + f + "cartella: \x8A una cartella"},
      {"   ", Direction::output, "Manca il nome del file"},
  };
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      open_channel(con, 1, c.name, c.direction);
      ADD_FAILURE() << "opened";
    } catch (const OpenError& e) {
      EXPECT_EQ(open_fault_message(e), c.message);
    }
    EXPECT_TRUE(con.channels.open.empty());
  }
  // Root reads every file: the permission case only means something for others.
  if (::geteuid() != 0) {
    try {
      open_channel(con, 1, f + "chiuso.dat", Direction::input);
      ADD_FAILURE() << "opened";
    } catch (const OpenError& e) {
      EXPECT_EQ(open_fault_message(e), "Impossibile aprire " + f + "chiuso.dat: permesso negato");
    }
  }
  std::filesystem::remove_all(folder);
}

// Any spelling of the name and another hard link are the same file; the
// same name is another file once it is replaced.
TEST(OpenFault, TheSystemTellsTheSameFileByDeviceAndInode) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "same_file_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "beam.dat") << "1";
  std::ofstream(folder / "other.dat") << "1";
  std::filesystem::create_hard_link(folder / "beam.dat", folder / "link.dat");
  BatchPlatform platform(Settings{}, stdout, false);
  Files& files = platform.files();
  const std::string f = folder.string() + "/";
  EXPECT_TRUE(files.same_file(f + "beam.dat", f + "beam.dat"));
  EXPECT_TRUE(files.same_file(f + "beam.dat", f + "./beam.dat"));
  EXPECT_TRUE(files.same_file(f + "beam.dat", f + "sub/../beam.dat"));
  EXPECT_TRUE(files.same_file(f + "beam.dat", f + "link.dat"));
  EXPECT_FALSE(files.same_file(f + "beam.dat", f + "other.dat"));
  EXPECT_FALSE(files.same_file(f + "beam.dat", f + "missing.dat"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace travi
