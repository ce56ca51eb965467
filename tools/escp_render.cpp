#include "tools/escp_render.h"

#include <algorithm>
#include <cstdint>

#include "console/glyphs.h"

namespace travi::escp {
namespace {

class DotPlacer {
 public:
  DotPlacer(int dpi, int pages) : dpi_(dpi), pages_(static_cast<std::size_t>(pages)) {}

  void text(const TextRun& run) {
    for (std::size_t i = 0; i < run.codes.size(); ++i)
      character(run.x + static_cast<long long>(i) * run.pitch, run.y, static_cast<std::uint8_t>(run.codes[i]));
  }

  // The most significant bit of a column fires the top pin.
  void image(const BitImage& image) {
    long long x = image.x;
    for (char column : image.columns) {
      for (int pin = 0; pin < PINS; ++pin)
        if (static_cast<std::uint8_t>(column) & (0x80u >> pin))
          dot(x, image.y + pin * PIN_STEP, image.dot_width, PIN_STEP);
      x += image.dot_width;
    }
  }

  Printout finish() { return Printout{dpi_, across(PAGE_WIDTH), down(PAGE_LENGTH), std::move(pages_)}; }

 private:
  int across(long long units) const { return static_cast<int>(units * dpi_ / UNITS_ACROSS); }
  int down(long long units) const { return static_cast<int>(units * dpi_ / UNITS_DOWN); }

  // A character in the 8 x 8 glyph, one dot of 1/120 inch for each of its
  // pixels, its top line on the top pin.
  void character(long long x, long long y, std::uint8_t code) {
    const auto rows = glyph_rows(PINS, code);
    for (int line = 0; line < PINS; ++line)
      for (int bit = 0; bit < 8; ++bit)
        if (rows[line] & (0x80u >> bit)) dot(x + bit, y + line * PIN_STEP, 1, PIN_STEP);
  }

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
  // and the last column or glyph line holds at most one mark a pin. Dots on
  // a page the job does not keep are dropped.
  void add_mark(std::size_t page, Mark mark) {
    if (page >= pages_.size()) return;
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
  std::vector<Page> pages_;
};

}  // namespace

bool valid_dpi(int dpi) { return dpi > 0 && dpi % DEFAULT_DPI == 0 && dpi <= MAX_DPI; }

Printout rasterize(const PrintJob& job, int dpi) {
  DotPlacer placer(dpi, job.pages);
  for (const TextRun& run : job.text) placer.text(run);
  for (const BitImage& image : job.images) placer.image(image);
  return placer.finish();
}

Printout render_escp(const std::string& bytes, int dpi) { return rasterize(read_job(bytes), dpi); }

Framebuffer page_picture(const Printout& printout, const Page& page) {
  Framebuffer f{0, printout.width, printout.height, 2,
                std::vector<std::uint8_t>(static_cast<std::size_t>(printout.width) * printout.height, 1)};
  for (const Mark& m : page.marks)
    for (int y = m.y; y < m.y + m.height; ++y)
      std::fill_n(f.pixels.begin() + static_cast<std::size_t>(y) * f.width + m.x, m.width, 0);
  return f;
}

}  // namespace travi::escp
