/*
 * Queues key events on a headless platform and checks what the character and key readers make of
 * them. An event passes from the platform into the console's queue, is split or replaced there,
 * and is then read singly or folded. Waiting runs on the platform's simulated clock, so timeouts
 * can be compared exactly.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/screen.h"

namespace travi {
namespace {

struct KeyboardTest : ::testing::Test {
  HeadlessPlatform platform;
  Console con{platform};

  // The loop tests whether a character came, not its value, so the 0 that opens an extended key
  // does not end it.
  std::vector<int> chars_until_empty() {
    std::vector<int> chars;
    while (const auto c = poll_char(con)) chars.push_back(*c);
    return chars;
  }
};

TEST_F(KeyboardTest, ExtendedKeysArriveAsZeroAndScanCodeAndFoldToMinusTheScanCode) {
  platform.push_keys({KEY_UP, 'H', KEY_PGDN, 'a'});
  EXPECT_EQ(chars_until_empty(), (std::vector<int>{0, 72, 'H', 0, 81, 'a'}));

  platform.push_keys({KEY_UP, 'H', KEY_SHIFT_TAB, 200, KEY_DEL});
  EXPECT_EQ(wait_key(con), KEY_UP);
  EXPECT_EQ(wait_key(con), 'H');
  EXPECT_EQ(wait_key_for(con, 0), KEY_SHIFT_TAB);
  // Codes above 127 are still ordinary characters: 200 stays positive and is not mistaken for a
  // scan code.
  EXPECT_EQ(wait_key_for(con, 0), 200);
  EXPECT_EQ(wait_key_for(con, 1), KEY_DEL);
  EXPECT_EQ(wait_key_for(con, 0), std::nullopt);
}

TEST_F(KeyboardTest, FunctionKeysDeliverTheirAssignment) {
  assign_function_key(con, 1, "\x7f" + std::string(1, char(81)));
  assign_function_key(con, 10, "\x1b");
  platform.push_keys({function_key_code(1), function_key_code(2), function_key_code(10)});
  EXPECT_EQ(chars_until_empty(), (std::vector<int>{127, 81, 0, 60, 27}));

  platform.push_keys({function_key_code(1), function_key_code(2)});
  EXPECT_EQ(wait_key(con), 127);
  EXPECT_EQ(wait_key(con), 81);  // read back as PgDn by the field editor, not here
  // Function key scan codes run upward and are negated when folded: F1 is -59, so unassigned F2 is
  // -60.
  EXPECT_EQ(wait_key(con), KEY_F1 - 1);
}

TEST_F(KeyboardTest, AssignmentsLastUntilChangedAlsoAcrossAClearedScreen) {
  assign_function_key(con, 3, "A");
  clear_screen(con);
  platform.push_key(function_key_code(3));
  EXPECT_EQ(wait_key(con), 'A');
  // With an empty assignment the key falls back to 0 and its scan code.
  assign_function_key(con, 3, "");
  platform.push_key(function_key_code(3));
  EXPECT_EQ(wait_key(con), function_key_code(3));
}

TEST_F(KeyboardTest, PollNeverWaitsAndTimedWaitSleepsUntilTheKey) {
  platform.push_key('x', 5.0);
  EXPECT_EQ(wait_key_for(con, 0), std::nullopt);
  EXPECT_EQ(platform.elapsed, 0);
  EXPECT_EQ(wait_key_for(con, 2.0), std::nullopt);
  EXPECT_DOUBLE_EQ(platform.elapsed, 2.0);
  // The key is due at 5 seconds and 2 have passed, so this wait ends after 3 of its 10.
  EXPECT_EQ(wait_key_for(con, 10.0), 'x');
  EXPECT_DOUBLE_EQ(platform.elapsed, 5.0);
}

TEST_F(KeyboardTest, WaitingShowsTheScreenFirst) {
  write_text(con, "Q", false);
  platform.push_key('k');
  EXPECT_EQ(wait_key(con), 'k');
  ASSERT_TRUE(platform.last_text.has_value());
  EXPECT_EQ(platform.last_text->at(1, 1).code, 'Q');
}

}  // namespace
}  // namespace travi
