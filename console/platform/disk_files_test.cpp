#include "console/platform/disk_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/run_error.h"

namespace travi {
namespace {

namespace fs = std::filesystem;

// A data file named after a device is written to the device, never
// replaced by a plain file: here /dev/full, reached through a link in a
// scratch folder so that a fault could only ever replace the link.
TEST(DiskFiles, ADeviceIsWrittenInPlaceNotReplaced) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  char pattern[] = "/tmp/disk_files_test.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path link = folder / "full";
  fs::create_symlink("/dev/full", link);

  Replacement replacement = begin_replacement(link.string());
  EXPECT_TRUE(replacement.temp_path.empty());
  ASSERT_NE(replacement.file, nullptr);
  std::fputs("1,2,3\r\n", replacement.file);
  try {
    close_file(replacement.file, link.string());
    ADD_FAILURE() << "a full device took the file";
  } catch (const RunError& error) {
    EXPECT_EQ(error.fault(), std::strerror(ENOSPC));
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace travi
