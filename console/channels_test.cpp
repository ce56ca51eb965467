/*
 * Drives the numbered channels from open to close and checks the bytes that arrive, the values
 * read back, or the error thrown. Most tests share a fixture that gives each one a fresh temporary
 * folder and a console working on the system's files; a few use an in-memory platform instead. The
 * order of calls is part of what is tested: report lines must be on disk while the channel is
 * still open, whereas a replacement file must show only after its close. Expected lines end in CR
 * LF, so files are read and stored in binary.
 */
#include "console/channels.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "console/console.h"
#include "console/platform/headless.h"
#include "console/platform/system_files.h"
#include "console/run_error.h"

namespace travi {
namespace {

namespace fs = std::filesystem;

// The headless backend on the system's files, for what the channels do
// with real files, devices and printers.
class DiskPlatform : public HeadlessPlatform {
 public:
  // Where "PRN" and "LPT1" go from the next open on.
  void use_printer(const std::string& setting) { system_.emplace(setting); }
  // The reference names the object now held in the optional. use_printer destroys that object and
  // builds another, so set the printer before opening the channel that needs it.
  Files& files() override { return *system_; }

 private:
  // Built in place from the start, so files() has an object to return even in a test that calls no
  // use_printer.
  std::optional<SystemFiles> system_{std::in_place, ""};
};

class ChannelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/channels_test.XXXXXX";
    // A fatal failure here keeps the test body from running with an empty folder, where path("x")
    // would be a name relative to the working folder.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // Channels go first, so that a test that stopped halfway has none open on files in the folder
    // being removed.
    close_all_channels(con);
    fs::remove_all(folder);
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }
  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void store(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file when
    // store returns. Earlier content is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Lists whatever is in the folder, including files a test did not ask for, which is how
  // leftovers are caught. The order is unspecified, so sort before comparing more than one name.
  std::vector<std::string> files_in_folder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }
  // The run error that `action` throws.
  template <typename Action>
  static RunError run_error_of(Action action) {
    // Only RunError is caught; any other exception passes through and fails the test by itself.
    try {
      action();
    } catch (const RunError& error) {
      return error;
    }
    ADD_FAILURE() << "no RunError";
    // An empty error lets the caller's comparisons go on after the failure has been recorded.
    return RunError("", "");
  }

  fs::path folder;
  DiskPlatform platform;
  // Declared after platform because it holds a reference to it: members are destroyed in reverse
  // order, and the console's destructor still closes channels on the platform.
  Console con{platform};
};

TEST_F(ChannelsTest, RecordLineIsExactAndReadsBack) {
  const std::string file = path("beam.dat");
  open_channel(con, 1, file, Direction::output);
  // The comma and blank inside the text must not split it on reading, which is what the quotes in
  // the file are for. Numbers carry no quotes and no zero before the point.
  write_record(con, 1, {"A, B", 2.0f, -0.5f});
  close_channel(con, 1);
  EXPECT_EQ(contents(file), "\"A, B\",2,-.5\r\n");

  open_channel(con, 1, file, Direction::input);
  std::string text;
  float two = 0, half = 0;
  read_items(con, 1, {&text, &two, &half});
  close_channel(con, 1);
  EXPECT_EQ(text, "A, B");
  EXPECT_EQ(two, 2.0f);
  EXPECT_EQ(half, -0.5f);
}

TEST_F(ChannelsTest, RecordOfTextsAndNumbersWithoutSignBlank) {
  const std::string file = path("r.dat");
  open_channel(con, 1, file, Direction::output);
  // 12345678 has eight digits and is written with seven: the last 8 rounds the 7 before it up,
  // giving 1.234568E+07.
  write_record(con, 1, {std::string(" x "), 7.0f, 0.0625f, 12345678.0f});
  write_record(con, 1, {1.5f});
  close_channel(con, 1);
  EXPECT_EQ(contents(file), "\" x \",7,.0625,1.234568E+07\r\n1.5\r\n");
}

TEST_F(ChannelsTest, ReadsLinuxLinesBlanksAndNumberForms) {
  struct Case {
    const char* file;
    std::vector<float> numbers;  // read after the two texts
  };
  // Each file starts with the same two texts; the separators, line ends and number forms vary. A D
  // exponent counts like an E, so 4D-1 is 0.4, and 1E-60 is too small for a float and reads as
  // zero.
  const Case cases[] = {
      {"\"x, y\" , abc  \r\n  1 , 2.5 \r\n-3E2,4D-1\r\n+.5,5.\r\n", {1, 2.5f, -300, 0.4f, 0.5f, 5}},
      {"\"x, y\",abc\n1,2.5\n-3e+2 ,  4d-1\n\n+.5,5.", {1, 2.5f, -300, 0.4f, 0.5f, 5}},
      {"  \"x, y\"\nabc,1E-60\n\n\n  -1E-60,0\n", {0, -0.0f, 0}},
      // A byte-order mark, as some Windows editors put before UTF-8 text.
      {"\xEF\xBB\xBF\"x, y\",abc\r\n1,2.5\r\n", {1, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = path("in.dat");
    store(file, c.file);
    open_channel(con, 1, file, Direction::input);
    std::string quoted, plain;
    read_items(con, 1, {&quoted, &plain});
    EXPECT_EQ(quoted, "x, y");
    EXPECT_EQ(plain, "abc");
    for (float expected : c.numbers) {
      // None of the files holds 99, so a target left unwritten shows up.
      float value = 99;
      // One call for each number, so the reading position has to carry over between calls.
      read_items(con, 1, {&value});
      EXPECT_EQ(value, expected);
      // 0 and -0 compare equal, so the sign needs its own check; -1E-60 must give -0.
      EXPECT_EQ(std::signbit(value), std::signbit(expected));
    }
    close_channel(con, 1);
  }
}

TEST_F(ChannelsTest, TextTargetTakesItemText) {
  const std::string file = path("t.dat");
  // A text target gets the characters as they stand, so 12.50 keeps its last zero and loses only
  // the blank after it. The unclosed quote takes the comma too, and ends with its line.
  store(file, "\"\",12.50 , \"unclosed, still\r\nnext\r\n");
  open_channel(con, 1, file, Direction::input);
  std::string empty = "?", number, unclosed, next;
  read_items(con, 1, {&empty, &number, &unclosed, &next});
  EXPECT_EQ(empty, "");
  EXPECT_EQ(number, "12.50");
  EXPECT_EQ(unclosed, "unclosed, still");
  EXPECT_EQ(next, "next");
}

// The fault names the item by its line and its place on the line, says
// what it is, and shows a long one by its start.
TEST_F(ChannelsTest, ItemThatIsNotANumberStopsTheRun) {
  // Forty digits alone would be a number beyond the float range and get the "too large" fault; the
  // x added below makes it no number at all.
  const std::string long_item(40, '7');
  struct Case {
    std::string item;
    std::string fault;
  };
  const Case cases[] = {
      {"abc", "line 3, item 2: \"abc\" is not a number"},
      {"1.2.3", "line 3, item 2: \"1.2.3\" is not a number"},
      {"1E", "line 3, item 2: \"1E\" is not a number"},
      {"- 1", "line 3, item 2: \"- 1\" is not a number"},
      {"\"\"", "line 3, item 2: \"\" is not a number"},
      {"1E99", "line 3, item 2: \"1E99\" is too large"},
      {"-1E39", "line 3, item 2: \"-1E39\" is too large"},
      {long_item + "x", "line 3, item 2: \"777777777777777777777...\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string file = path("bad.dat");
    store(file, "0\r\n\r\n1," + c.item + ",3\r\n");  // lines counted as an editor shows them
    open_channel(con, 1, file, Direction::input);
    float zero = 0, first = 0, second = 0;
    RunError error = run_error_of([&] { read_items(con, 1, {&zero, &first, &second}); });
    EXPECT_EQ(error.fault(), c.fault);
    EXPECT_EQ(error.file(), file);
    // Targets ahead of the faulty item have already received their values when the error is
    // thrown.
    EXPECT_EQ(first, 1.0f);
    close_channel(con, 1);
  }
  // Two commas in a row enclose an empty item; it is reported as a fault and not skipped.
  store(path("gap.dat"), "1,,3\r\n");
  open_channel(con, 1, path("gap.dat"), Direction::input);
  float a, b;
  EXPECT_EQ(run_error_of([&] { read_items(con, 1, {&a, &b}); }).fault(), "line 1, item 2: \"\" is not a number");
}

TEST_F(ChannelsTest, FileThatEndsEarly) {
  // The end may come after a line end, straight after the last digit, after blank lines and
  // blanks, or at once. All four must give the same fault.
  for (const char* text : {"1,2\r\n", "1,2", "1,2\r\n\r\n   ", ""}) {
    SCOPED_TRACE(text);
    const std::string file = path("short.dat");
    store(file, text);
    open_channel(con, 1, file, Direction::input);
    std::vector<float> values(3);
    // The empty file has no first two items to take, so it goes straight to the read that must
    // fail.
    if (*text != '\0') read_items(con, 1, {&values[0], &values[1]});
    RunError error = run_error_of([&] { read_items(con, 1, {&values[2]}); });
    EXPECT_EQ(error.fault(), "input past end of file");
    EXPECT_EQ(error.file(), file);
    close_channel(con, 1);
  }
}

TEST_F(ChannelsTest, NamesThatCannotBeOpened) {
  RunError missing = run_error_of([&] { open_channel(con, 1, path("none.dat"), Direction::input); });
  EXPECT_EQ(missing.fault(), std::strerror(ENOENT));
  EXPECT_EQ(missing.file(), path("none.dat"));

  RunError no_folder = run_error_of([&] { open_channel(con, 2, path("no/out.txt"), Direction::output); });
  EXPECT_EQ(no_folder.fault(), std::strerror(ENOENT));

  // Trailing blanks do not count as part of a name, so a name of blanks alone is the same as none.
  for (const char* empty : {"", "    "}) {
    RunError error = run_error_of([&] { open_channel(con, 3, empty, Direction::output); });
    EXPECT_EQ(error.fault(), "missing file name");
  }
  // A failed open must leave no entry behind, or its channel number would stay in use.
  EXPECT_TRUE(con.channels.open.empty());
}

TEST_F(ChannelsTest, OutputFileIsEmptiedAndNameLosesTrailingBlanks) {
  const std::string file = path("report.txt");
  // Longer than the new text, so any old bytes left after it would show in the comparison.
  store(file, "an older and much longer report\r\n");
  open_channel(con, 2, file + "   ", Direction::output);
  print_to(con, 2, {"new"}, true);
  close_channel(con, 2);
  EXPECT_EQ(contents(file), "new\r\n");
  // The listing proves that the blanks were dropped and did not become part of a second file's
  // name.
  EXPECT_EQ(files_in_folder(), std::vector<std::string>{"report.txt"});
}

TEST_F(ChannelsTest, ScreenAndPrinterNamesInAnyCase) {
  for (const char* name : {"CON", "con", "Con  "}) {
    EXPECT_TRUE(names_screen(name)) << name;
    EXPECT_FALSE(names_printer(name)) << name;
  }
  for (const char* name : {"PRN", "prn", "lpt1", "LPT1 "}) {
    EXPECT_TRUE(names_printer(name)) << name;
    EXPECT_FALSE(names_screen(name)) << name;
  }
  // Only blanks at the end are ignored. A blank in front, an extension or one more letter makes it
  // an ordinary file name.
  for (const char* name : {"CONX", "con.txt", " CON", "LPT2", "PRN.DAT"}) {
    EXPECT_FALSE(names_screen(name) || names_printer(name)) << name;
  }

  // No file named con or prn appears in the working folder.
  HeadlessPlatform in_memory;
  Console run(in_memory);
  open_channel(run, 1, "con", Direction::output);
  open_channel(run, 2, "prn", Direction::output);
  print_to(run, 1, {"screen"}, false);
  print_to(run, 2, {"paper"}, true);
  close_channel(run, 1);
  close_channel(run, 2);
  EXPECT_EQ(read_cell(run, 1, 1), 's');
  EXPECT_EQ(in_memory.disk.printed, "paper\r\n");
  EXPECT_TRUE(in_memory.disk.all().empty());
}

TEST_F(ChannelsTest, PrintItemsNumbersAndTabs) {
  const std::string file = path("tabs.txt");
  open_channel(con, 2, file, Direction::output);
  // After "abc" the next column is 4, so six blanks bring the x to column 10.
  print_to(con, 2, {"abc", TabTo{10}, "x"}, true);
  // Twelve characters leave the column at 13, already past 5, so the tab starts a new line and
  // puts four blanks before the y.
  print_to(con, 2, {"abcdefghijkl", TabTo{5}, "y"}, true);
  print_to(con, 2, {"ab"}, false);  // the column carries over
  // The first tab counts from column 3, after the "ab" of the previous call. Once c is in column 6
  // the second tab to 6 lies behind, so d goes to the next line.
  print_to(con, 2, {TabTo{6}, "c", TabTo{6}, "d"}, true);
  // A tab to the current column adds nothing. Unlike in a record, a printed number has a blank
  // after it, and a positive one has a blank in front in place of the sign.
  print_to(con, 2, {TabTo{1}, 2.0f, -0.5f, "|"}, true);
  close_channel(con, 2);
  EXPECT_EQ(contents(file),
            "abc      x\r\n"
            "abcdefghijkl\r\n    y\r\n"
            "ab   c\r\n     d\r\n"
            " 2 -.5 |\r\n");
}

TEST_F(ChannelsTest, EachChannelKeepsItsColumn) {
  open_channel(con, 1, path("one.txt"), Direction::output);
  open_channel(con, 2, path("two.txt"), Direction::output);
  print_to(con, 1, {"12345678"}, false);
  print_to(con, 2, {"1"}, false);
  // Channel 1 stands at column 9 and must start a new line to reach column 4, while channel 2
  // stands at 2 and needs just two blanks. A shared column would get one of them wrong.
  print_to(con, 1, {TabTo{4}, "a"}, false);
  print_to(con, 2, {TabTo{4}, "b"}, false);
  close_channel(con, 1);
  close_channel(con, 2);
  EXPECT_EQ(contents(path("one.txt")), "12345678\r\n   a");
  EXPECT_EQ(contents(path("two.txt")), "1  b");
}

// A report line reaches the system as it is written, so a full disk shows
// at once, naming the file.
TEST_F(ChannelsTest, FullDiskFailsAtTheFirstLine) {
  // This Linux device opens normally but refuses every write with ENOSPC, which stands for a full
  // disk.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  open_channel(con, 2, "/dev/full", Direction::output);
  RunError error = run_error_of([&] { print_to(con, 2, {"a report line"}, true); });
  EXPECT_EQ(error.fault(), std::strerror(ENOSPC));
  EXPECT_EQ(error.file(), "/dev/full");
}

TEST_F(ChannelsTest, ReportLinesAreInTheFileBeforeItCloses) {
  const std::string file = path("report.txt");
  open_channel(con, 2, file, Direction::output);
  print_to(con, 2, {"a report line"}, true);
  // Read while the channel is still open, so the line cannot have been waiting for the close.
  EXPECT_EQ(contents(file), "a report line\r\n");
  close_channel(con, 2);
}

TEST_F(ChannelsTest, ReplacementAppearsWholeOnClose) {
  const std::string file = path("beam.dat");
  store(file, "old\r\n");
  ::chmod(file.c_str(), 0640);
  open_channel(con, 1, file, Direction::replace);
  write_record(con, 1, {"new", 1.0f});
  // Until the close, readers of the name still see the complete old file.
  EXPECT_EQ(contents(file), "old\r\n");
  close_channel(con, 1);
  EXPECT_EQ(contents(file), "\"new\",1\r\n");
  // The replacement takes over the old file's 0640; a new file under the common umask of 022 would
  // have 0644. The mask leaves only the nine permission bits to compare.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(files_in_folder(), std::vector<std::string>{"beam.dat"});
}

// A file-size limit makes the write fail for root as well.
TEST_F(ChannelsTest, FailedReplacementKeepsTheOldFile) {
  const std::string file = path("beam.dat");
  store(file, "old\r\n");
  open_channel(con, 1, file, Direction::replace);
  // Each record takes 22 bytes, so the 2200 bytes in all do not fit under the 1000-byte limit set
  // below.
  for (int line = 0; line < 100; ++line) write_record(con, 1, {"a line of a beam", 1.0f});

  // The limit is lowered only after the records are written and is restored before the checks, so
  // the fault must come from the close, and the test's own output is not affected.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1000;
  // By default this signal ends the process. When it is ignored, the write fails with EFBIG
  // instead and the error can be reported.
  auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  RunError error = run_error_of([&] { close_channel(con, 1); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);

  EXPECT_EQ(error.fault(), std::strerror(EFBIG));
  EXPECT_EQ(error.file(), file);
  EXPECT_EQ(contents(file), "old\r\n");
  EXPECT_EQ(files_in_folder(), std::vector<std::string>{"beam.dat"});
}

TEST_F(ChannelsTest, UnfinishedReplacementIsDroppedOnTheErrorPath) {
  const std::string file = path("beam.dat");
  store(file, "old\r\n");
  open_channel(con, 1, file, Direction::replace);
  open_channel(con, 2, path("report.txt"), Direction::output);
  write_record(con, 1, {"half"});
  print_to(con, 2, {"written so far"}, true);
  // The two channels end differently: the replacement is discarded and the old file stays, while
  // the report keeps what was printed so far.
  close_all_channels(con);
  EXPECT_TRUE(con.channels.open.empty());
  EXPECT_EQ(contents(file), "old\r\n");
  EXPECT_EQ(contents(path("report.txt")), "written so far\r\n");

  {
    HeadlessPlatform other_platform;
    Console other{other_platform};
    open_channel(other, 1, file, Direction::replace);
    write_record(other, 1, {"dropped"});
  }
  EXPECT_EQ(contents(file), "old\r\n");
  std::vector<std::string> left = files_in_folder();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"beam.dat", "report.txt"}));
}

std::string every_byte() {
  std::string bytes;
  // The counter is an int because a char could not reach 256 and the loop would not end. The
  // string includes the zero byte, so it must not pass through C string functions.
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  return bytes;
}

TEST_F(ChannelsTest, PrinterFileGetsEveryByteUnchanged) {
  const std::string printed = path("printer.out");
  platform.use_printer(printed.c_str());
  set_printer_width(con, 96);
  EXPECT_EQ(con.channels.printer_width, 96);
  // Longer than the width of 96, and printed after 256 other bytes; the expected output has no
  // break, so the width must not wrap or cut what goes to the printer.
  const std::string long_line(120, '=');

  open_channel(con, 2, "PRN", Direction::output);
  print_to(con, 2, {"\x1bM"}, true);
  print_to(con, 2, {every_byte(), long_line}, true);
  close_channel(con, 2);
  // Later print jobs follow on the same paper.
  open_channel(con, 3, "LPT1", Direction::output);
  print_to(con, 3, {"second"}, true);
  close_channel(con, 3);
  EXPECT_EQ(contents(printed), "\x1bM\r\n" + every_byte() + long_line + "\r\nsecond\r\n");
}

TEST_F(ChannelsTest, TwoPrinterChannelsKeepTheirOrder) {
  const std::string printed = path("printer.out");
  platform.use_printer(printed.c_str());
  open_channel(con, 2, "PRN", Direction::output);
  open_channel(con, 3, "LPT1", Direction::output);
  print_to(con, 2, {"report"}, true);
  print_to(con, 3, {"diagram"}, true);
  // Closing one printer channel must leave the other usable, and the lines must come out in the
  // order they were printed, not grouped by channel.
  close_channel(con, 3);
  print_to(con, 2, {"end"}, true);
  close_channel(con, 2);
  EXPECT_EQ(contents(printed), "report\r\ndiagram\r\nend\r\n");
}

TEST_F(ChannelsTest, PrinterCommandGetsTheBytesOnItsInput) {
  // A setting that starts with a bar is a command, with or without blanks after the bar. The %s
  // becomes the output file, which both commands overwrite.
  for (const char* command : {"|dd of=%s status=none", "| tee  %s"}) {
    SCOPED_TRACE(command);
    const std::string printed = path("spool.out");
    char setting[512];
    std::snprintf(setting, sizeof setting, command, printed.c_str());
    platform.use_printer(setting);
    open_channel(con, 2, "prn", Direction::output);
    print_to(con, 2, {every_byte()}, true);
    // The file is compared straight after this, so the close has to wait until the command has
    // finished writing.
    close_channel(con, 2);
    EXPECT_EQ(contents(printed), every_byte() + "\r\n");
  }
}

TEST_F(ChannelsTest, PrinterCommandThatFails) {
  std::signal(SIGPIPE, SIG_DFL);  // a stray SIGPIPE would end the test run

  platform.use_printer("|false");
  open_channel(con, 2, "PRN", Direction::output);
  print_to(con, 2, {"lost"}, true);
  // The exit status is known only once the command has ended, so it is the close that reports it.
  RunError failed = run_error_of([&] { close_channel(con, 2); });
  EXPECT_EQ(failed.fault(), "printer command failed (exit status 1)");
  EXPECT_EQ(failed.file(), "PRN");

  platform.use_printer("|head -c 1");
  open_channel(con, 2, "LPT1", Direction::output);
  const std::string page(4096, 'x');
  RunError gone = run_error_of([&] {
    // These 4 MiB far exceed what a pipe holds, so the writer is sure to notice that head has
    // gone. Whether a print or the close notices first is left open, so both are inside the
    // action.
    for (int i = 0; i < 1024; ++i) print_to(con, 2, {page}, true);
    close_channel(con, 2);
  });
  EXPECT_EQ(gone.fault(), "printer command ended before taking all the bytes");
  EXPECT_EQ(gone.file(), "LPT1");
  // If a print threw, close_channel was not reached, so whatever is still open is dropped here.
  close_all_channels(con);
  EXPECT_TRUE(con.channels.open.empty());

  platform.use_printer("|no-such-printer-command-here");
  // A command that cannot start is reported by the open itself, with the system's reason, and
  // leaves no channel behind.
  RunError missing = run_error_of([&] { open_channel(con, 2, "PRN", Direction::output); });
  EXPECT_EQ(missing.fault(), std::string("printer command cannot start (") + std::strerror(ENOENT) + ")");
  EXPECT_TRUE(con.channels.open.empty());
}

TEST_F(ChannelsTest, NoPrinterWithoutSettingOrDevice) {
  // With a real printer device present the open could succeed, so the test does not apply there.
  for (const char* device : {"/dev/usb/lp0", "/dev/lp0"}) {
    if (::access(device, W_OK) == 0) GTEST_SKIP() << device << " is there";
  }
  RunError error = run_error_of([&] { open_channel(con, 2, "Prn ", Direction::output); });
  EXPECT_EQ(error.fault(), "printer not available");
  EXPECT_EQ(error.file(), "Prn");
}

TEST_F(ChannelsTest, ScreenShowsControlBytesAsGlyphs) {
  locate(con, 5, 1);
  open_channel(con, 2, "CON", Direction::output);
  // The escape byte and the three characters after it fill columns 1 to 4 as plain cells. The tab
  // adds three blanks and the x lands in column 8.
  print_to(con, 2, {"\x1b[2J", TabTo{8}, "x"}, true);
  print_to(con, 2, {"next"}, false);
  close_channel(con, 2);
  const std::string expected = "\x1b[2J   x";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read_cell(con, 5, static_cast<int>(i) + 1), static_cast<unsigned char>(expected[i]));
  }
  EXPECT_EQ(read_cell(con, 6, 1), 'n');
  EXPECT_EQ(con.screen.cursor.row, 6);
  EXPECT_EQ(con.screen.cursor.column, 5);
}

TEST_F(ChannelsTest, ChannelNumbersMisusedByTheProgram) {
  // Misuse of a channel number by the calling code is a std::logic_error, distinct from the
  // RunError that files and printers give.
  EXPECT_THROW(print_to(con, 4, {"x"}, true), std::logic_error);
  EXPECT_THROW(close_channel(con, 4), std::logic_error);
  open_channel(con, 1, path("out.txt"), Direction::output);
  EXPECT_THROW(open_channel(con, 1, path("other.txt"), Direction::output), std::logic_error);
  float value;
  // The refused second open has left channel 1 as it was, open for output, so reading from it is
  // refused too.
  EXPECT_THROW(read_items(con, 1, {&value}), std::logic_error);
  close_channel(con, 1);
  open_channel(con, 1, path("out.txt"), Direction::input);
  EXPECT_THROW(write_record(con, 1, {1.0f}), std::logic_error);
  close_channel(con, 1);
  EXPECT_THROW(close_channel(con, 1), std::logic_error);
}

// A name typed with an accented letter (code page 437) is a UTF-8 name on
// the system; the bytes written keep their code page.
TEST(TypedNames, ReachTheSystemAsUtf8) {
  HeadlessPlatform platform;
  Console con(platform);
  con.channels.typed_names = true;
  open_channel(con, 1, "perch\x82.txt", Direction::output);
  print_to(con, 1, {"perch\x82"}, false);
  close_channel(con, 1);
  // Byte 0x82 is é in code page 437, which is C3 A9 in UTF-8. Only the name is converted; the
  // content keeps the single byte.
  EXPECT_EQ(platform.disk.content("perch\xC3\xA9.txt"), "perch\x82");
  open_channel(con, 1, "perch\x82.txt", Direction::input);
  EXPECT_TRUE(is_channel_file(con, 1, "perch\x82.txt"));
  close_channel(con, 1);
  try {
    open_channel(con, 1, "citt\x85.dat", Direction::input);
    ADD_FAILURE() << "opened";
  } catch (const OpenError& e) {
    EXPECT_EQ(e.file(), "citt\x85.dat");  // as typed, for the screen
  }
}

}  // namespace
}  // namespace travi
