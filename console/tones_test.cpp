/*
 * Checks the pitch, length and timing of tones and pauses from what the headless platform records:
 * its list of tones, each with its starting time, and the seconds elapsed. The constructor's
 * argument is the clock's first reading in seconds since midnight, so a pause can start just
 * before the day ends.
 */
#include "console/tones.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"

namespace travi {
namespace {

TEST(Tones, ErrorChimeIsTwoTonesOfGivenLength) {
  HeadlessPlatform platform(1000.0);
  Console con(platform);
  error_chime(con);
  ASSERT_EQ(platform.tones.size(), 2u);
  EXPECT_EQ(platform.tones[0].hertz, 415);
  EXPECT_NEAR(platform.tones[0].seconds, 2.18 / 18.2, 1e-9);
  EXPECT_DOUBLE_EQ(platform.tones[0].at, 1000.0);
  EXPECT_EQ(platform.tones[1].hertz, 349);
  EXPECT_NEAR(platform.tones[1].seconds, 2.64 / 18.2, 1e-9);
  // The second tone starts when the first has played out, 2.18 / 18.2 = 0.12 seconds later.
  EXPECT_NEAR(platform.tones[1].at, 1000.0 + 2.18 / 18.2, 1e-9);
  EXPECT_NEAR(platform.elapsed, 4.82 / 18.2, 1e-9);
}

TEST(Tones, PlayToneShowsTheScreenAndTakesItsTicks) {
  HeadlessPlatform platform;
  Console con(platform);
  write_text(con, "x", false);
  play_tone(con, 440, 18.2);
  EXPECT_TRUE(platform.last_text.has_value());
  ASSERT_EQ(platform.tones.size(), 1u);
  // 18.2 ticks at 18.2 ticks a second make exactly one second.
  EXPECT_DOUBLE_EQ(platform.elapsed, 1.0);
  beep(con);
  EXPECT_EQ(platform.tones.size(), 2u);
}

TEST(Tones, TimedPauseWaitsTheGivenSecondsAlsoAcrossMidnight) {
  struct Case {
    double start;
    double seconds;
  };
  // 86397 + 3 ends exactly at midnight, where the clock never reads 86400.
  for (const Case& c : {Case{36000, 3}, Case{86398.5, 3}, Case{86397, 3}, Case{86399.9, 0.05}, Case{100, 0}}) {
    HeadlessPlatform platform(c.start);
    Console con(platform);
    timed_pause(con, c.seconds);
    EXPECT_NEAR(platform.elapsed, c.seconds, 1e-6) << c.start << " + " << c.seconds;
  }
  HeadlessPlatform platform(86398.5);
  Console con(platform);
  timed_pause(con, 3);
  // 86398.5 + 3 = 86401.5 lies past the end of the day, so the pause takes off 86400 and ends at
  // 1.5 on the new day.
  EXPECT_NEAR(platform.clock_seconds(), 1.5, 1e-6);
  EXPECT_TRUE(platform.tones.empty());
}

TEST(Tones, HideKeyLegendLeavesRow25AsTheProgramWroteIt) {
  HeadlessPlatform platform;
  Console con(platform);
  locate(con, 25, 1);
  write_text(con, "PAGINA 1", false);
  // A copy, so that the comparison below is with the cells as they were before the call.
  const Screen before = con.screen;
  hide_key_legend(con);
  EXPECT_EQ(con.screen.cells, before.cells);
}

}  // namespace
}  // namespace travi
