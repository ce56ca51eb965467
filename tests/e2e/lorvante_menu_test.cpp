// LORVANTE's title frame and menu, driven through a real terminal emulator.
#include <gtest/gtest.h>

#include <ostream>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/e2e/driver.h"

namespace travi::e2e {
namespace {

// The title frame as the user sees it, row by row.
std::string framed(const std::string& text, int column) {
  std::string row = "│";
  for (int c = 2; c < column; ++c) row += ' ';
  row += text;
  for (int c = column + static_cast<int>(text.size()); c < 80; ++c) row += ' ';
  return row + "│";
}

std::string ruled(const std::string& left, const std::string& right) {
  std::string row = left;
  for (int i = 0; i < 78; ++i) row += "─";
  return row + right;
}

std::vector<std::string> title_frame() {
  std::vector<std::string> rows(25, framed("", 2));
  rows[0] = ruled("┌", "┐");
  rows[1] = framed("CATTEDRA DI ORDELMI", 31);
  rows[4] = ruled("├", "┤");
  rows[5] = framed("TRAVE ELASTICA SU SUOLO ELASTICO", 25);
  rows[7] = framed("METODO  DI WINKLER", 32);
  rows[8] = ruled("├", "┤");
  rows[10] = framed("ELENCO DEI PROGRAMMI", 31);
  rows[12] = framed("1 - CALCOLO INERZIA DELLA TRAVE", 26);
  rows[14] = framed("2 - IMMISSIONE INTERATTIVA DEI", 26);
  rows[15] = framed("DATI DELLA TRAVE", 35);
  rows[17] = framed("3 - RISOLUZIONE DELLA TRAVE CON", 26);
  rows[18] = framed("INGRESSO DATI DA FILE", 33);
  rows[20] = framed("4 - TERMINE ELABORAZIONE", 26);
  rows[22] = ruled("├", "┤");
  rows[23] = framed("INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO", 16);
  rows[24] = ruled("└", "┘");
  return rows;
}

const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";

void expect_title_frame(const Session& session) {
  const std::vector<std::string> want = title_frame();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.row_text(row), want[row - 1]) << "row " << row;
}

void expect_terminal_restored(const Session& session) {
  const termios modes = session.tty_modes();
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_TRUE(modes.c_iflag & ICRNL);
  EXPECT_TRUE(modes.c_oflag & OPOST);
  EXPECT_TRUE(session.cursor().visible);
  // The extended key mode turned on at start is off again.
  const std::string& out = session.output();
  EXPECT_NE(out.find("\x1b[>4;2m"), std::string::npos);
  EXPECT_NE(out.rfind("\x1b[>4;0m"), std::string::npos);
  EXPECT_GT(out.rfind("\x1b[>4;0m"), out.rfind("\x1b[>4;2m"));
}

TEST(LorvanteMenu, TitleFrameRowByRowInLightGreyOnBlack) {
  Session lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  lorvante.settle();
  expect_title_frame(lorvante);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const ScreenCell cell = lorvante.cell(row, column);
      ASSERT_EQ(cell.foreground, 7) << row << "," << column;
      ASSERT_EQ(cell.background, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(lorvante.bells(), 0);
}

TEST(LorvanteMenu, RefusedKeysChimeAndChangeNothing) {
  Session lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24));
  lorvante.settle();
  const std::string before = lorvante.screen_text();
  const CursorState cursor = lorvante.cursor();
  // Alt+1 and Alt+4 are extended keys of their own, not the choices 1 and 4.
  const std::vector<std::string> refused = {"0", "5", "a", "Enter", "Esc", "F9", "Up", "Alt1", "Alt4"};
  for (std::size_t i = 0; i < refused.size(); ++i) {
    if (refused[i].size() == 1) lorvante.type(refused[i]);
    else lorvante.press(refused[i]);
    // The chime is two tones: two bells for each refused key.
    ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.bells() == 2 * static_cast<int>(i + 1); }, 3))
        << refused[i] << ": " << lorvante.bells() << " bells";
  }
  lorvante.settle();
  EXPECT_EQ(lorvante.screen_text(), before);
  EXPECT_EQ(lorvante.cursor().row, cursor.row);
  EXPECT_EQ(lorvante.cursor().column, cursor.column);
  EXPECT_FALSE(lorvante.wait_exit(0.1));
}

TEST(LorvanteMenu, ChoiceFourEndsTheRunAndLeavesItsLastWordOnScreen) {
  Session lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24));
  lorvante.type("4");
  const auto status = lorvante.wait_exit(5);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  for (int row = 1; row <= 25; ++row) {
    const std::string text = lorvante.row_text(row);
    if (row == 12) EXPECT_EQ(lorvante.text_at(12, 32, 18), "FINE  ELABORAZIONE");
    else EXPECT_EQ(text.find_first_not_of(' '), std::string::npos) << "row " << row << ": " << text;
  }
  EXPECT_EQ(lorvante.cursor().row, 13);  // the shell goes on below the last word
  EXPECT_EQ(lorvante.bells(), 0);
  expect_terminal_restored(lorvante);
}

struct Ending {
  const char* name;
  int signal;       // sent to the program, or 0 to press Ctrl+C
  bool exits;       // exits with 128 + signal, else dies of it
  int expected;
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }
};

class LorvanteEnding : public testing::TestWithParam<Ending> {};

TEST_P(LorvanteEnding, RestoresTheTerminalAndKeepsTheScreen) {
  const Ending& ending = GetParam();
  Session lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24));
  lorvante.settle();
  if (ending.signal == 0) lorvante.press("CtrlC");
  else lorvante.signal(ending.signal);
  const auto status = lorvante.wait_exit(5);
  ASSERT_TRUE(status);
  if (ending.exits) {
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, ending.expected);
  } else {
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, ending.expected);
  }
  expect_terminal_restored(lorvante);
  // The last screen stays, moved up one row so that the shell goes on
  // below its bottom row.
  const std::vector<std::string> frame = title_frame();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(lorvante.row_text(row), frame[row]) << "row " << row;
  EXPECT_EQ(lorvante.cursor().row, 25);
  EXPECT_EQ(lorvante.cursor().column, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, LorvanteEnding,
                         testing::Values(Ending{"SIGTERM", SIGTERM, true, 128 + SIGTERM},
                                         Ending{"SIGINT", SIGINT, true, 128 + SIGINT},
                                         Ending{"SIGHUP", SIGHUP, true, 128 + SIGHUP},
                                         Ending{"CtrlC", 0, true, 128 + SIGINT},
                                         Ending{"SIGSEGV", SIGSEGV, false, SIGSEGV},
                                         Ending{"SIGABRT", SIGABRT, false, SIGABRT}),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(LorvanteMenu, OpeningPictureForThreeSecondsThenTheWholeTitleFrame) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "auto"}};  // no sixel here: drawn in text cells
  const auto start = std::chrono::steady_clock::now();
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.row_text(1).find_first_not_of(' ') != std::string::npos; }, 2));
  EXPECT_EQ(lorvante.screen_text().find("INSERIRE"), std::string::npos);
  EXPECT_FALSE(lorvante.cursor().visible);
  // Mode 12 on the whole 80 x 25 grid: the two lines of its 30-row grid
  // land on rows 12 and 14 at their own columns, written as characters,
  // bright white on black, over the blue middle of the innermost frame,
  // drawn as lit blue dots on black.
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.row_text(14).find("INGEGNERIA") != std::string::npos; }, 2))
      << lorvante.screen_text();
  EXPECT_EQ(lorvante.text_at(12, 23, 36), " UNIVERSITA` DEGLI STUDI DI VESSANO ") << lorvante.screen_text();
  EXPECT_EQ(lorvante.text_at(14, 28, 24), " FACOLTA` DI INGEGNERIA ") << lorvante.screen_text();
  const ScreenCell letter = lorvante.cell(12, 24);
  EXPECT_EQ(letter.text, "U");
  EXPECT_EQ(letter.foreground, 15);
  EXPECT_EQ(letter.background, 0);
  for (int row = 7; row <= 9; ++row) {
    for (int column = 22; column <= 60; ++column) {
      const ScreenCell inside = lorvante.cell(row, column);
      EXPECT_EQ(inside.text, "\u28FF") << row << "," << column;
      EXPECT_EQ(inside.foreground, 4) << row << "," << column;
      EXPECT_EQ(inside.background, 0) << row << "," << column;
    }
  }
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 3.0);
  EXPECT_LT(seconds, 6.0);  // generous: test machines may be busy
  lorvante.settle();
  expect_title_frame(lorvante);  // nothing of the picture is left over
}

// The big-endian width and height of a PNG file's header.
std::pair<int, int> png_size(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  return {word(16), word(20)};
}

TEST(LorvanteMenu, OpeningPictureSnapshotAtTheSizeOfModeTwo) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "2"}, {"TRAVI_SNAPSHOTS", "shots"}};
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24));
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(lorvante.work_dir() / "shots")) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(png_size(shots[0]), std::make_pair(640, 200));
  lorvante.settle();
  expect_title_frame(lorvante);
}

TEST(LorvanteMenu, OpeningPictureAsSixelOnATerminalThatHasIt) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "auto"}};
  // A sixel terminal of 10 x 20 pixel cells.
  launch.answers = {{"\x1b[16t", "\x1b[6;20;10t"}, {"\x1b[c", "\x1b[?62;4;22c"}};
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.output().find("\x1bP") != std::string::npos; }, 3));
  // At the top left, over 80 columns by 24 rows.
  const std::string& out = lorvante.output();
  const std::size_t picture = out.find("\x1bP");
  EXPECT_EQ(out.substr(picture - 3, 3), "\x1b[H");
  EXPECT_EQ(out.substr(out.find('"', picture), 13), "\"1;1;800;480#");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24));
  lorvante.settle();
  expect_title_frame(lorvante);
}

// kitty's graphics protocol comes before sixel where the terminal has both.
TEST(LorvanteMenu, OpeningPictureInKittyGraphicsOnATerminalThatHasIt) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "auto"}, {"TMUX", ""}, {"STY", ""}};
  launch.answers = {{"\x1b_Gi=31", "\x1b_Gi=31;OK\x1b\\"}, {"\x1b[c", "\x1b[?62;4;22c"}};
  Session lorvante("lorvante", launch);
  const std::string placed = "\x1b[H\x1b_Ga=d,q=2\x1b\\\x1b_Ga=T,f=100,c=80,r=25,C=1,q=2,m=";
  ASSERT_TRUE(lorvante.wait_until([&] { return lorvante.output().find(placed) != std::string::npos; }, 3));
  EXPECT_EQ(lorvante.output().find("\x1bP"), std::string::npos);  // no sixel besides
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 10, 24));
  // The picture is deleted before the title frame is drawn.
  EXPECT_NE(lorvante.output().find("\x1b_Ga=d,q=2\x1b\\\x1b[0m\x1b[H\x1b[2J", lorvante.output().find(placed) + 1),
            std::string::npos);
  lorvante.settle();
  expect_title_frame(lorvante);
}

TEST(LorvanteMenu, SmallTerminalAsksToBeEnlargedAndResumesWhenResized) {
  Launch launch;
  launch.rows = 20;
  launch.columns = 60;
  Session lorvante("lorvante", launch);
  ASSERT_TRUE(lorvante.wait_for_text("Ingrandire il terminale", 5)) << lorvante.screen_text();
  EXPECT_TRUE(lorvante.wait_for_text("(ora 60x20)", 1));
  lorvante.resize(25, 80);
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24)) << lorvante.screen_text();
  lorvante.settle();
  expect_title_frame(lorvante);
  lorvante.type("4");
  ASSERT_TRUE(lorvante.wait_exit(5));
}

TEST(LorvanteMenu, UnderTmux) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession lorvante("lorvante");
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt));
  const std::vector<std::string> want = title_frame();
  std::vector<std::string> shown = lorvante.capture();
  ASSERT_GE(shown.size(), 25u);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(shown[row - 1], want[row - 1]) << "row " << row;
  lorvante.send_keys({"4"});
  EXPECT_EQ(lorvante.wait_exit(5), 0);
  shown = lorvante.capture();
  ASSERT_GE(shown.size(), 12u);
  EXPECT_EQ(shown[11].substr(31, 18), "FINE  ELABORAZIONE");
}

}  // namespace
}  // namespace travi::e2e

namespace travi::e2e {
namespace {

// A data file that ends early: a fault once the file is open ends the run.
TEST(LorvanteRun, FileFaultEndsWithTheReportBelowTheLastScreen) {
  Session lorvante("lorvante");
  {
    std::ofstream(lorvante.work_dir() / "corto.dat", std::ios::binary) << "1.5,.0625,300000,2\r\n";
  }
  ASSERT_TRUE(lorvante.wait_for_text(bottom_prompt, 5, 24));
  lorvante.type("3");
  ASSERT_TRUE(lorvante.wait_for_text("Nome del file che contiene i dati", 5));
  lorvante.type("corto.dat");
  lorvante.press("Enter");
  ASSERT_TRUE(lorvante.wait_for_text("Unita` di uscita", 5));
  lorvante.type("report.txt");
  lorvante.press("Enter");
  const auto status = lorvante.wait_exit(5);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 1);
  // The prompts stay; the report follows on the first row below them.
  int last_prompt_row = 0;
  for (int row = 1; row <= 25; ++row) {
    if (lorvante.row_text(row).find("CON=schermo") != std::string::npos) last_prompt_row = row;
  }
  ASSERT_GT(last_prompt_row, 0) << lorvante.screen_text();
  const std::string report = lorvante.row_text(last_prompt_row + 1);
  EXPECT_EQ(report.rfind("lorvante: error: ", 0), 0u) << report;
  EXPECT_NE(report.find("input past end of file: corto.dat"), std::string::npos) << report;
  expect_terminal_restored(lorvante);
}

}  // namespace
}  // namespace travi::e2e
