#include "console/tones.h"

#include "console/console.h"

namespace travi {
namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Sleeps until the clock reads at least `target`. A clock that runs back
// has passed midnight, so a target at or just below the end of the day has
// been reached: waiting on would last a whole day.
void wait_for_clock(Platform& platform, double target) {
  double previous = platform.clock_seconds();
  for (;;) {
    const double now = platform.clock_seconds();
    if (now >= target || now < previous) return;
    platform.sleep(target - now);
    previous = now;
  }
}

// Sleeps until the clock has gone round past midnight.
void wait_for_midnight(Platform& platform) {
  double previous = platform.clock_seconds();
  for (;;) {
    platform.sleep(SECONDS_PER_DAY - previous);
    const double now = platform.clock_seconds();
    if (now < previous) return;
    previous = now;
  }
}

}  // namespace

void beep(Console& con) {
  present(con);
  con.platform.tone(800, 0.25);
}

void play_tone(Console& con, double hertz, double ticks) {
  present(con);
  if (ticks <= 0) return;
  con.platform.tone(hertz, ticks / TICKS_PER_SECOND);
}

void error_chime(Console& con) {
  play_tone(con, 415, 2.18);
  play_tone(con, 349, 2.64);
}

void timed_pause(Console& con, double seconds) {
  Platform& platform = con.platform;
  present(con);
  double target = platform.clock_seconds() + seconds;
  if (target > SECONDS_PER_DAY) {
    wait_for_midnight(platform);
    target -= SECONDS_PER_DAY;
  }
  wait_for_clock(platform, target);
}

// The console never puts a key legend on row 25: the row is the programs'
// own from the start, so there is nothing to take away, and whatever a
// program already wrote there stays.
void hide_key_legend(Console&) {}

}  // namespace travi
