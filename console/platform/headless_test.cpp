/*
 * Checks that HeadlessPlatform hands out scripted keys by its virtual clock, ends a run that would
 * wait for ever, and records the display modes asked for.
 */
#include "console/platform/headless.h"

#include <gtest/gtest.h>

namespace travi {
namespace {

TEST(Headless, ReadKeyFollowsTheScriptOnTheVirtualClock) {
  HeadlessPlatform platform(86399.0);
  platform.push_key('a');
  platform.push_key('b', 3.0);
  EXPECT_EQ(platform.read_key(0), 'a');
  EXPECT_EQ(platform.read_key(0), std::nullopt);
  EXPECT_EQ(platform.read_key(1.0), std::nullopt);
  EXPECT_DOUBLE_EQ(platform.elapsed, 1.0);
  // 86399 + 1 is a whole day of 86400 seconds, so the clock wraps to 0.
  EXPECT_DOUBLE_EQ(platform.clock_seconds(), 0.0);  // midnight
  // The unlimited wait jumps the clock from 1.0 to the key's time, 3.0.
  EXPECT_EQ(platform.read_key(-1), 'b');
  EXPECT_DOUBLE_EQ(platform.elapsed, 3.0);
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_THROW(platform.read_key(-1), HeadlessScriptEnded);
}

TEST(Headless, EndlessPollingEndsTheTest) {
  HeadlessPlatform platform;
  EXPECT_THROW(
      for (;;) platform.read_key(0), HeadlessScriptEnded);
}

TEST(Headless, TypeScriptsEveryByteAsAKey) {
  HeadlessPlatform platform;
  platform.type("A\xe0");
  EXPECT_EQ(platform.read_key(-1), 'A');
  // The byte is read as unsigned, so the key is 224 and not negative.
  EXPECT_EQ(platform.read_key(-1), 0xe0);
}

TEST(Headless, DisplayModesAskedAreRecorded) {
  HeadlessPlatform platform;
  platform.accept_modes({2});
  EXPECT_FALSE(platform.accepts_display_mode(12));
  EXPECT_TRUE(platform.accepts_display_mode(2));
  EXPECT_EQ(platform.mode_attempts, (std::vector<int>{12, 2}));
}

}  // namespace
}  // namespace travi
