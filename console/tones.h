#pragma once

namespace travi {

struct Console;

inline constexpr double TICKS_PER_SECOND = 18.2;

void beep(Console& con);
// Sounds `hertz` for `ticks` clock ticks and returns when it has played.
void play_tone(Console& con, double hertz, double ticks);
// 415 Hz for 2.18 ticks, then 349 Hz for 2.64 ticks: every refused key.
void error_chime(Console& con);
// Waits `seconds` on the seconds-since-midnight clock, across midnight too.
void timed_pause(Console& con, double seconds);
// Row 25 never carries a console key legend; kept for the programs' call.
void hide_key_legend(Console& con);

}  // namespace travi
