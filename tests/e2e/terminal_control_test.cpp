// The user keeps control of the terminal whatever arrives: job-control
// stops and continues, Ctrl+C behind a flood of keys or under the request
// to enlarge the terminal, keys typed ahead of the end, replies typed long
// after any query, and a multiplexer that takes strings for titles.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"
#include "tests/test_support.h"

namespace travi::e2e {
namespace {

// ---- Stop and continue -----------------------------------------------------

class Stops : public ::testing::TestWithParam<int> {};

// The shell gets its terminal back before the program stops; after `fg`
// the program takes the terminal again, asks it nothing, redraws the whole
// screen over what the shell wrote, and takes a key at once.
TEST_P(Stops, PutTheTerminalBackAndTakeItAgainOnForeground) {
  Launch launch;
  launch.as_job = true;
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.settle();
  const std::string before = lorvante.screen_text();
  lorvante.signal(GetParam());
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.stopped(); })) << "not stopped";
  ASSERT_TRUE(shows(lorvante, "Stopped"));
  expect_terminal_restored(lorvante);

  const std::size_t stopped_at = lorvante.output().size();
  lorvante.foreground();
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.screen_text() == before; }))
      << "before:\n" << before << "\nafter:\n" << lorvante.screen_text();
  const termios modes = lorvante.tty_modes();
  EXPECT_FALSE(modes.c_lflag & (ECHO | ICANON | ISIG));
  const std::string& out = lorvante.output();
  EXPECT_NE(out.find("\x1b[>4;2m", stopped_at), std::string::npos) << "extended keys not taken again";
  EXPECT_NE(out.find("\x1b[?7l", stopped_at), std::string::npos) << "autowrap left on";
  EXPECT_EQ(out.find("\x1b[c", stopped_at), std::string::npos) << "the terminal asked again";

  lorvante.type("4");
  const auto status = lorvante.wait_exit(5);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(lorvante.text_at(12, 32, 18), "FINE  ELABORAZIONE");
}

INSTANTIATE_TEST_SUITE_P(JobControl, Stops, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(Stops, APictureIsDrawnAgainOnForeground) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  launch.as_job = true;
  launch.env = {{"TRAVI_GRAPHICS", "2"}};  // diagrams in braille cells
  Session lorvante("lorvante", launch);
  lorvante_names(lorvante, "beam.dat", "report.txt");
  const std::size_t before = lorvante.output().size();
  lorvante.press("Enter");
  ASSERT_TRUE(picture_shown(lorvante, before));
  lorvante.settle();
  lorvante.signal(SIGTSTP);
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.stopped(); })) << "not stopped";
  ASSERT_TRUE(shows(lorvante, "Stopped"));
  const std::size_t stopped_at = lorvante.output().size();
  lorvante.foreground();
  ASSERT_TRUE(picture_shown(lorvante, stopped_at));
  lorvante.press("Enter");  // the next diagram: keys are taken again
  ASSERT_TRUE(picture_shown(lorvante, lorvante.output().size()));
}

// ---- Ctrl+C and floods of keys ----------------------------------------------

// A paste of refused keys chimes once, not once a key: the menu answers
// the key after it at once, and Ctrl+C behind it ends the run at once.
TEST(Floods, RefusedKeysDoNotQueueTheirChimes) {
  for (const bool interrupt : {false, true}) {
    Session lorvante("lorvante");
    ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
    lorvante.settle();
    lorvante.send(std::string(100, 'x'));
    ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.bells() > 0; }));
    lorvante.send(interrupt ? key_bytes("CtrlC") : "4");
    // One chime of 0.27 s a key would take 27 s.
    const auto status = lorvante.wait_exit(2);
    ASSERT_TRUE(status) << "still running after 2 s, " << lorvante.bells() << " bells";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, interrupt ? 128 + SIGINT : 0);
    EXPECT_LE(lorvante.bells(), 6);
    expect_terminal_restored(lorvante);
  }
}

TEST(Floods, CtrlCEndsTheRunWhileTheTerminalIsTooSmall) {
  Session lorvante("lorvante");
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.resize(20, 60);
  ASSERT_TRUE(shows(lorvante, enlarge));
  lorvante.press("CtrlC");
  expect_signal_end(lorvante, SIGINT);
}

// Keys typed while the program could not read them were meant for it: the
// shell after it never reads them.
TEST(Floods, KeysTypedAheadNeverReachTheShell) {
  Launch launch;
  launch.hold_terminal = true;
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.signal(SIGSTOP);
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.stopped(); }));
  lorvante.type("rm -rf typed-ahead\r");
  lorvante.signal(SIGTERM);  // pending until it runs again
  lorvante.signal(SIGCONT);
  expect_signal_end(lorvante, SIGTERM);
  EXPECT_EQ(lorvante.left_input(), "");
}

// Keys typed at the shell before the program took the terminal are its
// first keys, every Enter an Enter although the line discipline made it a
// line feed; MIRDASCO's first two answers reach the third question.
TEST(Floods, KeysTypedBeforeTheStartAreTheFirstKeys) {
  Launch launch;
  launch.type_ahead = "1\rcon\r";
  Session mirdasco("mirdasco", launch);
  std::vector<std::string> want = test::lines_of(test::fixture("mirdasco", "screens/settings_destinations.txt"));
  want.resize(25);
  std::vector<std::string> shown;
  const bool same = mirdasco.wait_until([&] {
    shown = test::lines_of(mirdasco.screen_text());
    shown.resize(25);
    return shown == want;
  }, 10);
  std::string a, b;
  for (int r = 0; r < 25; ++r) a += want[r] + "\n", b += shown[r] + "\n";
  EXPECT_TRUE(same) << test::side_by_side(a, b);
}

// ---- Terminal replies ----------------------------------------------------------

// The raster attributes of the last sixel picture written: "1;1;W;H".
std::string last_picture_size(const std::string& out) {
  const std::size_t picture = out.rfind("\x1bP");
  if (picture == std::string::npos) return "";
  const std::size_t raster = out.find('"', picture);
  const std::size_t end = out.find('#', raster);
  if (raster == std::string::npos || end == std::string::npos) return "";
  return out.substr(raster + 1, end - raster - 1);
}

// A cell-size reply typed at the menu, long after the start-up queries,
// changes nothing: the diagram has the size of the terminal's own answers.
TEST(TerminalReplies, AReplyTypedLaterIsNoReply) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  launch.env = {{"TRAVI_GRAPHICS", "auto"}};
  launch.answers = {{"\x1b[c", "\x1b[?62;4;22c"}};  // sixel, no pixel sizes
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  const std::string opening = last_picture_size(lorvante.output());
  EXPECT_EQ(opening, "1;1;640;384");  // 80 x 24 cells of 8 x 16 pixels assumed
  lorvante.send("\x1b[6;40;20t");
  lorvante.settle();
  EXPECT_EQ(lorvante.bells(), 0);
  lorvante_solve(lorvante, "beam.dat", "report.txt");
  const std::size_t before = lorvante.output().size();
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.output().find("\x1b\\", before) != std::string::npos; }, 10));
  EXPECT_EQ(last_picture_size(lorvante.output()), opening);
}

// ---- Bytes of data ---------------------------------------------------------------

// A heading that holds a title sequence, a bell and a screen clear: on a
// terminal the batch report shows them as the screens do, as glyphs; in a
// file they stay the bytes they are.
TEST(DataBytes, AReportOnATerminalShowsControlBytesAsGlyphs) {
  const std::string heading = "\x1b]0;pwned\x07\x1b[2J TRAVE";
  std::string beam = mirdasco_beam();
  beam.replace(1, heading.size(), heading);
  for (const bool to_file : {false, true}) {
    Folder folder;
    write_file(folder.path / "trave.dat", beam);
    Launch launch = folder.launch();
    launch.args = {"trave.dat"};
    if (to_file) launch.args = {"-o", "report.txt", "trave.dat"};
    Session solve("mirdasco_solve", launch);
    const auto status = solve.wait_exit(5);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    if (to_file) {
      EXPECT_NE(read_file(folder.path / "report.txt").find(heading), std::string::npos);
      continue;
    }
    EXPECT_EQ(solve.output().find_first_of("\x1b\x07"), std::string::npos);
    // The report scrolls by: its bytes are looked at, not the screen.
    EXPECT_NE(solve.output().find("\u2190]0;pwned\u2022\u2190[2J TRAVE"), std::string::npos);
  }
}

// ---- Keys from a file -------------------------------------------------------------

// Answers kept in a file, one a line as an editor writes them, and given to
// the program as its standard input: each line end is Enter. Both programs
// go through a whole solution and end as they do at a keyboard.
TEST(KeysFromAFile, EachLineEndIsEnter) {
  struct Run {
    const char* program;
    std::string keys;
    const char* report;
  };
  const std::string pgdn = key_bytes("PgDn");
  const Run runs[] = {
      // The notice that there are no diagrams waits for a key, then choice 4.
      {"lorvante", "3trave.dat\nreport.txt\n 4", "RISOLUZIONE DI UNO SCHEMA DI TRAVE ELASTICA"},
      // CR LF line ends too; pages 2 to 5 left with PgDn, then no repeat.
      {"mirdasco", "1\r\nreport.txt\r\nCON\r\nSI\r\ntrave.dat\r\nNO\r\n\r\n" + pgdn + pgdn + pgdn + pgdn + pgdn +
                       "NO\r\n",
       "Campata  1"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.program);
    Folder folder;
    write_file(folder.path / "trave.dat", std::string(run.program) == "lorvante" ? lorvante_beam() : mirdasco_beam());
    write_file(folder.path / "keys.txt", run.keys);
    const std::string command = "cd '" + folder.path.string() + "' && TRAVI_GRAPHICS=none exec '" +
                                program_path(run.program).string() + "' < keys.txt > screen.out 2> error.txt";
    EXPECT_EQ(run_command({"/bin/sh", "-c", command}).first, 0) << read_file(folder.path / "error.txt");
    EXPECT_NE(read_file(folder.path / "report.txt").find(run.report), std::string::npos);
  }
}

// Keys that end where a field or a question waits for more: the run ends
// with the error report, it does not wait for ever (`timeout` stops a run
// that would).
TEST(KeysFromAFile, ThatEndInAFieldEndTheRun) {
  struct Run {
    const char* program;
    std::string keys;
  };
  const Run runs[] = {
      {"lorvante", "3trave"},        // in the data file's name field
      {"lorvante", "2NO\n"},         // in a field of the first page
      {"mirdasco", "1\nCON\nCON\nS"},  // in the first field of page 1
      {"mirdasco", "1\nCO"},          // in a question
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.program) + " " + testing::PrintToString(run.keys));
    Folder folder;
    write_file(folder.path / "keys.txt", run.keys);
    const std::string command = "cd '" + folder.path.string() + "' && TRAVI_GRAPHICS=none exec timeout 20 '" +
                                program_path(run.program).string() + "' < keys.txt > screen.out 2> error.txt";
    EXPECT_EQ(run_command({"/bin/sh", "-c", command}).first, 1);
    EXPECT_NE(read_file(folder.path / "error.txt").find("keyboard input ended"), std::string::npos)
        << read_file(folder.path / "error.txt");
  }
}

// ---- Multiplexers ----------------------------------------------------------------

// tmux takes an APC string for the pane's title: the graphics query is not
// sent there, and the title stays what it was.
TEST(Tmux, ThePaneTitleStaysAsItWas) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt));
  EXPECT_EQ(lorvante.pane_title().find("Gi="), std::string::npos) << lorvante.pane_title();
  lorvante.send_keys({"4"});
  EXPECT_EQ(lorvante.wait_exit(5), 0);
  EXPECT_EQ(lorvante.pane_title().find("Gi="), std::string::npos) << lorvante.pane_title();
}

}  // namespace
}  // namespace travi::e2e
