// Every graphics frame of both programs in a stock xterm in VT340 mode, as
// a user starts it (80x25, its default settings but the one below), on a
// virtual X display, driven by key events: read back from the window, each
// frame covers the text area, and none of the terminal's own background
// shows inside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"
#include "tests/test_support.h"

extern char** environ;

namespace travi::e2e {
namespace {

bool installed(const std::string& command) {
  return run_command({"sh", "-c", "command -v " + command}).first == 0;
}

// Starts `args` with `env` as its whole environment, its output thrown
// away; `keep_fd` stays open in it.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env, int keep_fd = -1) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) dup2(null, fd);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keep_fd) close(fd);
    std::vector<std::string> a = args, e = env;
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    for (auto& s : e) envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// A process of the test's own, ended with it.
struct Started {
  explicit Started(pid_t pid) : pid(pid) {}
  ~Started() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  pid_t pid;
};

// Ours, without the project's settings or a multiplexer's, with `more`.
std::vector<std::string> environment_with(const std::vector<std::string>& more) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TRAVI_", 0) == 0 || entry.rfind("TMUX", 0) == 0 || entry.rfind("STY=", 0) == 0 ||
        entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("LANG=", 0) == 0 || entry.rfind("LC_", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

// An X server of its own in memory, on the first free display number,
// which the server picks and tells itself.
class VirtualDisplay {
 public:
  VirtualDisplay() : server_(listening(told_)) {
    close(told_[1]);
    std::string number;
    char c;
    while (read(told_[0], &c, 1) == 1 && c != '\n') number += c;
    close(told_[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name = ":" + number;
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  std::string name;

 private:
  static pid_t listening(int (&told)[2]) {
    if (pipe(told) != 0) throw std::runtime_error("pipe");
    return start({"Xvfb", "-displayfd", std::to_string(told[1]), "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                 environment_with({}), told[1]);
  }

  int told_[2] = {-1, -1};  // the server writes its display number here
  Started server_;
};

// An image of a window in xwd's format: 32-bit TrueColor pixels.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

int shift_of(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) { return ((pixel & mask) >> shift_of(mask)) & 0xFF; }

// The header's words: 0 its size, 4 and 5 the image's width and height, 7
// the pixels' byte order, 11 bits a pixel, 12 bytes a line, 14 to 16 the
// colour masks, 19 the colour map's entries after the header.
Image xwd_image(const std::string& file) {
  if (file.size() < 100) throw std::runtime_error("no xwd image");
  auto word = [&](int i) { return big_endian(file, static_cast<std::size_t>(4 * i)); };
  Image image;
  image.width = static_cast<int>(word(4));
  image.height = static_cast<int>(word(5));
  if (word(11) != 32) throw std::runtime_error("not 32 bits a pixel");
  const std::size_t line = word(12), start = word(0) + 12 * word(19);
  if (file.size() < start + line * static_cast<std::size_t>(image.height)) throw std::runtime_error("xwd image cut short");
  const bool msb_first = word(7) != 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * line + 4 * static_cast<std::size_t>(x);
      std::uint32_t pixel = big_endian(file, at);
      if (!msb_first) pixel = __builtin_bswap32(pixel);
      image.rgb.push_back(channel(pixel, word(14)) << 16 | channel(pixel, word(15)) << 8 | channel(pixel, word(16)));
    }
  }
  return image;
}

// The one setting changed from xterm's defaults: its colour 0, which the
// programs clear the screen with, is a dark grey instead of black, so that
// the terminal's own black can be told from a frame's black in the window.
constexpr std::uint32_t terminal_black = 0x202020;
constexpr std::uint32_t frame_black = 0x000000;  // every frame's background

// xterm's text area lies inside its internal border, 2 pixels by default.
constexpr int border = 2;

struct Coverage {
  int cell_width = 0, cell_height = 0;
  double picture = 0;         // of the text area, the box around the frame's black
  int terminal_pixels = 0;    // inside that box, in the terminal's black
  int background_cells = 0;   // of the text area, all in the terminal's background
  bool whole() const { return picture >= 0.9 && terminal_pixels == 0 && background_cells == 0; }
};

struct Box {
  int left, right, top, bottom;  // pixels of the text area, inclusive
};

// The terminal's background is white, as is a frame's white: it shows
// through where a whole cell is of it, anywhere in the text area.
Coverage coverage(const Image& image) {
  Coverage c;
  c.cell_width = (image.width - 2 * border) / 80;
  c.cell_height = (image.height - 2 * border) / 25;
  const int width = 80 * c.cell_width, height = 25 * c.cell_height;
  const auto at = [&](int x, int y) { return image.at(border + x, border + y); };
  Box box{width, -1, height, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y) != frame_black) continue;
      box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y), std::max(box.bottom, y)};
    }
  }
  if (box.right < 0) return c;
  c.picture = static_cast<double>(box.right - box.left + 1) * (box.bottom - box.top + 1) / (width * height);
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) c.terminal_pixels += at(x, y) == terminal_black;
  const std::uint32_t background = image.at(0, 0);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const int x0 = column * c.cell_width, y0 = row * c.cell_height;
      bool all_background = true;
      for (int y = 0; y < c.cell_height && all_background; ++y)
        for (int x = 0; x < c.cell_width && all_background; ++x) all_background = at(x0 + x, y0 + y) == background;
      c.background_cells += all_background;
    }
  }
  return c;
}

// Whether the program has drawn its first screen: the terminal cleared in
// its black (or a frame's) over half the text area at least, not the
// white of a fresh xterm with its cursor.
bool drawn(const Image& image) {
  const int width = image.width - 2 * border, height = image.height - 2 * border;
  int dark = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = image.at(border + x, border + y);
      dark += pixel == terminal_black || pixel == frame_black;
    }
  return 2 * dark >= width * height;
}

// xdotool commands, each with its argument: ("type", text), ("key", name).
using Inputs = std::vector<std::pair<std::string, std::string>>;

bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  return !(stat >> number >> name >> state) || state == "Z";
}

// A program in xterm -ti vt340 at 80x25 on `display`, working in `folder`.
// Keys reach it as X key events made by the server's XTEST extension, to
// the window under the pointer, as xterm ignores events sent to it.
class Xterm {
 public:
  Xterm(const VirtualDisplay& display, const std::string& program, const Folder& folder)
      : display_(display.name),
        told_(folder.path / "xterm-started"),
        xterm_(start({"xterm", "-ti", "vt340", "-geometry", "80x25+0+0", "-xrm", "*color0: #202020", "-e", "sh",
                      "-c", "cd \"$1\" && echo \"$WINDOWID $$\" > \"$2\" && exec \"$0\"",
                      program_path(program).string(), folder.path.string(), told_.string()},
                     environment_with({"DISPLAY=" + display.name, "LANG=C.UTF-8", "TRAVI_GRAPHICS=auto"}))) {}

  // The program ends first, by its id, while xterm still holds it; xterm
  // ends with it or is ended after it.
  ~Xterm() {
    if (program_ <= 0) return;
    kill(program_, SIGTERM);
    if (!wait_for([&] { return gone(program_); }, 10)) kill(program_, SIGKILL);
  }
  Xterm(const Xterm&) = delete;
  Xterm& operator=(const Xterm&) = delete;

  // xterm's window and the program's id, as the shell in xterm told them,
  // and the pointer over the window.
  bool started() {
    const bool told = wait_for([&] {
      std::ifstream(told_) >> window_ >> program_;
      return !window_.empty() && program_ > 0;
    });
    return told && xdotool({"mousemove", "10", "10"});
  }

  std::optional<Image> capture() const {
    const auto [status, file] = run_command({"xwd", "-display", display_, "-id", window_, "-nobdrs", "-silent"});
    if (status != 0) return std::nullopt;
    return xwd_image(file);
  }

  // One xdotool run each, as `type` takes every word after it as text.
  bool send(const Inputs& inputs) const {
    for (const auto& [command, argument] : inputs)
      if (!xdotool({command, argument})) return false;
    return true;
  }

 private:
  bool xdotool(const std::vector<std::string>& commands) const {
    std::vector<std::string> args{"env", "DISPLAY=" + display_, "xdotool"};
    args.insert(args.end(), commands.begin(), commands.end());
    return run_command(args).first == 0;
  }

  std::string display_;
  std::filesystem::path told_;
  Started xterm_;
  std::string window_;
  pid_t program_ = -1;
};

struct Seen {
  std::optional<Image> frame;
  Coverage closest;  // of the captures other than the frame before, the most covered one
};

// The next frame: a window image that holds still over two captures, is
// not the frame before, and covers the text area in the frame's black
// with none of the terminal's colours inside.
Seen next_frame(const Xterm& xterm, const std::optional<Image>& before) {
  Seen seen;
  std::optional<Image> last;
  wait_for(
      [&] {
        std::optional<Image> now = xterm.capture();
        if (!now || (before && before->rgb == now->rgb)) return false;
        const Coverage shown = coverage(*now);
        if (shown.picture >= seen.closest.picture) seen.closest = shown;
        const bool still = last && last->rgb == now->rgb;
        last = std::move(now);
        if (!still || !shown.whole()) return false;
        seen.frame = last;
        return true;
      },
      20);
  return seen;
}

struct Frame {
  std::string name;
  Inputs then;  // typed once the frame has been read
};

struct Walk {
  std::string name, program;
  std::string fixture_folder, fixture, data_file;  // copied into the working folder
  Inputs first;  // typed once the program has drawn its first screen
  std::vector<Frame> frames;
};

// LORVANTE's opening picture, then choice 3 with the report to a file and
// its three diagrams, each until a key; MIRDASCO's settings with the
// results to a file and the diagrams on the screen, the stored beam
// loaded on page 1 and the five pages left with PgDn, then its two
// diagrams, each for a while.
const Walk walks[] = {
    {"Lorvante", "lorvante", "lorvante", "example_beam.dat", "beam.dat", {},
     {{"opening picture",
       {{"type", "3"}, {"type", "beam.dat"}, {"key", "Return"}, {"type", "report.txt"}, {"key", "Return"}}},
      {"MOMENTO", {{"key", "Return"}}},
      {"TAGLIO", {{"key", "Down"}}},
      {"ABBASSAMENTO", {{"key", "Return"}}}}},
    {"Mirdasco", "mirdasco", "mirdasco", "two_spans.dat", "trave.dat",
     {{"type", "1"}, {"key", "Return"}, {"type", "report.txt"}, {"key", "Return"}, {"type", "CON"}, {"key", "Return"},
      {"type", "si"}, {"key", "Return"}, {"type", "trave.dat"}, {"key", "Return"}, {"type", "no"}, {"key", "Return"},
      {"key", "Next"}, {"key", "Next"}, {"key", "Next"}, {"key", "Next"}, {"key", "Next"}},
     {{"moment diagram", {}}, {"shear diagram", {}}}},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

class XtermFrames : public ::testing::TestWithParam<Walk> {};

TEST_P(XtermFrames, EachCoversTheTextAreaOnTheFramesBlack) {
  for (const char* command : {"Xvfb", "xterm", "xwd", "xdotool"})
    if (!installed(command)) GTEST_SKIP() << command << " is not installed";
  const Walk& walk = GetParam();
  Folder folder;
  std::filesystem::copy_file(test::fixture_path(walk.fixture_folder, walk.fixture), folder.path / walk.data_file);
  VirtualDisplay display;
  Xterm xterm(display, walk.program, folder);
  ASSERT_TRUE(xterm.started()) << "xterm did not start the program";
  const auto first_screen = [&] {
    const std::optional<Image> now = xterm.capture();
    return now && drawn(*now);
  };
  ASSERT_TRUE(wait_for(first_screen, 30)) << "the program drew no screen";
  ASSERT_TRUE(xterm.send(walk.first));
  std::optional<Image> before;
  for (const Frame& frame : walk.frames) {
    const Seen seen = next_frame(xterm, before);
    ASSERT_TRUE(seen.frame) << frame.name << ": at best the frame covered " << seen.closest.picture * 100
                            << " % of the text area, with " << seen.closest.terminal_pixels
                            << " pixels of the terminal's black inside, and " << seen.closest.background_cells
                            << " cells of its background";
    // Whole cells inside the border, whose background the frame's black differs from.
    const Image& image = *seen.frame;
    const Coverage shown = coverage(image);
    EXPECT_EQ(image.width, 80 * shown.cell_width + 2 * border) << frame.name;
    EXPECT_EQ(image.height, 25 * shown.cell_height + 2 * border) << frame.name;
    EXPECT_NE(image.at(0, 0), frame_black) << frame.name;
    before = seen.frame;
    ASSERT_TRUE(xterm.send(frame.then)) << frame.name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, XtermFrames, ::testing::ValuesIn(walks),
                         [](const ::testing::TestParamInfo<Walk>& info) { return info.param.name; });

}  // namespace
}  // namespace travi::e2e
