// Time to turn a 10-page printer stream into a PDF, in-process and as a
// whole run of the escp_render command (start, fonts, file out), with the
// PNG pages beside it for comparison. The stream is what MIRDASCO prints
// for a 16-span beam, twice: the report at 12 characters an inch (3 pages),
// then the moment and the shear hard copies, each on a page of its own.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/escp_render.h"
#include "tools/escp_render_pdf.h"

extern char** environ;

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TRAVI_SOURCE_DIR) + "/mirdasco/testdata/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ten_pages() {
  const std::string cycle = fixture("report_sixteen_spans_printer.txt") + "\x0c" + fixture("two_spans_moment.prn") +
                            "\x0c" + fixture("two_spans_shear.prn") + "\x0c";
  return cycle + cycle;
}

bool has_ten_pages(benchmark::State& state, const travi::escp::PrintJob& job) {
  if (job.pages == 10) return true;
  state.SkipWithError("the stream is not 10 pages");
  return false;
}

void pdf_in_process(benchmark::State& state) {
  const std::string bytes = ten_pages();
  if (!has_ten_pages(state, travi::escp::read_job(bytes))) return;
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string pdf = travi::escp::job_pdf(travi::escp::read_job(bytes));
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(pdf_in_process)->Unit(benchmark::kMillisecond);

// The whole command, as TRAVI_PRINTER runs it: wall time of the child.
void pdf_command(benchmark::State& state) {
  const std::string bytes = ten_pages();
  if (!has_ten_pages(state, travi::escp::read_job(bytes))) return;
  const std::string input = "/tmp/escp_render_bench.prn", output = "/tmp/escp_render_bench.pdf";
  std::ofstream(input, std::ios::binary) << bytes;
  std::string program = std::string(TRAVI_BINARY_DIR) + "/bin/escp_render";
  std::string pdf_flag = "--pdf", in = input, out = output;
  char* argv[] = {program.data(), pdf_flag.data(), in.data(), out.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0) {
      state.SkipWithError("escp_render failed");
      break;
    }
  }
  std::remove(input.c_str());
  std::remove(output.c_str());
}
BENCHMARK(pdf_command)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG path up to the pictures of the pages, without the PNG encoding.
void png_pictures(benchmark::State& state) {
  const std::string bytes = ten_pages();
  for (auto _ : state) {
    const travi::escp::Printout printout = travi::escp::render_escp(bytes, travi::escp::DEFAULT_DPI);
    for (const travi::escp::Page& page : printout.pages)
      benchmark::DoNotOptimize(travi::escp::page_picture(printout, page).pixels.data());
  }
}
BENCHMARK(png_pictures)->Unit(benchmark::kMillisecond);

}  // namespace
