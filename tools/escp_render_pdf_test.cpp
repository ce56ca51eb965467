/*
 * Makes PDFs from ESC/P bytes and reads them back with poppler's pdftotext and pdftoppm. The text
 * test works out from the input bytes where the words belong and compares that, word by word, with
 * what words_in_pdf finds, so both lists must run by page, line and column. The image test holds
 * pdftoppm's pages against those of rasterize for the same bytes and resolution. A case works in a
 * Scratch of its own, because rasterized takes every .pgm file it finds there.
 */
#include "tools/escp_render_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/model/cp437.h"
#include "tools/escp_render.h"
#include "tools/escp_render_test_support.h"

namespace travi::escp {
namespace {

using namespace travi::escp::testing;
namespace fs = std::filesystem;

constexpr double LINE_POINTS = 12;  // 1/6 inch
constexpr int LINES_A_PAGE = 66;

struct Word {
  int page;  // from 0
  double x, top;
  std::string text;
};

std::string unescape(std::string text) {
  // The ampersand's own entity comes last: decoded first, an escaped ampersand followed by lt;
  // would form a new entity and end up as a less-than sign.
  static const std::vector<std::pair<std::string, std::string>> entities = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), plain);
  return text;
}

// The words pdftotext finds, each with the top of the line its letters'
// middle falls in; the size of every page.
struct Found {
  std::vector<Word> words;
  std::vector<std::string> page_sizes;
};

// The value of `name="..."` in a tag of pdftotext's XHTML.
double attribute(const std::string& tag, const std::string& name) {
  // The leading space keeps a longer name that ends in this one from matching. The 3 skips that
  // space, the equals sign and the opening quote; std::stod stops by itself at the closing quote.
  const std::size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? NAN : std::stod(tag.substr(at + name.size() + 3));
}

Found words_in_pdf(const std::string& pdf_path) {
  const std::string xhtml = command_output("pdftotext -bbox '" + pdf_path + "' - 2>/dev/null");
  Found found;
  std::istringstream lines(xhtml);
  for (std::string line; std::getline(lines, line);) {
    // A page's tag comes before its words, so the number of sizes so far, less one, is the page a
    // word is on.
    if (line.find("<page ") != std::string::npos) {
      found.page_sizes.push_back(std::to_string(std::lround(attribute(line, "width"))) + " x " +
                                 std::to_string(std::lround(attribute(line, "height"))));
    } else if (const std::size_t open = line.find("<word "); open != std::string::npos) {
      const std::size_t text = line.find('>', open) + 1;
      // The middle decides the line, wherever the box's own edges fall: a middle at 18 points
      // gives floor(18 / 12) * 12 = 12, the second line.
      const double middle = (attribute(line, "yMin") + attribute(line, "yMax")) / 2;
      found.words.push_back({static_cast<int>(found.page_sizes.size()) - 1, attribute(line, "xMin"),
                             std::floor(middle / LINE_POINTS) * LINE_POINTS,
                             unescape(line.substr(text, line.find("</word>") - text))});
    }
  }
  // pdftotext reads in blocks; the printer prints in lines.
  std::sort(found.words.begin(), found.words.end(), [](const Word& a, const Word& b) {
    // Works because top is already snapped to its line: words of one line have equal tops and fall
    // in order of x, as words_of_lines lists them.
    return std::tie(a.page, a.top, a.x) < std::tie(b.page, b.top, b.x);
  });
  return found;
}

// The words of CR LF text lines as the printer places them from the top of
// the first page, 1/6 inch apart, `pitch` points a character.
std::vector<Word> words_of_lines(const std::string& text, double pitch, int first_line = 0) {
  std::vector<Word> words;
  int line = first_line;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string codes = text.substr(start, end - start);
    for (std::size_t at = codes.find_first_not_of(' '); at != std::string::npos; at = codes.find_first_not_of(' ', at)) {
      const std::size_t stop = std::min(codes.find(' ', at), codes.size());
      std::string utf8;
      for (std::size_t c = at; c < stop; ++c) append_utf8(utf8, cp437_glyph(static_cast<std::uint8_t>(codes[c])));
      words.push_back({line / LINES_A_PAGE, static_cast<double>(at) * pitch, (line % LINES_A_PAGE) * LINE_POINTS, utf8});
      at = stop;
    }
    start = end + 2;
  }
  return words;
}

std::string render_pdf(const Scratch& scratch, const std::string& bytes) {
  const std::string path = scratch / "job.pdf";
  write_bytes(path, job_pdf(read_job(bytes)));
  return path;
}

TEST(EscpPdf, EveryLineOfAReportIsTextAtItsPlace) {
  const std::string sixteen_spans = read_bytes(fixture("mirdasco", "report_sixteen_spans_printer.txt"));
  const std::string fifteen_columns = read_bytes(fixture("lorvante", "report_fifteen_columns.txt"));
  const std::string elite = ascii_escp("M");
  ASSERT_EQ(sixteen_spans.substr(0, 4), elite + "\r\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Word> words;
    std::size_t pages;
  };
  const std::vector<Case> cases = {
      // What MIRDASCO sends a printer: the report at 12 characters an inch,
      // then the hard copies of both diagrams, which hold no text.
      {"MIRDASCO report and diagrams",
       sixteen_spans + read_bytes(fixture("mirdasco", "two_spans_moment.prn")) +
           read_bytes(fixture("mirdasco", "two_spans_shear.prn")),
       words_of_lines(sixteen_spans.substr(4), 6.0, 1), 5},
      {"LORVANTE report at 10 characters an inch", fifteen_columns, words_of_lines(fifteen_columns, 7.2), 4},
      {"code page 437 letters and lines", "1\x85 2\xfd\r\n\xc4\xc5\xb3 \xdb", words_of_lines("1\x85 2\xfd\r\n\xc4\xc5\xb3 \xdb", 7.2), 1},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const Found found = words_in_pdf(render_pdf(scratch, c.bytes));
    EXPECT_EQ(found.page_sizes, std::vector<std::string>(c.pages, "576 x 792")) << c.name;
    EXPECT_EQ(found.words.size(), c.words.size()) << c.name;
    for (std::size_t w = 0; w < std::min(found.words.size(), c.words.size()); ++w) {
      const Word& want = c.words[w];
      const Word& got = found.words[w];
      EXPECT_EQ(got.text, want.text) << c.name << ", word " << w;
      EXPECT_EQ(got.page, want.page) << c.name << ": " << want.text;
      // The tolerance is less than a hundredth of the 6-point pitch, so text one column off cannot
      // pass.
      EXPECT_NEAR(got.x, want.x, 0.05) << c.name << ": " << want.text;
      EXPECT_EQ(got.top, want.top) << c.name << ": " << want.text;
    }
  }
}

// The pages pdftoppm makes of `pdf_path`, in order.
std::vector<std::string> rasterized(const Scratch& scratch, const std::string& pdf_path, int dpi) {
  command_output("pdftoppm -r " + std::to_string(dpi) + " -gray '" + pdf_path + "' '" + (scratch / "page") + "'");
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    if (entry.path().extension() == ".pgm") pages.push_back(entry.path().string());
  // Directory order is unspecified. pdftoppm pads page numbers to one width, so order by name is
  // page order.
  std::sort(pages.begin(), pages.end());
  return pages;
}

// A binary PGM's pixels, after its header of three numbers.
std::string pgm_pixels(const std::string& path, int width, int height) {
  const std::string bytes = read_bytes(path);
  const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  EXPECT_EQ(bytes.substr(0, header.size()), header) << path;
  // substr throws when it starts past the end; with min a short file gives no pixels and the
  // caller's size check fails.
  return bytes.substr(std::min(bytes.size(), header.size()));
}

// Where every dot starts on a whole pixel, as it does at 360 and 720 dpi
// for bit images with whole pin steps between the bands, the PDF shows the
// very pixels of the PNG pages.
TEST(EscpPdf, BitImagePagesAreThePngPagesPixelForPixel) {
  auto image = [](char command, const std::string& columns) {
    // The column count goes low byte first: 900 columns are 132 and 3, as 3 * 256 + 132 = 900.
    return ascii_escp(std::string(1, command) + static_cast<char>(columns.size() % 256) +
                      static_cast<char>(columns.size() / 256) + columns);
  };
  // Ten feeds of 216 units and one of 198 put the band at 2358 of the page's 2376 units. The 18
  // left hold 6 pins; the other 2 go on the next page, so job_pdf must show the image on both.
  const std::string pins_across_the_perforation =
      ascii_escp(std::string("3") + '\xd8') + std::string(10, '\n') + ascii_escp(std::string("3") + '\xc6') + "\n" +
      image('K', std::string(30, '\xff'));
  struct Case {
    const char* name;
    std::string bytes;
    int dpi;
  };
  // In the last case 79 spaces bring the head to 79 * 12 = 948 of 960 units, so 6 of the 20 ESC K
  // columns, 2 units each, fit on the paper. ESC 3 21 moves down 7 pins, which overlaps the band
  // before by one pin row and keeps the dots on whole pixels.
  const std::vector<Case> cases = {
      {"moment hard copy", read_bytes(fixture("mirdasco", "two_spans_moment.prn")), 360},
      {"shear hard copy", read_bytes(fixture("mirdasco", "two_spans_shear.prn")), 720},
      {"hard copy pattern", read_bytes(fixture("mirdasco", "hardcopy_pattern.prn")), 360},
      {"both densities, overprinted, past the right edge, across a perforation",
       image('L', "\x81\x42\x24\x18") + image('K', "\xf0\x0f") + "\r" + image('L', "\x55\xaa") + "\r\n" +
           std::string(79, ' ') + image('K', std::string(20, '\x3c')) + "\r" + ascii_escp("3\x15") + "\n" +
           image('L', std::string(900, '\x99')) + "\x0c" + pins_across_the_perforation,
       360},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const PrintJob job = read_job(c.bytes);
    const Printout printout = rasterize(job, c.dpi);
    const std::vector<std::string> pages = rasterized(scratch, render_pdf(scratch, c.bytes), c.dpi);
    ASSERT_EQ(pages.size(), printout.pages.size()) << c.name;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const Framebuffer png = page_picture(printout, printout.pages[p]);
      const std::string pixels = pgm_pixels(pages[p], png.width, png.height);
      ASSERT_EQ(pixels.size(), png.pixels.size()) << c.name;
      // Any grey between 0 and 255 counts as wrong too, so a blurred dot edge is caught.
      long wrong = 0;
      for (std::size_t i = 0; i < pixels.size(); ++i)
        wrong += static_cast<std::uint8_t>(pixels[i]) != (png.pixels[i] ? 255 : 0);
      EXPECT_EQ(wrong, 0) << c.name << ", page " << p + 1;
    }
  }
}

}  // namespace
}  // namespace travi::escp
