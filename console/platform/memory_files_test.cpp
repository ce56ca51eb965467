/*
 * Checks the in-memory files through their public calls: when written bytes become visible for a
 * created file, a replacement and the printer, and which paths and sizes are refused. Each test
 * builds its own MemoryFiles, so nothing carries over between them. Where a fault's text or file
 * matters, the test catches RunError itself, with ADD_FAILURE marking the case where nothing was
 * thrown.
 */
#include "console/platform/memory_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "console/run_error.h"

namespace travi {
namespace {

TEST(MemoryFiles, WhatIsWrittenReadsBackAndAMissingFileIsTheSystemsFault) {
  MemoryFiles files;
  files.store("old.dat", "old");
  const OutputId out = files.create("old.dat");
  EXPECT_EQ(files.content("old.dat"), "");  // emptied at once
  files.write(out, "new");
  EXPECT_EQ(files.content("old.dat"), "new");  // there before the close
  files.close(out);
  EXPECT_EQ(files.read_whole("old.dat"), "new");
  try {
    files.read_whole("none.dat");
    ADD_FAILURE() << "read a missing file";
  } catch (const RunError& error) {
    EXPECT_EQ(error.fault(), std::strerror(ENOENT));
    EXPECT_EQ(error.file(), "none.dat");
  }
}

TEST(MemoryFiles, AFileLargerThanAnyBeamIsRefused) {
  MemoryFiles files;
  // Exactly the limit must still be read, and one byte more must fail, which pins the comparison
  // in read_whole as strictly greater.
  files.store("limit.dat", std::string(max_data_file_bytes, '1'));
  files.store("over.dat", std::string(max_data_file_bytes + 1, '1'));
  EXPECT_EQ(files.read_whole("limit.dat").size(), max_data_file_bytes);
  try {
    files.read_whole("over.dat");
    ADD_FAILURE() << "read a file over the limit";
  } catch (const RunError& error) {
    EXPECT_EQ(error.fault(), "too large for a data file (over 1 MB)");
    EXPECT_EQ(error.file(), "over.dat");
  }
}

TEST(MemoryFiles, AReplacementAppearsOnlyWhenClosed) {
  MemoryFiles files;
  files.store("beam.dat", "old");
  const OutputId finished = files.replace("beam.dat");
  files.write(finished, "new");
  EXPECT_EQ(files.content("beam.dat"), "old");
  files.close(finished);
  EXPECT_EQ(files.content("beam.dat"), "new");
  const OutputId dropped = files.replace("beam.dat");
  // These bytes sit in the output's own buffer, so abandoning it leaves "new" from the earlier
  // close.
  files.write(dropped, "lost");
  files.abandon(dropped);
  EXPECT_EQ(files.content("beam.dat"), "new");
}

TEST(MemoryFiles, PrinterOutputsShareOnePaper) {
  MemoryFiles files;
  const OutputId prn = files.open_printer("PRN");
  const OutputId lpt1 = files.open_printer("LPT1");
  files.write(prn, "a");
  files.write(lpt1, "b");
  // Both outputs share one waiting buffer, so closing this one sends "ab", including the byte
  // written through prn, which stays open for "c".
  files.close(lpt1);
  files.write(prn, "c");
  files.close(prn);
  EXPECT_EQ(files.printed, "abc");
  EXPECT_TRUE(files.all().empty());
}

// As on the system, the printer's bytes wait for a flush or the close.
TEST(MemoryFiles, PrinterBytesReachThePaperWhenFlushed) {
  MemoryFiles files;
  const OutputId prn = files.open_printer("PRN");
  files.write(prn, "report");
  EXPECT_EQ(files.printed, "");
  files.flush(prn);
  EXPECT_EQ(files.printed, "report");
  files.write(prn, "copy");
  files.abandon(prn);  // the error path sends what waits
  EXPECT_EQ(files.printed, "reportcopy");
}

TEST(MemoryFiles, FoldersListTheirOwnFilesAndAFileIsNoFolder) {
  MemoryFiles files;
  files.store("shots/frame-0001.png", "");
  files.store("shots/deeper/frame-0002.png", "");
  // Shares the letters of "shots" but not the slash after them, so it must not be listed. It also
  // serves below as the file that blocks paths under it.
  files.store("shotsx", "");
  EXPECT_EQ(files.names_in_folder("shots"), std::vector<std::string>{"frame-0001.png"});
  EXPECT_THROW(files.create("shotsx/frame.png"), RunError);
  // The blocking file is found at the first slash, although "shotsx/a" does not exist either.
  EXPECT_THROW(files.replace("shotsx/a/b.dat"), RunError);
}

}  // namespace
}  // namespace travi
