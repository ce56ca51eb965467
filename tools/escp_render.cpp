#include "tools/escp_render.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "console/glyphs.h"
#include "console/run_error.h"
#include "console/snapshot.h"

namespace travi::escp {
namespace {

// Positions are kept in printer units, so that nothing is rounded until a
// dot is placed: 1/120 inch along the line (one ESC L dot, half an ESC K
// dot), 1/216 inch down the paper (the step of ESC 3 n).
constexpr long long UNITS_ACROSS = 120;
constexpr long long UNITS_DOWN = 216;
constexpr long long PAGE_WIDTH = PAGE_WIDTH_INCHES * UNITS_ACROSS;
constexpr long long PAGE_LENGTH = PAGE_LENGTH_INCHES * UNITS_DOWN;
constexpr int PIN_STEP = 3;  // 1/72 inch
constexpr int PINS = 8;      // of the 9, the ones bit images use
constexpr int DEFAULT_LINE_SPACING = 36;  // 1/6 inch
constexpr int PICA = 12;   // 10 characters an inch
constexpr int ELITE = 10;  // 12 characters an inch
constexpr int GLYPH_LINES = 8;  // one glyph line a pin

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t FF = 12;
constexpr std::uint8_t CR = 13;

class Printer {
 public:
  explicit Printer(int dpi) : dpi_(dpi) {}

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

  // One column of a bit image: the most significant bit fires the top pin.
  void image_column(std::uint8_t pins, int width) {
    for (int pin = 0; pin < PINS; ++pin)
      if (pins & (0x80u >> pin)) dot(x_, y_ + pin * PIN_STEP, width, PIN_STEP);
    x_ += width;
  }

  // A character in the 8 x 8 glyph, one dot of 1/120 inch for each of its
  // pixels, its top line on the top pin.
  void character(std::uint8_t code) {
    const auto rows = glyph_rows(GLYPH_LINES, code);
    for (int line = 0; line < GLYPH_LINES; ++line)
      for (int bit = 0; bit < 8; ++bit)
        if (rows[line] & (0x80u >> bit)) dot(x_ + bit, y_ + line * PIN_STEP, 1, PIN_STEP);
    x_ += pitch_;
  }

  Printout finish() {
    Printout printout{dpi_, across(PAGE_WIDTH), down(PAGE_LENGTH), std::move(pages_)};
    if (printout.pages.empty()) printout.pages.emplace_back();
    return printout;
  }

 private:
  int across(long long units) const { return static_cast<int>(units * dpi_ / UNITS_ACROSS); }
  int down(long long units) const { return static_cast<int>(units * dpi_ / UNITS_DOWN); }

  // Dots past the right edge of the paper are lost, as on the printer; a
  // dot across a perforation is split between the two pages.
  void dot(long long x, long long y, int width, int height) {
    if (x >= PAGE_WIDTH) return;
    const int left = across(x), right = across(std::min(x + width, PAGE_WIDTH));
    const long long page_height = down(PAGE_LENGTH);
    long long top = y * dpi_ / UNITS_DOWN;
    const long long bottom = (y + height) * dpi_ / UNITS_DOWN;
    while (top < bottom) {
      const long long page = top / page_height;
      const long long end = std::min(bottom, (page + 1) * page_height);
      add_mark(static_cast<std::size_t>(page),
               {left, static_cast<int>(top - page * page_height), right - left, static_cast<int>(end - top)});
      top = end;
    }
  }

  // A dot that touches one of the last few on its pin row widens that one
  // instead: bit images and glyphs print most of their dots side by side,
  // and the last column or glyph line holds at most one mark a pin.
  void add_mark(std::size_t page, Mark mark) {
    if (pages_.size() <= page) pages_.resize(page + 1);
    std::vector<Mark>& marks = pages_[page].marks;
    const std::size_t recent = std::min<std::size_t>(marks.size(), PINS);
    for (auto m = marks.rbegin(); m != marks.rbegin() + static_cast<std::ptrdiff_t>(recent); ++m) {
      if (m->y == mark.y && m->height == mark.height && m->x <= mark.x && m->x + m->width >= mark.x) {
        m->width = std::max(m->x + m->width, mark.x + mark.width) - m->x;
        return;
      }
    }
    marks.push_back(mark);
  }

  int dpi_;
  long long x_ = 0, y_ = 0;
  int line_spacing_ = DEFAULT_LINE_SPACING;
  int pitch_ = PICA;
  std::vector<Page> pages_;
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
      const int width = code == 'K' ? 2 : 1;
      for (std::size_t c = 0; c < columns; ++c) printer.image_column(byte_at(bytes, at + 4 + c), width);
      return at + 4 + columns;
    }
    default:
      throw BadInput(at, "unsupported command " + command_name(code));
  }
}

const char* const USAGE =
    "usage: escp_render INPUT OUTPUT_PREFIX [--dpi N]\n"
    "Renders the ESC/P printer bytes in INPUT as a 9-pin printer puts them on\n"
    "8 x 11 inch pages, written as OUTPUT_PREFIX-001.png, OUTPUT_PREFIX-002.png, ...\n"
    "  --dpi N   pixels an inch: 360 (the default) or 720\n"
    "  --help    this text\n";

struct Arguments {
  std::string input, prefix;
  int dpi = DEFAULT_DPI;
  bool help = false;
};

std::optional<int> whole_number(const std::string& text) {
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(text);
}

// Empty on a bad command line, with the reason in `problem`.
std::optional<Arguments> parse(const std::vector<std::string>& args, std::string& problem) {
  Arguments parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--dpi") {
      const std::optional<int> dpi = i + 1 < args.size() ? whole_number(args[++i]) : std::nullopt;
      if (!dpi || !valid_dpi(*dpi)) {
        problem = "--dpi takes 360 or 720";
        return std::nullopt;
      }
      parsed.dpi = *dpi;
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + arg;
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (parsed.help) return parsed;
  if (positional.size() != 2) {
    problem = "expected INPUT and OUTPUT_PREFIX";
    return std::nullopt;
  }
  parsed.input = positional[0];
  parsed.prefix = positional[1];
  return parsed;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string page_file(const std::string& prefix, std::size_t number) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%03zu.png", number);
  return prefix + suffix;
}

}  // namespace

bool valid_dpi(int dpi) { return dpi > 0 && dpi % DEFAULT_DPI == 0 && dpi <= MAX_DPI; }

Printout render_escp(const std::string& bytes, int dpi) {
  Printer printer(dpi);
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

Framebuffer page_picture(const Printout& printout, const Page& page) {
  Framebuffer f{0, printout.width, printout.height, 2,
                std::vector<std::uint8_t>(static_cast<std::size_t>(printout.width) * printout.height, 1)};
  for (const Mark& m : page.marks)
    for (int y = m.y; y < m.y + m.height; ++y)
      std::fill_n(f.pixels.begin() + static_cast<std::size_t>(y) * f.width + m.x, m.width, 0);
  return f;
}

int escp_render_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::optional<Arguments> parsed = parse(args, problem);
  if (!parsed) {
    err << "escp_render: " << problem << "\n" << USAGE;
    return 2;
  }
  if (parsed->help) {
    out << USAGE;
    return 0;
  }
  const std::optional<std::string> bytes = read_file(parsed->input);
  if (!bytes) {
    err << "escp_render: cannot read " << parsed->input << "\n";
    return 1;
  }
  Printout printout;
  try {
    printout = render_escp(*bytes, parsed->dpi);
  } catch (const BadInput& bad) {
    err << "escp_render: " << parsed->input << ": " << bad.what() << "\n";
    return 1;
  }
  for (std::size_t p = 0; p < printout.pages.size(); ++p) {
    const std::string path = page_file(parsed->prefix, p + 1);
    try {
      write_png(path, page_picture(printout, printout.pages[p]));
    } catch (const RunError&) {
      err << "escp_render: cannot write " << path << "\n";
      return 1;
    }
    out << path << "\n";
  }
  return 0;
}

}  // namespace travi::escp
