// What a harness holds true of every input. A broken promise aborts, so
// that libFuzzer keeps the input and the replay test fails; assert() would
// vanish in the release build the replays run in.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                 \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
