// Both programs under faults of the machine, the files and the terminal:
// full disks, missing printers, files that vanish, damaged data files,
// resizes and ending signals. Each case ends soundly: the error report
// with status 1 (or the run goes on), the terminal restored, no stored
// beam lost and no temporary file left behind.
#include <gtest/gtest.h>

#include <ostream>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/driver.h"
#include "console/platform/files.h"
#include "tests/e2e/scenarios.h"

namespace travi::e2e {
namespace {

namespace fs = std::filesystem;

// ---- Full disks, read-only folders, printers ----------------------------

TEST(Faults, AReportOnAFullDeviceEndsWithTheErrorReport) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Session lorvante("lorvante", folder.launch());
    lorvante_solve(lorvante, "beam.dat", "/dev/full");
    expect_error_end(lorvante, "No space left on device: /dev/full");
  }
  {
    Session mirdasco("mirdasco");
    mirdasco_settings(mirdasco, "/dev/full", "CON");
    mirdasco_page_one(mirdasco, "", "");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "pag.2", 25));
    mirdasco.type("1");
    mirdasco.press("Enter");
    mirdasco.type("300000");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "pag.3", 25));
    mirdasco.type("5");
    mirdasco.press("Enter");
    mirdasco.type("30");
    mirdasco.press("Enter");
    mirdasco.type("50");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "pag.4", 25));
    mirdasco.type("2");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "pag.5", 25));
    // The report's first line already meets the full device.
    mirdasco.press("PgDn");
    expect_error_end(mirdasco, "No space left on device: /dev/full");
  }
}

// Where a stored beam is written over and the disk refuses the bytes:
// the old file stays whole and nothing is left beside it.
struct StoreFault {
  const char* name;
  const char* fault;
  bool read_only_folder;  // else a file-size limit, which holds for root too; the folder is named
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const StoreFault& c, std::ostream* os) { *os << c.name; }
};

class StoreFaults : public ::testing::TestWithParam<StoreFault> {};

TEST_P(StoreFaults, LorvanteKeepsTheStoredBeam) {
  const StoreFault& c = GetParam();
  if (c.read_only_folder && geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  if (!c.read_only_folder) launch.file_size_limit = 16;
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  if (c.read_only_folder) chmod(folder.path.c_str(), 0555);
  lorvante_store(lorvante, "beam.dat", "beam.dat");
  expect_error_end(lorvante, std::string(c.fault) + ": " + (c.read_only_folder ? folder.path.string() : "beam.dat"));
  chmod(folder.path.c_str(), 0755);
  EXPECT_EQ(read_file(folder.path / "beam.dat"), lorvante_beam());
  EXPECT_EQ(listing(folder.path), std::vector<std::string>{"beam.dat"});
}

TEST_P(StoreFaults, MirdascoKeepsTheStoredBeam) {
  const StoreFault& c = GetParam();
  if (c.read_only_folder && geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Folder folder;
  write_file(folder.path / "trave.dat", mirdasco_beam());
  Launch launch = folder.launch();
  if (!c.read_only_folder) launch.file_size_limit = 16;
  Session mirdasco("mirdasco", launch);
  mirdasco_settings(mirdasco, "CON", "CON");
  if (c.read_only_folder) chmod(folder.path.c_str(), 0555);
  mirdasco_page_one(mirdasco, "trave.dat", "trave.dat");
  mirdasco.press("PgDn");
  mirdasco_pages_through(mirdasco);
  expect_error_end(mirdasco, std::string(c.fault) + ": " + (c.read_only_folder ? folder.path.string() : "trave.dat"));
  chmod(folder.path.c_str(), 0755);
  EXPECT_EQ(read_file(folder.path / "trave.dat"), mirdasco_beam());
  EXPECT_EQ(listing(folder.path), std::vector<std::string>{"trave.dat"});
}

INSTANTIATE_TEST_SUITE_P(Disk, StoreFaults,
                         ::testing::Values(StoreFault{"FileSizeLimit", "File too large", false},
                                           StoreFault{"ReadOnlyFolder", "folder not writable (Permission denied)", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A report past the file-size limit fails like one on a full disk: the
// error report, not a silent death by SIGXFSZ with the terminal raw.
TEST(Faults, AReportPastTheFileSizeLimitEndsWithTheErrorReport) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  launch.file_size_limit = 512;
  Session lorvante("lorvante", launch);
  lorvante_solve(lorvante, "beam.dat", "report.txt");
  expect_error_end(lorvante, "File too large: report.txt");
  EXPECT_EQ(fs::file_size(folder.path / "report.txt"), 512u);
}

// A data file name that leads to a device: the bytes go to the device (here
// a full one) and the name stays what it was.
TEST(Faults, ADataFileOnAFullDeviceIsWrittenInPlace) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  fs::create_symlink("/dev/full", folder.path / "full");
  Session lorvante("lorvante", folder.launch());
  lorvante_store(lorvante, "beam.dat", "full");
  expect_error_end(lorvante, "No space left on device: full");
  EXPECT_TRUE(fs::is_symlink(folder.path / "full"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(listing(folder.path), (std::vector<std::string>{"beam.dat", "full"}));
}

struct PrinterFault {
  const char* name;
  const char* setting;  // TRAVI_PRINTER
  const char* fault;
  bool found_at_open;  // else only when the bytes go, after the report
  const char* message;  // found at open: what is said before the name is asked again
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const PrinterFault& c, std::ostream* os) { *os << c.name; }
};

class PrinterFaults : public ::testing::TestWithParam<PrinterFault> {};

// A printer that cannot be opened is said so, and the destination asked
// for again; one that fails once written to ends the run.
TEST_P(PrinterFaults, AreSaidAtOpenOrEndTheRun) {
  const PrinterFault& c = GetParam();
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_PRINTER", c.setting}};
    Session lorvante("lorvante", launch);
    lorvante_solve(lorvante, "beam.dat", "PRN");
    if (c.found_at_open) {
      ASSERT_TRUE(shows(lorvante, c.message, 25));
    } else {
      // A command that starts takes the report; its failure shows on
      // closing, after the notice that stays until a key.
      past_held_screen(lorvante);
      expect_error_end(lorvante, c.fault);
    }
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"beam.dat"});
  }
  {
    Launch launch;
    launch.env = {{"TRAVI_PRINTER", c.setting}};
    Session mirdasco("mirdasco", launch);
    ASSERT_TRUE(shows(mirdasco, "Quale sistema di misura vuoi utilizzare ?", 0, 10));
    for (const char* answer : {"1", "lpt1", "CON"}) {
      mirdasco.type(answer);
      mirdasco.press("Enter");
    }
    if (c.found_at_open) {
      ASSERT_TRUE(shows(mirdasco, c.message));
      ASSERT_TRUE(shows(mirdasco, "      Dove vuoi inviati i risultati ?"));
      return;
    }
    mirdasco_page_one(mirdasco, "", "");
    mirdasco.press("PgDn");
    mirdasco.send("1\r300000");
    mirdasco.press("PgDn");
    mirdasco.send("5\r30\r50");
    mirdasco.press("PgDn");
    mirdasco.send("2");
    mirdasco.press("PgDn");
    mirdasco.press("PgDn");
    // The fault shows when the bytes go: after the report, after a hard
    // copy, or at the end, as soon as the command has gone.
    const std::string repeat = "Vuoi ripetere il calcolo (SI O NO) ";
    ASSERT_TRUE(mirdasco.wait_until(
        [&] { return mirdasco.row_text(1).starts_with(repeat) || mirdasco.output().find(": error: ") != std::string::npos; },
        15));
    if (mirdasco.row_text(1).starts_with(repeat)) mirdasco.send("NO\r");
    expect_error_end(mirdasco, c.fault);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Printer, PrinterFaults,
    ::testing::Values(PrinterFault{"MissingDevice", "/no/such/printer/lp0", "No such file or directory", true,
                                   "Impossibile aprire /no/such/printer/lp0: file o cartella inesistente"},
                      PrinterFault{"CommandThatFails", "|false", "printer command failed (exit status 1)", false, ""},
                      // Exits at once, with success, the report still in its pipe.
                      PrinterFault{"CommandThatTakesNothing", "|true",
                                   "printer command ended before taking all the bytes", false, ""},
                      PrinterFault{"MissingCommand", "|no-such-printer-command", "printer command cannot start", true,
                                   "Impossibile aprire no-such-printer-command: il comando di stampa non parte"}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer command that takes nothing and never ends, in `folder`: the
// launch that prints through it.
Launch with_stuck_printer_command(const Folder& folder) {
  write_file(folder.path / "printer.sh", "#!/bin/sh\necho $$ > printer.pid\nexec sleep 1000\n");
  fs::permissions(folder.path / "printer.sh", fs::perms::owner_all);
  Launch launch = folder.launch();
  launch.env = {{"TRAVI_PRINTER", "|./printer.sh"}};
  return launch;
}

// The pid of that command once it runs; 0 if it never did.
pid_t stuck_printer_command(Session& session, const Folder& folder) {
  pid_t command = 0;
  session.wait_until([&] {
    command = static_cast<pid_t>(std::atoi(read_file(folder.path / "printer.pid").c_str()));
    return command > 0;
  });
  return command;
}

// A printer that takes no bytes, or a command that never ends, does not hold
// the keyboard: Ctrl+C ends the run with the error report, and the command
// is ended too.
TEST(Faults, CtrlCEndsTheWaitForAPrinterThatTakesNothing) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  write_file(folder.path / "trave.dat", mirdasco_beam());
  {
    // A command that never ends, waited for once the report is in its pipe.
    Session lorvante("lorvante", with_stuck_printer_command(folder));
    lorvante_solve(lorvante, "beam.dat", "PRN");
    ASSERT_TRUE(shows(lorvante, "Impossibile visualizzare i diagrammi"));
    past_held_screen(lorvante);
    // The notice scrolls away; then the report channel closes and waits.
    ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.screen_text().find("Impossibile") == std::string::npos; }));
    const pid_t command = stuck_printer_command(lorvante, folder);
    ASSERT_GT(command, 0);
    lorvante.press("CtrlC");
    expect_error_end(lorvante, "printer interrupted: PRN");
    EXPECT_EQ(::kill(command, 0), -1) << "the printer command is still running";
  }
  {
    // A FIFO whose reader takes nothing: the hard copies fill it.
    const fs::path fifo = folder.path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_PRINTER", fifo.string()}, {"TRAVI_GRAPHICS", "2"}};
    Session mirdasco("mirdasco", launch);
    mirdasco_settings(mirdasco, "PRN", "PRN");
    mirdasco_page_one(mirdasco, "trave.dat", "");
    mirdasco.press("PgDn");
    mirdasco_pages_through(mirdasco);
    // Past the first hard copy, with the program asleep: it waits for the
    // FIFO (a FIFO is full by its pages, not by its bytes).
    const std::string wchan = "/proc/" + std::to_string(mirdasco.pid()) + "/wchan";
    int held = 0;
    ASSERT_TRUE(mirdasco.wait_until([&] {
      return ::ioctl(reader, FIONREAD, &held) == 0 && held > 40000 && read_file(wchan).find("poll") != std::string::npos;
    }, 15)) << "the printer holds " << held << " bytes:\n" << mirdasco.screen_text();
    mirdasco.press("CtrlC");
    expect_error_end(mirdasco, "printer interrupted: PRN");
    ::close(reader);
  }
}

// A printer command that takes nothing and never ends: an ending signal
// ends it too, instead of leaving it behind the program.
class PrinterCommandAtTheEnd : public ::testing::TestWithParam<int> {};

TEST_P(PrinterCommandAtTheEnd, IsEndedWithTheRun) {
  const int sig = GetParam();
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Session lorvante("lorvante", with_stuck_printer_command(folder));
  lorvante_solve(lorvante, "beam.dat", "PRN");
  const pid_t command = stuck_printer_command(lorvante, folder);
  ASSERT_GT(command, 0);
  lorvante.signal(sig);
  expect_signal_end(lorvante, sig);
  EXPECT_EQ(::kill(command, 0), -1) << "the printer command is still running";
}

INSTANTIATE_TEST_SUITE_P(Printer, PrinterCommandAtTheEnd, ::testing::Values(SIGINT, SIGHUP, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// ---- Files that vanish, files that are damaged --------------------------

// LORVANTE reads the data file as its name is confirmed, so a file removed
// after that costs nothing; MIRDASCO's page 1 says the file is gone and
// asks for the name again.
TEST(Faults, ADataFileRemovedAfterItsNameWasGiven) {
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Session lorvante("lorvante", folder.launch());
    lorvante_names(lorvante, "beam.dat", "report.txt");
    lorvante.settle();
    fs::remove(folder.path / "beam.dat");
    lorvante.press("Enter");
    past_held_screen(lorvante);
    ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"report.txt"});
    EXPECT_FALSE(read_file(folder.path / "report.txt").empty());
  }
  {
    Folder folder;
    write_file(folder.path / "trave.dat", mirdasco_beam());
    Session mirdasco("mirdasco", folder.launch());
    mirdasco_settings(mirdasco, "CON", "CON");
    mirdasco_page_one(mirdasco, "trave.dat", "");
    mirdasco.settle();
    fs::remove(folder.path / "trave.dat");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "Impossibile aprire trave.dat: file o cartella inesistente", 25));
    write_file(folder.path / "trave.dat", mirdasco_beam());
    mirdasco.press("PgDn");  // the cursor is back in the load name
    ASSERT_TRUE(shows(mirdasco, "pag.2", 25));
  }
}

// The report would replace the beam it reports: another spelling of the
// data file's name and another hard link to it are the same file, refused
// before anything is written; MIRDASCO's page 1 refuses a data file that is
// the results file the same way.
TEST(Faults, AReportOverTheDataFileIsRefusedUnderAnyName) {
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    fs::create_hard_link(folder.path / "beam.dat", folder.path / "link.dat");
    Session lorvante("lorvante", folder.launch());
    lorvante_names(lorvante, "beam.dat", "./beam.dat");
    lorvante.press("Enter");
    ASSERT_TRUE(shows(lorvante, "il file dei dati: indicarne un altro", 25));
    lorvante.type("link.dat");
    lorvante.press("Enter");
    lorvante.type("report.txt");
    lorvante.press("Enter");
    ASSERT_TRUE(lorvante.wait_until([&] { return fs::exists(folder.path / "report.txt"); }, 15));
    past_held_screen(lorvante);
    ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 15));
    EXPECT_EQ(read_file(folder.path / "beam.dat"), lorvante_beam());
    EXPECT_FALSE(read_file(folder.path / "report.txt").empty());
  }
  {
    Folder folder;
    Session mirdasco("mirdasco", folder.launch());
    mirdasco_settings(mirdasco, "r.txt", "CON");
    mirdasco_page_one(mirdasco, "", "./r.txt");  // 10 characters fit
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "quello dei risultati o dei diagrammi", 25));
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"r.txt"});
  }
}

struct BadFile {
  const char* name;
  std::string lorvante;  // bytes of a LORVANTE beam file
  std::string mirdasco;  // bytes of a MIRDASCO beam file, none when it is read
  const char* fault;
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

std::string heading_line(const std::string& rest) { return "\"" + std::string(60, 'H') + "\"," + rest + "\r\n"; }

// A line of digits as long as a data file may be, and a file beyond that.
const std::string megabyte(1000000, '9');
const std::string megabytes(4 << 20, '9');

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedWithTheErrorReport) {
  const BadFile& c = GetParam();
  {
    Folder folder;
    write_file(folder.path / "beam.dat", c.lorvante);
    Session lorvante("lorvante", folder.launch());
    // The data file is read as its name is given: one too large ends the
    // run there, before the destination is asked.
    if (std::string(c.fault).starts_with(TOO_LARGE_A_FILE)) {
      ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
      lorvante.type("3");
      ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
      lorvante.type("beam.dat");
      lorvante.press("Enter");
    } else {
      lorvante_solve(lorvante, "beam.dat", "report.txt");
    }
    expect_error_end(lorvante, c.fault);
    EXPECT_NE(lorvante.output().find(": beam.dat\r\n"), std::string::npos);
  }
  if (!c.mirdasco.empty()) {
    Folder folder;
    write_file(folder.path / "trave.dat", c.mirdasco);
    Session mirdasco("mirdasco", folder.launch());
    mirdasco_settings(mirdasco, "CON", "CON");
    mirdasco_page_one(mirdasco, "trave.dat", "");
    mirdasco.press("PgDn");
    expect_error_end(mirdasco, c.fault);
    EXPECT_NE(mirdasco.output().find(": trave.dat\r\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Data, BadFiles,
    ::testing::Values(
        BadFile{"NulBytes", std::string("1.5,.0625,3\0" "00000,2\r\n", 21), heading_line(std::string("2,3\0" "00000", 9)),
                "not a number"},
        BadFile{"MegabyteLine", "1.5,.0625," + megabyte + ",2\r\n", heading_line("2," + megabyte),
                "line 1, item 3: \"999999999999999999999...\" is too large"},
        BadFile{"MegabytesFile", "1.5,.0625," + megabytes + ",2\r\n", heading_line("2," + megabytes),
                "too large for a data file (over 1 MB)"},
        BadFile{"HugeNumber", "1.5,.0625,1E+40,2\r\n", heading_line("2,1E+40"), "line 1, item 3: \"1E+40\" is too large"},
        BadFile{"BeyondDouble", "1.5,.0625,1E+999,2\r\n", heading_line("2,1E+999"), "line 1, item 3: \"1E+999\" is too large"},
        BadFile{"NotANumberText", "1.5,.0625,NaN,2\r\n", heading_line("2,NaN"), "not a number"},
        BadFile{"InfinityText", "1.5,.0625,Inf,2\r\n", heading_line("2,-Inf"), "not a number"},
        // MIRDASCO takes a count below 1 as it stands, and page 2 asks again.
        BadFile{"NegativeCount", "1.5,.0625,300000,-3\r\n", "", "count -3 is not a whole number"},
        BadFile{"HugeCount", "1.5,.0625,300000,3E+38\r\n", heading_line("3E+38,300000"), "count 3E+38 is not a whole"},
        BadFile{"CountWithoutData", "1.5,.0625,300000,2\r\n", heading_line("2,300000"), "input past end of file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no data files, named to the batch tools: refused at once,
// never waited for (a FIFO without a writer) nor read without end.
TEST(Faults, NoFileThatIsNotADataFileIsWaitedForOrReadWithoutEnd) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  ASSERT_EQ(::mkfifo((folder.path / "fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  const Case cases[] = {
      {{"fifo"}, "not a regular file (a FIFO): fifo"},
      {{"/dev/zero"}, "not a regular file (a character device): /dev/zero"},
      {{"-o", "fifo", "beam.dat"}, "not a regular file (a FIFO): fifo"},
  };
  for (const Case& c : cases) {
    Launch launch = folder.launch();
    launch.args = c.args;
    Session solve("lorvante_solve", launch);
    const auto status = solve.wait_exit(5);
    ASSERT_TRUE(status) << "still running: " << c.report;
    EXPECT_EQ(status->code, 1) << c.report;
    EXPECT_NE(solve.output().find("lorvante_solve: error: " + c.report), std::string::npos) << solve.output();
  }
}

// A FIFO named as the data file or as the report, at LORVANTE's solution
// prompt: refused at once in the program's words, never waited for.
TEST(Faults, AFifoNamedAsAFileIsRefusedAtOnce) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  ASSERT_EQ(::mkfifo((folder.path / "fifo").c_str(), 0600), 0);
  // The message lives on the bottom row for a moment: its words are looked
  // for in the output, each close behind the one before (the renderer
  // skips the blanks that were there already).
  const auto said = [](const std::string& out) {
    std::size_t at = 0;
    for (const char* word : {"Impossibile", "aprire", "fifo:", "non", "\u00e8", "un", "file", "normale"}) {
      const std::size_t next = out.find(word, at);
      if (next == std::string::npos || (at > 0 && next - at > 16)) return false;
      at = next + std::string(word).size();
    }
    return true;
  };
  for (const auto& [data, report] : {std::pair{"fifo", "report.txt"}, std::pair{"beam.dat", "fifo"}}) {
    Session lorvante("lorvante", folder.launch());
    ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
    lorvante.type("3");
    ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
    lorvante.type(std::string(data) + "\r" + report + "\r");
    EXPECT_TRUE(lorvante.wait_until([&] { return said(lorvante.output()); })) << data << " " << report;
  }
}

// The batch tools write their reports straight to the destination: a
// TMPDIR that does not exist changes nothing.
TEST(Faults, TheBatchToolsNeedNoTemporaryFolder) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  launch.args = {"-o", "report.txt", "beam.dat"};
  launch.env = {{"TMPDIR", "/no/such/folder"}};
  Session solve("lorvante_solve", launch);
  const auto status = solve.wait_exit(5);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0) << solve.output();
  EXPECT_NE(read_file(folder.path / "report.txt").find("SOLLECITAZIONI E DEFORMAZIONI"), std::string::npos);
}

// ---- Resizes ---------------------------------------------------------------

// The terminal made smaller than 80x25 and then given back its size: the
// request to enlarge it meanwhile, then exactly the screen that was there.
void expect_screen_comes_back(Session& session, int rows, int columns) {
  session.settle();
  const std::string before = session.screen_text();
  const CursorState cursor = session.cursor();
  session.resize(rows, columns);
  ASSERT_TRUE(shows(session, enlarge));
  session.resize(25, 80);
  ASSERT_TRUE(session.wait_until([&] { return session.screen_text() == before; }, 5))
      << "before:\n" << before << "\nafter:\n" << session.screen_text();
  session.settle();
  EXPECT_EQ(session.screen_text(), before);
  // A field's cursor blinks, so its visibility is compared once the blink
  // comes round to the phase it was in.
  const auto same_cursor = [&] {
    const CursorState now = session.cursor();
    return now.row == cursor.row && now.column == cursor.column && now.visible == cursor.visible &&
           now.shape == cursor.shape;
  };
  EXPECT_TRUE(session.wait_until(same_cursor, 2))
      << "cursor at " << session.cursor().row << "," << session.cursor().column
      << (session.cursor().visible ? " shown" : " hidden") << ", was at " << cursor.row << "," << cursor.column
      << (cursor.visible ? " shown" : " hidden");
}

TEST(Resize, LorvanteMenuFieldAndDiagram) {
  Folder folder;
  write_file(folder.path / "beam.dat", lorvante_beam());
  Launch launch = folder.launch();
  launch.env = {{"TRAVI_GRAPHICS", "2"}};  // diagrams in braille cells
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  expect_screen_comes_back(lorvante, 20, 60);

  lorvante.type("3");
  ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
  lorvante.type("beam");
  expect_screen_comes_back(lorvante, 25, 79);
  lorvante.type(".dat");  // the field goes on where it was
  lorvante.press("Enter");
  ASSERT_TRUE(shows(lorvante, "CON=schermo", 14));
  EXPECT_EQ(lorvante.text_at(10, 50, 12), "beam.dat    ");
  lorvante.type("report.txt");
  const std::size_t before_diagrams = lorvante.output().size();
  lorvante.press("Enter");

  ASSERT_TRUE(picture_shown(lorvante, before_diagrams));
  expect_screen_comes_back(lorvante, 24, 80);
  // Each key brings the next diagram, and after the third the title frame.
  for (const char* title : {"TAGLIO", "ABBASSAMENTO"}) {
    lorvante.press("Enter");
    ASSERT_TRUE(shows(lorvante, title, 1));
    ASSERT_TRUE(shows(lorvante, "premere un tasto per continuare", 25));
  }
  lorvante.press("Enter");
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24));
  lorvante.type("4");
  const auto status = lorvante.wait_exit(5);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

// What is typed while the request to enlarge hides the screen goes nowhere:
// the user could not see the field it would land in.
TEST(Resize, KeysTypedUnderTheRequestAreDropped) {
  Session lorvante("lorvante");
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.type("3");
  ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
  lorvante.type("beam");
  lorvante.settle();
  lorvante.resize(20, 60);
  ASSERT_TRUE(shows(lorvante, enlarge));
  lorvante.type("XYZ");
  lorvante.settle();
  lorvante.resize(25, 80);
  ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
  lorvante.type(".dat");
  lorvante.settle();
  EXPECT_EQ(lorvante.text_at(10, 50, 12), "beam.dat    ");
}

TEST(Resize, MirdascoQuestionAndPageField) {
  Session mirdasco("mirdasco");
  ASSERT_TRUE(shows(mirdasco, "Quale sistema di misura vuoi utilizzare ?", 0, 10));
  expect_screen_comes_back(mirdasco, 20, 60);
  mirdasco.type("1");
  mirdasco.press("Enter");
  mirdasco.type("CON");
  mirdasco.press("Enter");
  mirdasco.type("CON");
  mirdasco.press("Enter");
  ASSERT_TRUE(shows(mirdasco, "pag.1", 25));
  mirdasco.type("s");
  expect_screen_comes_back(mirdasco, 10, 100);
  mirdasco.type("i");
  mirdasco.press("Enter");
  mirdasco.settle();
  EXPECT_EQ(mirdasco.screen_text().find("Devi rispondere SI o NO"), std::string::npos);
}

// The diagram's pause waits while the terminal is too small, and the
// picture comes back whole.
TEST(Resize, MirdascoDiagram) {
  Folder folder;
  write_file(folder.path / "trave.dat", mirdasco_beam());
  Launch launch = folder.launch();
  launch.env = {{"TRAVI_GRAPHICS", "2"}};
  Session mirdasco("mirdasco", launch);
  mirdasco_settings(mirdasco, "CON", "CON");
  mirdasco_page_one(mirdasco, "trave.dat", "");
  mirdasco.press("PgDn");
  const std::size_t before = mirdasco.output().size();
  mirdasco_pages_through(mirdasco);
  past_held_screen(mirdasco);
  ASSERT_TRUE(picture_shown(mirdasco, before));
  expect_screen_comes_back(mirdasco, 20, 60);
  ASSERT_TRUE(shows(mirdasco, "Vuoi ripetere il calcolo (SI O NO) ", 1, 15));
}

// ---- Ending signals ---------------------------------------------------------

class EndingSignals : public ::testing::TestWithParam<int> {};

// While a stored beam is being edited and while a diagram is shown: the
// stored beam as it was, and nothing beside it.
TEST_P(EndingSignals, LorvanteWhileEditingAndDuringADiagram) {
  const int sig = GetParam();
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Session lorvante("lorvante", folder.launch());
    ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
    lorvante.type("2");
    ASSERT_TRUE(shows(lorvante, "INDICAZIONI SUI FILES", 3));
    lorvante.send("SI\rbeam.dat\rbeam.dat");
    lorvante.press("F9");
    ASSERT_TRUE(shows(lorvante, "DATI GEOMETRICI ED ELASTICI", 3));
    lorvante.type("2.5");
    lorvante.settle();
    lorvante.signal(sig);
    expect_signal_end(lorvante, sig);
    EXPECT_EQ(read_file(folder.path / "beam.dat"), lorvante_beam());
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"beam.dat"});
  }
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_GRAPHICS", "2"}};
    Session lorvante("lorvante", launch);
    lorvante_names(lorvante, "beam.dat", "report.txt");
    const std::size_t before = lorvante.output().size();
    lorvante.press("Enter");
    ASSERT_TRUE(picture_shown(lorvante, before));
    lorvante.settle();
    lorvante.signal(sig);
    expect_signal_end(lorvante, sig);
    EXPECT_EQ(read_file(folder.path / "beam.dat"), lorvante_beam());
    // The report was written before the diagram; the signal must not lose it.
    EXPECT_NE(read_file(folder.path / "report.txt").find("SOLLECITAZIONI E DEFORMAZIONI"), std::string::npos);
  }
}

TEST_P(EndingSignals, MirdascoWhileEditingAndDuringADiagram) {
  const int sig = GetParam();
  {
    Folder folder;
    write_file(folder.path / "trave.dat", mirdasco_beam());
    Session mirdasco("mirdasco", folder.launch());
    mirdasco_settings(mirdasco, "CON", "CON");
    mirdasco_page_one(mirdasco, "trave.dat", "trave.dat");
    mirdasco.press("PgDn");
    ASSERT_TRUE(shows(mirdasco, "pag.2", 25));
    mirdasco.type("NUOVA");
    mirdasco.settle();
    mirdasco.signal(sig);
    expect_signal_end(mirdasco, sig);
    EXPECT_EQ(read_file(folder.path / "trave.dat"), mirdasco_beam());
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"trave.dat"});
  }
  {
    Folder folder;
    write_file(folder.path / "trave.dat", mirdasco_beam());
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_GRAPHICS", "2"}};
    Session mirdasco("mirdasco", launch);
    mirdasco_settings(mirdasco, "CON", "CON");
    mirdasco_page_one(mirdasco, "trave.dat", "trave.dat");
    mirdasco.press("PgDn");
    const std::size_t before = mirdasco.output().size();
    mirdasco_pages_through(mirdasco);
    past_held_screen(mirdasco);
    // The first diagram: its picture is on the screen for its pause.
    ASSERT_TRUE(picture_shown(mirdasco, before));
    mirdasco.signal(sig);
    expect_signal_end(mirdasco, sig);
    EXPECT_EQ(listing(folder.path), std::vector<std::string>{"trave.dat"});
  }
}

// What was printed before the signal is on the paper whole: LORVANTE's
// report while its first diagram waits; MIRDASCO's report and both hard
// copies at the repeat question. None of it waits in a buffer the signal
// would throw away.
TEST_P(EndingSignals, LeaveWhatWasPrintedWhole) {
  const int sig = GetParam();
  {
    Folder folder;
    write_file(folder.path / "beam.dat", lorvante_beam());
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_GRAPHICS", "2"}, {"TRAVI_PRINTER", (folder.path / "paper").string()}};
    Session lorvante("lorvante", launch);
    lorvante_names(lorvante, "beam.dat", "PRN");
    const std::size_t before = lorvante.output().size();
    lorvante.press("Enter");
    ASSERT_TRUE(picture_shown(lorvante, before));
    lorvante.signal(sig);
    expect_signal_end(lorvante, sig);
    const std::string paper = read_file(folder.path / "paper");
    EXPECT_EQ(paper, test::fixture("lorvante", "report_example_international.txt"));
  }
  {
    Folder folder;
    write_file(folder.path / "trave.dat", mirdasco_beam());
    Launch launch = folder.launch();
    launch.env = {{"TRAVI_GRAPHICS", "2"}, {"TRAVI_PRINTER", (folder.path / "paper").string()}};
    Session mirdasco("mirdasco", launch);
    mirdasco_settings(mirdasco, "PRN", "PRN");
    mirdasco_page_one(mirdasco, "trave.dat", "");
    mirdasco.press("PgDn");
    mirdasco_pages_through(mirdasco);
    ASSERT_TRUE(shows(mirdasco, "Vuoi ripetere il calcolo (SI O NO) ", 1, 30));
    mirdasco.signal(sig);
    expect_signal_end(mirdasco, sig);
    const std::string paper = read_file(folder.path / "paper");
    // Each hard copy: ESC 3 24, 80 bit-image lines of ESC K and 400 bytes, ESC 3 36.
    constexpr std::size_t hard_copy = 3 + 80 * 406 + 3;
    ASSERT_GT(paper.size(), 2 * hard_copy);
    EXPECT_EQ(paper.substr(paper.size() - 3), "\x1b" "3$");
    EXPECT_EQ(paper.substr(paper.size() - 2 * hard_copy, 3), "\x1b" "3\x18");
    EXPECT_NE(paper.find("RISOLUZIONE DI UNO SCHEMA DI TRAVE CONTINUA"), std::string::npos);
  }
}

// Every signal whose default action would end the program.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignals,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                           SIGPROF, SIGXCPU),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace travi::e2e
