// What the end-to-end tests of faults, signals and the terminal share: the
// files of a test's own folder, the checks of how a run ended, and the
// common walks through both programs' screens.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/test_support.h"

namespace travi::e2e {

extern const char* const bottom_prompt;  // LORVANTE's title frame
extern const char* const enlarge;        // the request to enlarge the terminal

using test::read_file;
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The example beams of both programs, as stored.
const std::string& lorvante_beam();
const std::string& mirdasco_beam();

// Names of the files in `folder`, sorted: a temporary left beside a data
// file shows here.
std::vector<std::string> listing(const std::filesystem::path& folder);

// A working folder of the test's own, so that its files can be listed
// after the program has gone.
struct Folder {
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Launch launch() const;
  std::filesystem::path path;
};

void expect_terminal_restored(const Session& session);
// The run ended with the error report naming `fault`, status 1, and the
// terminal as it was.
void expect_error_end(Session& session, const std::string& fault);
// The run ended by `sig`: status 128 + sig and the terminal as it was.
void expect_signal_end(Session& session, int sig);

::testing::AssertionResult shows(Session& session, const std::string& text, int row = 0, double timeout = 5);
// A report on the screen, or the notice that there are no diagrams, stays
// until a key: waits for the prompt on row 25 and presses Enter.
void past_held_screen(Session& session);
// A graphics frame, drawn in braille cells, written after byte `from`.
::testing::AssertionResult picture_shown(Session& session, std::size_t from, double timeout = 10);

// LORVANTE. Choice 3 up to the second name, typed but not yet confirmed;
// then confirmed.
void lorvante_names(Session& lorvante, const std::string& data, const std::string& report);
void lorvante_solve(Session& lorvante, const std::string& data, const std::string& report);
// Choice 2: the beam loaded from `old_name` and stored under `new_name`
// through the five pages.
void lorvante_store(Session& lorvante, const std::string& old_name, const std::string& new_name);

// MIRDASCO. The start-up questions, up to page 1.
void mirdasco_settings(Session& mirdasco, const std::string& results, const std::string& diagrams);
// Page 1: load `load_name` (if not empty), store under `save_name` (if not
// empty); the key that leaves the page is not pressed.
void mirdasco_page_one(Session& mirdasco, const std::string& load_name, const std::string& save_name);
// Pages 2 to 5 left at once with PgDn.
void mirdasco_pages_through(Session& mirdasco);

}  // namespace travi::e2e
