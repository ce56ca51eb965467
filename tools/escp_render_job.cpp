#include "tools/escp_render_job.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "console/glyphs.h"

namespace travi::escp {
namespace {

constexpr int DEFAULT_LINE_SPACING = 36;  // 1/6 inch
constexpr int PICA = 12;                  // 10 characters an inch
constexpr int ELITE = 10;                 // 12 characters an inch

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t FF = 12;
constexpr std::uint8_t CR = 13;

// The lowest pin a glyph fires, counted from the top from 1; 0 for a blank.
int lowest_glyph_pin(std::uint8_t code) {
  const auto rows = glyph_rows(PINS, code);
  for (int line = PINS; line > 0; --line)
    if (rows[line - 1] != 0) return line;
  return 0;
}

int lowest_column_pin(std::string_view columns) {
  std::uint8_t all = 0;
  for (char c : columns) all |= static_cast<std::uint8_t>(c);
  if (all == 0) return 0;
  int pin = PINS;
  while (!(all & (0x80u >> (pin - 1)))) --pin;
  return pin;
}

class Printer {
 public:
  explicit Printer(int max_pages) : max_pages_(std::max(1, max_pages)) {}

  void carriage_return() { x_ = 0; }
  void line_feed() { y_ += line_spacing_; }
  void form_feed() {
    y_ = (y_ / PAGE_LENGTH + 1) * PAGE_LENGTH;
    x_ = 0;
  }
  // ESC @: the settings of power-on; the paper stays where it is.
  void reset() {
    line_spacing_ = DEFAULT_LINE_SPACING;
    pitch_ = PICA;
    x_ = 0;
  }
  void set_line_spacing(int n) { line_spacing_ = n; }
  void select_elite() { pitch_ = ELITE; }

  // Dots past the right edge of the paper are lost, as on the printer.
  void character(std::uint8_t code) {
    if (x_ < PAGE_WIDTH && first_on_line(static_cast<std::uint64_t>(x_) << 16 | pitch_ << 8 | code)) {
      if (kept()) {
        if (!continues_run()) job_.text.push_back({x_, y_, pitch_, {}});
        job_.text.back().codes.push_back(static_cast<char>(code));
      }
      ink(lowest_glyph_pin(code));
    }
    x_ += pitch_;
  }

  void bit_image(std::string_view columns, int dot_width) {
    const long long room = x_ < PAGE_WIDTH ? (PAGE_WIDTH - x_ + dot_width - 1) / dot_width : 0;
    const std::string_view on_paper = columns.substr(0, static_cast<std::size_t>(std::min<long long>(room, columns.size())));
    const int lowest = lowest_column_pin(on_paper);
    if (lowest > 0 && first_on_line(x_, dot_width, on_paper)) {
      if (kept()) job_.images.push_back({x_, y_, dot_width, std::string(on_paper)});
      ink(lowest);
    }
    x_ += static_cast<long long>(columns.size()) * dot_width;
  }

  PrintJob finish() { return std::move(job_); }

 private:
  bool kept() const { return first_page_of(y_) < max_pages_; }

  // A pass over the same place with the same character or the same columns
  // adds no dot: it is left out, so that a stream that prints one line over
  // and over after carriage returns costs no more than the line.
  bool first_on_line(std::uint64_t character) {
    start_line();
    return characters_on_line_.insert(character).second;
  }
  bool first_on_line(long long x, int dot_width, std::string_view columns) {
    start_line();
    std::string image = std::to_string(x) + " " + std::to_string(dot_width) + " ";
    image += columns;
    return images_on_line_.insert(std::move(image)).second;
  }
  void start_line() {
    if (line_y_ == y_) return;
    characters_on_line_.clear();
    images_on_line_.clear();
    line_y_ = y_;
  }

  bool continues_run() const {
    if (job_.text.empty()) return false;
    const TextRun& run = job_.text.back();
    return run.y == y_ && run.pitch == pitch_ && run.x + static_cast<long long>(run.codes.size()) * pitch_ == x_;
  }

  // Counts the page of the lowest dot just printed, 1/72 inch tall; ink
  // past the pages allowed marks the job as cut.
  void ink(int lowest_pin) {
    if (lowest_pin == 0) return;
    job_.blank = false;
    const long long page = (y_ + lowest_pin * PIN_STEP - 1) / PAGE_LENGTH;
    if (page >= max_pages_) job_.cut = true;
    job_.pages = static_cast<int>(std::max<long long>(job_.pages, std::min<long long>(page + 1, max_pages_)));
  }

  int max_pages_;
  PrintJob job_;
  long long x_ = 0, y_ = 0;
  long long line_y_ = -1;
  std::unordered_set<std::uint64_t> characters_on_line_;
  std::unordered_set<std::string> images_on_line_;
  int line_spacing_ = DEFAULT_LINE_SPACING;
  int pitch_ = PICA;
};

std::string hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string command_name(std::uint8_t code) {
  std::string name = "ESC ";
  if (code > 32 && code < 127) name += std::string(1, static_cast<char>(code)) + " ";
  return name + "(" + hex(code) + ")";
}

std::uint8_t byte_at(const std::string& bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// The command that starts with the ESC at `at`; returns the offset after it.
std::size_t run_command(Printer& printer, const std::string& bytes, std::size_t at) {
  auto need = [&](std::size_t count, const std::string& what) {
    if (bytes.size() - at < count) throw BadInput(at, what + " cut short by the end of the data");
  };
  need(2, "ESC");
  const std::uint8_t code = byte_at(bytes, at + 1);
  switch (code) {
    case '@':
      printer.reset();
      return at + 2;
    case 'M':
      printer.select_elite();
      return at + 2;
    case '3':
      need(3, command_name(code));
      printer.set_line_spacing(byte_at(bytes, at + 2));
      return at + 3;
    case 'K':
    case 'L': {
      need(4, command_name(code));
      const std::size_t columns = byte_at(bytes, at + 2) + 256u * byte_at(bytes, at + 3);
      need(4 + columns, command_name(code) + " bit image of " + std::to_string(columns) + " columns");
      printer.bit_image(std::string_view(bytes).substr(at + 4, columns), code == 'K' ? 2 : 1);
      return at + 4 + columns;
    }
    default:
      throw BadInput(at, "unsupported command " + command_name(code));
  }
}

}  // namespace

PrintJob read_job(const std::string& bytes, int max_pages) {
  Printer printer(max_pages);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t byte = byte_at(bytes, i);
    if (byte == ESC) {
      i = run_command(printer, bytes, i);
      continue;
    }
    if (byte == CR) {
      printer.carriage_return();
    } else if (byte == LF) {
      printer.line_feed();
    } else if (byte == FF) {
      printer.form_feed();
    } else if (byte < 32) {
      throw BadInput(i, "unsupported control byte " + hex(byte));
    } else {
      printer.character(byte);
    }
    ++i;
  }
  return printer.finish();
}

}  // namespace travi::escp
