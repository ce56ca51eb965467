/*
 * Plays a script of keys against a virtual clock, so that waiting takes no real time. read_key and
 * sleep move elapsed; clock_seconds and the times of the keys are measured from it. Screens,
 * frames, tones and mode questions are kept in public members for a test to inspect.
 */
#include "console/platform/headless.h"

#include <cmath>

namespace travi {
namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr long MAX_EMPTY_POLLS = 1'000'000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(double clock_start) : clock_start_(clock_start) {}

void HeadlessPlatform::push_key(int key_code, double at) { script_.push_back({key_code, at}); }

void HeadlessPlatform::push_keys(const std::vector<int>& key_codes) {
  for (int key_code : key_codes) push_key(key_code);
}

void HeadlessPlatform::type(const std::string& text) {
  for (unsigned char c : text) push_key(c);
}

void HeadlessPlatform::show_text(const Screen& screen) { last_text = screen; }

void HeadlessPlatform::show_graphics(const Framebuffer& frame) { graphics_frames.push_back(frame); }

std::optional<int> HeadlessPlatform::read_key(double timeout_seconds) {
  const bool waits_for_ever = timeout_seconds < 0;
  if (!script_.empty()) {
    const ScriptedKey next = script_.front();
    // Only the front key is looked at, so a later one never overtakes it. At elapsed 1, a key due
    // at 3 misses a 1 s wait but answers an unlimited one.
    if (waits_for_ever || next.at <= elapsed + timeout_seconds) {
      script_.pop_front();
      if (next.at > elapsed) elapsed = next.at;
      empty_polls_ = 0;
      return next.key_code;
    }
  } else if (waits_for_ever) {
    throw HeadlessScriptEnded{};
  }
  if (timeout_seconds > 0) {
    elapsed += timeout_seconds;
    empty_polls_ = 0;
  } else if (++empty_polls_ > MAX_EMPTY_POLLS) {
    throw HeadlessScriptEnded{};
  }
  return std::nullopt;
}

double HeadlessPlatform::clock_seconds() { return std::fmod(clock_start_ + elapsed, SECONDS_PER_DAY); }

void HeadlessPlatform::sleep(double seconds) {
  if (seconds <= 0) return;
  elapsed += seconds;
  empty_polls_ = 0;
}

void HeadlessPlatform::tone(double hertz, double seconds) {
  // Recorded before the sleep moves the clock.
  tones.push_back({hertz, seconds, clock_seconds()});
  sleep(seconds);
}

bool HeadlessPlatform::accepts_display_mode(int mode) {
  mode_attempts.push_back(mode);
  return accepted_.count(mode) != 0;
}

}  // namespace travi
