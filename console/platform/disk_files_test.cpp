#include "console/platform/disk_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

// A scratch folder of the test's own.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/disk_files_test.XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

std::string fault_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const RunError& error) {
    return error.fault();
  }
  return "";
}

void store(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Nothing that is no regular file is read as a data file, and nothing
// waits for a FIFO: without a writer or a reader it would block for ever.
TEST(DiskFiles, OnlyRegularFilesAreReadAndNothingWaitsForAFifo) {
  Scratch scratch;
  const fs::path fifo = scratch.path / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string fault;
  };
  const Case cases[] = {
      {fifo.string(), "not a regular file (a FIFO)"},
      {scratch.path.string(), "not a regular file (a folder)"},
      {"/dev/zero", "not a regular file (a character device)"},
  };
  for (const Case& c : cases) EXPECT_EQ(fault_of([&] { read_file(c.path, max_data_file_bytes); }), c.fault) << c.path;
  EXPECT_EQ(fault_of([&] { create_file(fifo.string()); }), "not a regular file (a FIFO)");
  EXPECT_EQ(fault_of([&] { begin_replacement(fifo.string()); }), "not a regular file (a FIFO)");
}

TEST(DiskFiles, AFileLargerThanAnyBeamIsRefused) {
  Scratch scratch;
  const fs::path limit = scratch.path / "limit.dat", over = scratch.path / "over.dat";
  store(limit, std::string(max_data_file_bytes, '1'));
  store(over, std::string(max_data_file_bytes + 1, '1'));
  EXPECT_EQ(read_file(limit.string(), max_data_file_bytes).size(), max_data_file_bytes);
  EXPECT_EQ(fault_of([&] { read_file(over.string(), max_data_file_bytes); }), "too large for a data file (over 1 MB)");
}

TEST(DiskFiles, AReportIsEmptiedOnlyBeforeItsFirstBytes) {
  Scratch scratch;
  const fs::path report = scratch.path / "report.txt";
  store(report, "the data file named by mistake");
  std::FILE* file = create_file(report.string(), false);
  EXPECT_EQ(fs::file_size(report), 30u);
  empty_file(file, report.string());
  std::fputs("page 1", file);
  close_file(file, report.string());
  std::ifstream in(report);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "page 1");
}

// Replacing a data file through a symbolic link writes the link's target
// and keeps the link; the new file has the old one's permissions; a
// read-only file is not written over.
TEST(DiskFiles, AReplacementKeepsLinksAndPermissionsAndSparesReadOnlyFiles) {
  Scratch scratch;
  const fs::path target = scratch.path / "beams" / "beam.dat", link = scratch.path / "beam.dat";
  fs::create_directories(target.parent_path());
  store(target, "old");
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("beams/beam.dat", link);
  Replacement replacement = begin_replacement(link.string());
  std::fputs("new", replacement.file);
  finish_replacement(replacement.file, replacement.temp_path, replacement.target_path, link.string());
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);

  ::chmod(target.c_str(), 0444);
  EXPECT_EQ(fault_of([&] { begin_replacement(link.string()); }), "read-only file");
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace travi
