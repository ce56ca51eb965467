/*
 * Turns a command line into a run of the renderer and an exit status. escp_render_main has parse
 * sort the words into Arguments, reads the whole input, has read_job make a PrintJob of its bytes
 * and gives that to render, which turns it into PNG pages, a PDF or an lp job. Command line
 * mistakes come back as an empty optional with the reason in `problem`; later failures travel as
 * exceptions to the outer catch in escp_render_main.
 */
#include "tools/escp_render_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "console/run_error.h"
#include "tools/escp_render.h"
#include "tools/escp_render_files.h"
#include "tools/escp_render_pdf.h"
#include "tools/escp_render_spool.h"
#include "tools/png_file.h"

namespace travi::escp {
namespace {

const char* const USAGE =
    "usage: escp_render INPUT OUTPUT_PREFIX [--dpi N] [--max-pages N]\n"
    "       escp_render --pdf INPUT OUTPUT [--max-pages N]\n"
    "       escp_render --lp INPUT [DESTINATION] [--max-pages N]\n"
    "Renders the ESC/P printer bytes in INPUT as a 9-pin printer puts them on\n"
    "8 x 11 inch pages: as OUTPUT_PREFIX-001.png, OUTPUT_PREFIX-002.png, ...,\n"
    "as one PDF file, or as that PDF printed with lp (on DESTINATION if given).\n"
    "INPUT and the PDF OUTPUT may be - for standard input and output.\n"
    "  --dpi N         pixels an inch of the PNG pages: 360 (the default) or 720\n"
    "  --max-pages N   stop after N pages (default 500)\n"
    "  --help          this text\n";

enum class Output { png, pdf, lp };

struct Arguments {
  Output output = Output::png;
  std::string input, target;  // target: the PNG prefix, the PDF file or the lp destination
  int dpi = DEFAULT_DPI;
  int max_pages = DEFAULT_MAX_PAGES;
  // Tells --dpi 360 from no --dpi at all, which the value alone cannot: take_positional refuses
  // the first beside --pdf or --lp.
  bool dpi_given = false;
  bool help = false;
};

// Digits only, so a sign, a blank or an empty text is refused. At most six of them keep std::stoi
// within int: 999999 passes, 1000000 does not, and 000720 is 720.
std::optional<int> whole_number(const std::string& text) {
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(text);
}

// The value of the option at args[i], or empty with the reason in `problem`.
std::optional<int> option_number(const std::vector<std::string>& args, std::size_t& i, bool (*valid)(int),
                                 const char* takes, std::string& problem) {
  // Moves i onto the value only if there is one; the loop in parse then steps past it. The next
  // word is taken whatever it looks like: in --dpi --pdf, --pdf is the value and fails as a
  // number.
  const std::optional<int> n = i + 1 < args.size() ? whole_number(args[++i]) : std::nullopt;
  if (!n || !valid(*n)) {
    problem = takes;
    return std::nullopt;
  }
  return n;
}

bool positive(int n) { return n > 0; }

// Checks the positional arguments against the kind of output.
bool take_positional(Arguments& parsed, const std::vector<std::string>& positional, std::string& problem) {
  const bool lp = parsed.output == Output::lp;
  if (positional.size() != 2 && !(lp && positional.size() == 1)) {
    problem = parsed.output == Output::png ? "expected INPUT and OUTPUT_PREFIX"
              : lp                         ? "expected INPUT and at most one DESTINATION"
                                           : "expected INPUT and OUTPUT";
    return false;
  }
  // Asked only after the whole line is read, because --dpi may stand before the --pdf or --lp that
  // rules it out.
  if (parsed.dpi_given && parsed.output != Output::png) {
    problem = "--dpi is for PNG pages";
    return false;
  }
  parsed.input = positional[0];
  if (positional.size() == 2) parsed.target = positional[1];
  return true;
}

// Empty on a bad command line, with the reason in `problem`.
std::optional<Arguments> parse(const std::vector<std::string>& args, std::string& problem) {
  Arguments parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--pdf" || arg == "--lp") {
      // The last of --pdf and --lp on the line wins.
      parsed.output = arg == "--pdf" ? Output::pdf : Output::lp;
    } else if (arg == "--dpi") {
      const std::optional<int> dpi = option_number(args, i, valid_dpi, "--dpi takes 360 or 720", problem);
      if (!dpi) return std::nullopt;
      parsed.dpi = *dpi;
      parsed.dpi_given = true;
    } else if (arg == "--max-pages") {
      const std::optional<int> pages = option_number(args, i, positive, "--max-pages takes a number of pages", problem);
      if (!pages) return std::nullopt;
      parsed.max_pages = *pages;
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + arg;
      return std::nullopt;
    } else {
      // A lone - lands here, as an option needs a second character.
      positional.push_back(arg);
    }
  }
  // Before the positional check, so that --help needs no INPUT. An unknown option or a bad number
  // has already returned empty, even beside --help.
  if (parsed.help) return parsed;
  if (!take_positional(parsed, positional, problem)) return std::nullopt;
  return parsed;
}

// Three digits are the least, not the most: page 7 ends in -007.png and page 1000 in -1000.png.
std::string page_file(const std::string& prefix, std::size_t number) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%03zu.png", number);
  return prefix + suffix;
}

void write_pngs(const PrintJob& job, const Arguments& arguments, const FileId& input, std::ostream& out) {
  // Looks at the names of the whole job before the first write: if the input is page 3's file,
  // pages 1 and 2 are not written either.
  for (int p = 1; p <= job.pages; ++p) check_not_input(page_file(arguments.target, p), input);
  const Printout printout = rasterize(job, arguments.dpi);
  for (std::size_t p = 0; p < printout.pages.size(); ++p) {
    const std::string path = page_file(arguments.target, p + 1);
    try {
      write_png(path, page_picture(printout, printout.pages[p]));
    } catch (const RunError&) {
      throw Refused("cannot write " + path);
    }
    // Printed after the write, so the list names finished files only, even when a later page
    // fails.
    out << path << "\n";
  }
}

// A runaway job is printed in part to a file, where it can be looked at,
// but not at all on paper; and as on the printer, a stream without a dot
// uses no paper.
void render(const PrintJob& job, const Arguments& arguments, const FileId& input, const std::string& spooler,
            std::ostream& out) {
  switch (arguments.output) {
    case Output::png:
      write_pngs(job, arguments, input, out);
      break;
    case Output::pdf:
      // Has to come before write_output, which empties the file as it opens it.
      check_not_input(arguments.target, input);
      write_output(arguments.target, job_pdf(job), out);
      break;
    case Output::lp:
      if (!job.cut && !job.blank) spool(job_pdf(job), arguments.target, spooler);
      break;
  }
  // Comes after the output, so the pages within the limit are already on disk when the run ends
  // with 1.
  if (job.cut)
    throw Refused(display_name(arguments.input) + ": more than " + std::to_string(arguments.max_pages) + " pages; " +
                  (arguments.output == Output::lp ? "nothing was printed" : "only the first were written") +
                  " (--max-pages)");
}

}  // namespace

int escp_render_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& spooler) {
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
  try {
    const Input input = read_input(parsed->input);
    PrintJob job;
    try {
      job = read_job(input.bytes, parsed->max_pages);
    } catch (const BadInput& bad) {
      // read_job knows the offset but not the file, so the name is put in front here.
      throw Refused(display_name(parsed->input) + ": " + bad.what());
    }
    render(job, *parsed, input.id, spooler, out);
  } catch (const std::runtime_error& refused) {  // Refused, or a PDF that cairo could not make
    err << "escp_render: " << refused.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace travi::escp
