// What the tests of every folder need: the bytes of a file, the fixtures of
// the source tree, the text of screen cells, and the whole screen as a
// picture to compare with a golden file.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/model/cp437.h"
#include "console/platform/headless.h"
#include "console/screen.h"

namespace travi::test {

// Every byte of a file; "" when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the source tree, by its path from the top.
inline std::filesystem::path source_path(const std::string& relative) {
  return std::filesystem::path(TRAVI_SOURCE_DIR) / relative;
}

// A fixture of a folder's testdata/, as lorvante/testdata/example_beam.dat.
inline std::filesystem::path fixture_path(const std::string& folder, const std::string& name) {
  return source_path(folder) / "testdata" / name;
}

inline std::string fixture(const std::string& folder, const std::string& name) {
  return read_file(fixture_path(folder, name));
}

// All that was written to a temporary file (std::tmpfile) standing in for a stream.
inline std::string text_of(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// For its lifetime, files cannot grow past `bytes`: SIGXFSZ is ignored, so
// a write past the limit fails with EFBIG as on a full disk instead of
// ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    ignored_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, ignored_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*ignored_)(int) = nullptr;
};

// A part of a key script: typed text (each byte a key), one key code, or
// a script made earlier.
struct Keys {
  Keys(const char* text) : codes(text, text + std::char_traits<char>::length(text)) {}
  Keys(int key_code) : codes{key_code} {}
  Keys(const std::vector<int>& script) : codes(script) {}
  std::vector<int> codes;
};

inline std::vector<int> key_script(std::initializer_list<Keys> parts) {
  std::vector<int> codes;
  for (const Keys& part : parts) codes.insert(codes.end(), part.codes.begin(), part.codes.end());
  return codes;
}

// Runs a program's code until it would wait for a key its script lacks.
inline void run_to_the_end_of_the_script(const std::function<void()>& run) {
  try {
    run();
  } catch (const HeadlessScriptEnded&) {
    // The screen now waits for the key after the script.
  }
}

// The character codes of `length` cells from (row, column).
inline std::string cells_text(const Screen& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += static_cast<char>(screen.at(row, c).code);
  return text;
}

inline std::string row_text(const Screen& screen, int row) { return cells_text(screen, row, 1, SCREEN_COLUMNS); }

// True when every cell of the run has these colours.
inline bool coloured(const Screen& screen, int row, int column, int length, int foreground, int background) {
  for (int c = column; c < column + length; ++c) {
    const Cell& cell = screen.at(row, c);
    if (cell.foreground != foreground || cell.background != background) return false;
  }
  return true;
}

// The screen as text: its 25 rows in the glyphs the user sees, the cursor's
// place, and the colours: one letter a cell, each letter a colour pair
// named below the map ('.' the normal light grey on black), or one line
// when the whole screen has one pair.
inline std::string screen_picture(const Screen& screen) {
  std::string picture;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) append_utf8(picture, cp437_glyph(screen.at(row, column).code));
    picture += '\n';
  }
  picture += "cursor at row " + std::to_string(screen.cursor.row) + ", column " + std::to_string(screen.cursor.column) + "\n";

  const auto pair_name = [](int foreground, int background) {
    return std::to_string(foreground) + " on " + std::to_string(background);
  };
  std::map<std::pair<int, int>, char> letters{{{7, 0}, '.'}};
  std::vector<std::pair<char, std::string>> used;  // in the order first met
  std::string map;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const Cell& cell = screen.at(row, column);
      const std::pair<int, int> colours{cell.foreground, cell.background};
      auto found = letters.find(colours);
      if (found == letters.end()) found = letters.emplace(colours, static_cast<char>('a' + letters.size() - 1)).first;
      const char letter = found->second;
      if (std::none_of(used.begin(), used.end(), [&](const auto& u) { return u.first == letter; }))
        used.emplace_back(letter, pair_name(colours.first, colours.second));
      map += letter;
    }
    map += '\n';
  }
  if (used.size() == 1) return picture + "colours " + used[0].second + " throughout\n";
  picture += "colours";
  for (std::size_t i = 0; i < used.size(); ++i) picture += (i == 0 ? ": " : ", ") + std::string(1, used[i].first) + " " + used[i].second;
  return picture + "\n" + map;
}

// Glyphs in a line of UTF-8.
inline std::size_t glyph_count(const std::string& line) {
  std::size_t count = 0;
  for (unsigned char c : line) count += (c & 0xC0) != 0x80;
  return count;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two pictures line by line, the lines that differ marked with '!'.
inline std::string side_by_side(const std::string& left, const std::string& right) {
  const std::vector<std::string> a = lines_of(left), b = lines_of(right);
  std::size_t width = 6;
  for (const std::string& line : a) width = std::max(width, glyph_count(line));
  std::string out = "golden" + std::string(width - 6, ' ') + "   shown\n";
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string l = i < a.size() ? a[i] : "", r = i < b.size() ? b[i] : "";
    out += l + std::string(width - glyph_count(l), ' ') + (l == r ? " | " : " ! ") + r + "\n";
  }
  return out;
}

// The picture of `screen` against the golden file at `path`.
inline ::testing::AssertionResult matches_golden(const std::filesystem::path& path, const Screen& screen) {
  const std::string shown = screen_picture(screen);
  if (!std::filesystem::exists(path))
    return ::testing::AssertionFailure() << "no golden file " << path << "; the screen was:\n" << shown;
  const std::string golden = read_file(path);
  if (golden == shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from " << path << ":\n" << side_by_side(golden, shown);
}

// The screen against `folder`/testdata/screens/`name`.txt.
inline ::testing::AssertionResult matches_golden_screen(const std::string& folder, const std::string& name,
                                                        const Screen& screen) {
  return matches_golden(fixture_path(folder, "screens/" + name + ".txt"), screen);
}

}  // namespace travi::test
