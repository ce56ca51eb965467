// LORVANTE's opening picture in a stock xterm in VT340 mode, as a user
// starts it (its default settings, 80x25), on a virtual X display: read
// back from the window, the picture covers the text area, and none of the
// terminal's own background shows inside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/scenarios.h"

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

// xterm's text area lies inside its internal border, 2 pixels by default.
constexpr int border = 2;

struct Coverage {
  int cell_width = 0, cell_height = 0;
  double picture = 0;         // of the text area, the box around the picture's blue
  int background_cells = 0;   // cells all in the terminal's own background
};

// The opening picture draws in blue on black; the title frame after it
// has no blue at all.
bool blue(std::uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return b >= 64 && b > 2 * std::max(r, g);
}

Coverage coverage(const Image& image) {
  Coverage c;
  c.cell_width = (image.width - 2 * border) / 80;
  c.cell_height = (image.height - 2 * border) / 25;
  const int width = 80 * c.cell_width, height = 25 * c.cell_height;
  const std::uint32_t background = image.at(0, 0);
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!blue(image.at(border + x, border + y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= 0) c.picture = static_cast<double>(right - left + 1) * (bottom - top + 1) / (width * height);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      bool all_background = true;
      for (int y = 0; y < c.cell_height && all_background; ++y)
        for (int x = 0; x < c.cell_width && all_background; ++x)
          all_background = image.at(border + column * c.cell_width + x, border + row * c.cell_height + y) == background;
      c.background_cells += all_background;
    }
  }
  return c;
}

TEST(Xterm, OpeningPictureCoversTheTextAreaOnTheFramesBlack) {
  for (const char* command : {"Xvfb", "xterm", "xwd"})
    if (!installed(command)) GTEST_SKIP() << command << " is not installed";
  Folder folder;
  const std::filesystem::path window_id = folder.path / "window";
  VirtualDisplay display;
  Image image;
  Coverage shown;
  double most = 0;  // of the area, at the best poll
  {
    // xterm tells the program its window in WINDOWID.
    const Started xterm(start({"xterm", "-ti", "vt340", "-geometry", "80x25+0+0", "-e", "sh", "-c",
                               "echo \"$WINDOWID\" > \"$1\"; exec \"$0\"", program_path("lorvante").string(),
                               window_id.string()},
                              environment_with({"DISPLAY=" + display.name, "LANG=C.UTF-8", "TRAVI_GRAPHICS=auto"})));
    std::string window;
    const bool started = wait_for([&] {
      std::ifstream(window_id) >> window;
      return !window.empty();
    });
    const bool pictured = started && wait_for([&] {
      const auto [status, file] = run_command({"xwd", "-display", display.name, "-id", window, "-nobdrs", "-silent"});
      if (status != 0) return false;
      image = xwd_image(file);
      shown = coverage(image);
      most = std::max(most, shown.picture);
      return shown.picture >= 0.9;
    });
    ASSERT_TRUE(started) << "xterm did not start the program";
    ASSERT_TRUE(pictured) << "the picture covered " << most * 100 << " % of the text area at most";
  }
  // Whole cells inside the border; a background the frame's black differs from.
  EXPECT_EQ(image.width, 80 * shown.cell_width + 2 * border);
  EXPECT_EQ(image.height, 25 * shown.cell_height + 2 * border);
  EXPECT_NE(image.at(0, 0), 0u);
  EXPECT_EQ(shown.background_cells, 0);
}

}  // namespace
}  // namespace travi::e2e
