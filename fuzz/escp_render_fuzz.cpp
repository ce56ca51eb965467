// The printer-stream reader of escp_render over any bytes, with a page
// limit of three: a stream is read into a job or refused with BadInput at
// an offset inside it, nothing else; the job keeps within its pages and the
// paper's width, its dots land inside their pages, the whole job is made a
// PDF document and (in the replay) every page a picture and a PNG file.
#include <cstdint>
#include <string>

#include "console/model/png.h"
#include "fuzz/fuzz_check.h"
#include "tools/escp_render.h"
#include "tools/escp_render_job.h"
#include "tools/escp_render_pdf.h"

// Fontconfig keeps its configuration for the life of the process, as the
// escp_render tests' suppressions say; libFuzzer's leak check would
// otherwise stop at the first PDF.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace travi::escp;

constexpr int MAX_PAGES = 3;

void check_job(const PrintJob& job) {
  FUZZ_CHECK(job.pages >= 1 && job.pages <= MAX_PAGES, "the pages within the limit");
  FUZZ_CHECK(!job.blank || (job.pages == 1 && !job.cut), "a blank job is one page, not cut");
  for (const TextRun& run : job.text) {
    FUZZ_CHECK(run.x >= 0 && run.x < PAGE_WIDTH && run.y >= 0, "text starts on the paper");
    FUZZ_CHECK(first_page_of(run.y) < MAX_PAGES && !run.codes.empty(), "text kept only on the pages kept");
  }
  for (const BitImage& image : job.images) {
    FUZZ_CHECK(image.x >= 0 && image.x < PAGE_WIDTH && image.y >= 0, "an image starts on the paper");
    FUZZ_CHECK(first_page_of(image.y) < MAX_PAGES, "an image kept only on the pages kept");
    FUZZ_CHECK(image.x + static_cast<long long>(image.columns.size() - 1) * image.dot_width < PAGE_WIDTH,
               "nothing kept past the right edge");
  }
}

void check_pages(const PrintJob& job, const Printout& printout) {
  FUZZ_CHECK(printout.pages.size() == static_cast<std::size_t>(job.pages), "a picture for every page");
  for (const Page& page : printout.pages) {
    for (const Mark& m : page.marks) {
      FUZZ_CHECK(m.width > 0 && m.height > 0, "a mark covers pixels");
      FUZZ_CHECK(m.x >= 0 && m.y >= 0 && m.x + m.width <= printout.width && m.y + m.height <= printout.height,
                 "a mark inside its page");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PrintJob job;
  try {
    job = read_job(bytes, MAX_PAGES);
  } catch (const BadInput& refused) {
    FUZZ_CHECK(refused.offset() < size, "a refusal names an offset inside the data");
    return 0;
  }
  check_job(job);
  const Printout printout = rasterize(job, DEFAULT_DPI);
  check_pages(job, printout);
  // The replay draws every page and encodes it as a PNG file. The fuzzer
  // does not: a page is 11 million pixels, and drawing and encoding them
  // would take nineteen twentieths of its time, while the marks checked
  // inside their page are all the drawing takes from the stream.
#ifndef TRAVI_LIBFUZZER
  for (const Page& page : printout.pages)
    FUZZ_CHECK(!travi::png_file_bytes(page_picture(printout, page)).empty(), "every page a PNG file");
#endif
  FUZZ_CHECK(job_pdf(job).compare(0, 5, "%PDF-") == 0, "the job a PDF document");
  return 0;
}
