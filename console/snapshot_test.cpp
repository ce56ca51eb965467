/*
 * Checks that graphics frames shown by a console become numbered PNG files with the frame's size
 * and colours. The tests on the fixture write to the headless platform's in-memory disk, then
 * decode the stored bytes with libpng and compare single pixels with the PC palette. The last test
 * writes through SystemFiles instead, into a fresh folder under /tmp that it removes at the end.
 * Numbering is tested across runs: each run starts with its own counters, so going on from the
 * last number depends on the files already in the folder.
 */
#include "console/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/model/palette.h"
#include "console/platform/headless.h"
#include "console/platform/system_files.h"
#include "console/run_error.h"

namespace travi {
namespace {

namespace fs = std::filesystem;

struct Png {
  int width = 0, height = 0;
  std::vector<png_byte> rgb;
  Rgb at(int x, int y) const {
    // Three bytes a pixel, rows packed without padding: at width 640, pixel (320, 199) starts at
    // byte 3 * (199 * 640 + 320) = 383040.
    const png_byte* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return {p[0], p[1], p[2]};
  }
};

Png read_png(const MemoryFiles& files, const std::string& path) {
  const std::string bytes = files.content(path);
  png_image image{};
  // libpng's simplified reader needs a zeroed image with its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << path;
  // Must stand between the two read calls and before the buffer is sized: PNG_IMAGE_SIZE depends
  // on the format, and the second call converts the pixels to it.
  image.format = PNG_FORMAT_RGB;
  Png png{static_cast<int>(image.width), static_cast<int>(image.height), std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
  // A row stride of 0 means tightly packed rows, as Png::at expects.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr));
  return png;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct SnapshotTest : ::testing::Test {
  const std::string folder = "shots";
  HeadlessPlatform platform;
  // Bound to the platform's disk, so it must be declared after `platform`; it sees every later
  // write.
  const MemoryFiles& files = platform.disk;
};

TEST_F(SnapshotTest, EveryGraphicsFrameShownBecomesANumberedPng) {
  Settings settings;
  settings.snapshots = folder;
  Console con(platform, settings);
  present(con);  // the text screen is no snapshot
  ASSERT_TRUE(set_display_mode(con, 2));
  draw_line(con, 0, 199, 639, 199);
  present(con);
  present(con);  // nothing new: no second picture
  draw_line(con, 0, 0, 0, 0);
  present(con);
  // Four calls of present leave two pictures: the text screen and the unchanged frame add none.
  EXPECT_EQ(con.snapshots.saved, 2);
  EXPECT_FALSE(files.exists("shots/frame-0003.png"));

  const Png first = read_png(files, "shots/frame-0001.png");
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 200);
  EXPECT_TRUE(same(first.at(0, 199), PC_PALETTE[15]));
  EXPECT_TRUE(same(first.at(320, 199), PC_PALETTE[15]));
  // The dot at (0, 0) was drawn after the first picture, so here it is still background; only the
  // second picture has it.
  EXPECT_TRUE(same(first.at(0, 0), PC_PALETTE[0]));
  const Png second = read_png(files, "shots/frame-0002.png");
  EXPECT_TRUE(same(second.at(0, 0), PC_PALETTE[15]));

  // A later run into the same folder numbers on.
  Console next_run(platform, settings);
  // This console shares nothing with the first but the platform and the settings, so number 3 can
  // only come from the files on the disk.
  set_display_mode(next_run, 2);
  present(next_run);
  EXPECT_TRUE(files.exists("shots/frame-0003.png"));
}

TEST_F(SnapshotTest, SixteenColourFramesKeepThePcPalette) {
  Console con(platform);
  ASSERT_TRUE(set_display_mode(con, 12));
  // Writes the 16 colour indices straight into the first pixels of the top row, with no drawing
  // routine between.
  for (int c = 0; c < 16; ++c) con.surface.frame.at(c, 0) = static_cast<std::uint8_t>(c);
  Snapshots snapshots{folder, 0, 0};
  save_snapshot(platform.disk, snapshots, con.surface.frame);
  const Png png = read_png(files, "shots/frame-0001.png");
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  for (int c = 0; c < 16; ++c) EXPECT_TRUE(same(png.at(c, 0), PC_PALETTE[c])) << c;
}

TEST_F(SnapshotTest, OffWithoutAFolderAndAFaultWhenItCannotBeWritten) {
  Console con(platform);
  EXPECT_TRUE(con.snapshots.folder.empty());
  set_display_mode(con, 2);
  present(con);
  EXPECT_TRUE(files.all().empty());

  // A file that bears the folder's own name leaves no place for pictures under it, so the save
  // must throw and the count stay at 0.
  platform.disk.store(folder, "a file, not a folder");
  Snapshots snapshots{folder, 0, 0};
  EXPECT_THROW(save_snapshot(platform.disk, snapshots, con.surface.frame), RunError);
  EXPECT_EQ(snapshots.saved, 0);
}

// Snapshots on the system's files: a real folder, made when missing.
TEST(SnapshotFiles, TheFolderIsMadeAndNumberedOn) {
  // mkdtemp writes the name it chose over the X's, so this must be a writable array; afterwards it
  // holds the real path.
  char pattern[] = "/tmp/snapshot_test.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = fs::path(pattern) / "shots";
  SystemFiles files("");
  HeadlessPlatform platform;
  Console con(platform);
  ASSERT_TRUE(set_display_mode(con, 2));
  Snapshots first_run{folder.string(), 0, 0};
  save_snapshot(files, first_run, con.surface.frame);
  // Fresh counters again: the second save must find frame-0001.png in the folder and not overwrite
  // it.
  Snapshots second_run{folder.string(), 0, 0};
  save_snapshot(files, second_run, con.surface.frame);
  EXPECT_TRUE(fs::exists(folder / "frame-0001.png"));
  EXPECT_TRUE(fs::exists(folder / "frame-0002.png"));
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace travi
