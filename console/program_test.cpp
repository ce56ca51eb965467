/*
 * Runs run_program with descriptors 0 and 1 on /dev/null and checks the exit status and the text
 * written to standard error. SetUp swaps the descriptors and starts the capture; report() ends
 * that capture, so a test that needs a second report has to start another one. TearDown puts the
 * descriptors back.
 */
#include "console/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/platform/settings.h"
#include "console/run_error.h"

namespace travi {
namespace {

// run_program over files instead of a terminal: no keyboard (/dev/null),
// the screen output thrown away, the error report captured.
class ProgramFrame : public testing::Test {
 protected:
  void SetUp() override {
    // Copies of the real descriptors are needed because dup2 below closes 0 and 1.
    saved_in_ = dup(0);
    saved_out_ = dup(1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    close(null);
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    dup2(saved_in_, 0);
    dup2(saved_out_, 1);
    close(saved_in_);
    close(saved_out_);
  }
  std::string report() { return testing::internal::GetCapturedStderr(); }

 private:
  int saved_in_ = -1, saved_out_ = -1;
};

TEST_F(ProgramFrame, NormalEndIsZeroWithoutReport) {
  bool ran = false;
  EXPECT_EQ(run_program(Settings{}, [&](Console& con) {
              write_text(con, "FINE", true);
              ran = true;
            }),
            0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(report(), "");
}

TEST_F(ProgramFrame, RunErrorIsReportedWithControlBytesShownAndIsOne) {
  const int status = run_program(Settings{}, [](Console&) { throw RunError("file not found", "a\x1b[2J\x07" "\x85.dat"); });
  EXPECT_EQ(status, 1);
  // ESC and BEL come out spelled as \x1B and \x07, while 0x85, a letter in CP437, comes out as its
  // UTF-8 bytes c3 a0.
  EXPECT_EQ(report(), std::string(program_invocation_short_name) +
                          ": error: file not found: a\\x1B[2J\\x07\xc3\xa0.dat\n");
}

TEST_F(ProgramFrame, OtherFailuresAndAnEndedKeyboardAreReportedToo) {
  EXPECT_EQ(run_program(Settings{}, [](Console&) { throw std::runtime_error("disk full"); }), 1);
  EXPECT_NE(report().find(": error: disk full\n"), std::string::npos);
  testing::internal::CaptureStderr();
  // A wait for a key that can never come ends the run instead of hanging.
  EXPECT_EQ(run_program(Settings{}, [](Console& con) { wait_key(con); }), 1);
  EXPECT_NE(report().find(": error: keyboard input ended\n"), std::string::npos);
}

}  // namespace
}  // namespace travi
