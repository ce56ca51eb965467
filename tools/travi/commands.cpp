#include "tools/travi/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>
#include <variant>

#include "console/error_report.h"
#include "console/platform/disk_files.h"
#include "console/run_error.h"
#include "engine/engine.h"
#include "engine/influence.h"
#include "tools/travi/drawing_module_loader.h"
#include "tools/travi/import.h"
#include "tools/travi/influence_text.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/model_writer.h"
#include "tools/travi/options.h"
#include "tools/travi/results_csv.h"
#include "tools/travi/results_envelope_csv.h"
#include "tools/travi/results_json.h"
#include "tools/travi/stream.h"

namespace travi::cli {
namespace {

const std::string STANDARD_INPUT = "standard input";
const std::string STANDARD_OUTPUT = "standard output";

int usage_error(const std::string& command, const UsageError& error, std::FILE* err) {
  std::fprintf(err, "%s: %s\nTry '%s --help' for more information.\n", command.c_str(), error.message.c_str(),
               command.c_str());
  return EXIT_BAD_USAGE;
}

// The report the programs give for a fault, naming the file.
int failure(const std::string& fault, const std::string& file, std::FILE* err) {
  std::fputs(error_report("travi", RunError(fault, file)).c_str(), err);
  return EXIT_BAD_MODEL;
}

std::string input_name(const std::string& path) { return path == "-" ? STANDARD_INPUT : path; }

// Worded as every fault of travi with a file: the system's reason, then the file.
[[noreturn]] void system_failure(const std::string& name) { throw RunError(std::strerror(errno), name, errno); }

std::string read_to_end(int fd, const std::string& name) {
  std::string text;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) system_failure(name);
    if (got == 0) return text;
    text.append(block, static_cast<std::size_t>(got));
  }
}

// A pipe the shell names (travi solve <(make_model)) is read to its end,
// as standard input is; anything else must be a regular file.
std::string read_input(const std::string& path) {
  if (path == "-") return read_to_end(STDIN_FILENO, STANDARD_INPUT);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return read_file(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) system_failure(path);
  try {
    std::string text = read_to_end(fd, path);
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

engine::Model read_model(const std::string& path) {
  engine::Model model;
  ModelReader().read(read_input(path), model);
  return model;
}

// To `out` for "-"; otherwise to a file that appears only when complete.
class Output {
 public:
  Output(const std::string& path, std::FILE* out) : path_(path), out_(out) {
    if (path_ != "-") replacement_ = begin_replacement(path_);
  }
  ~Output() {
    if (replacement_.file) abandon_replacement(replacement_.file, replacement_.temp_path);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::FILE* file() const { return replacement_.file ? replacement_.file : out_; }
  const std::string& name() const { return path_ == "-" ? STANDARD_OUTPUT : path_; }
  void write(std::string_view bytes) { write_file(file(), bytes, name()); }
  // A large block in one system call, past the file's buffer (emptied first).
  void write_through(std::string_view bytes) {
    flush_file(file(), name());
    while (!bytes.empty()) {
      const ssize_t put = ::write(::fileno(file()), bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw RunError(std::strerror(errno), name(), errno);
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
  void finish() {
    if (!replacement_.file) {
      flush_file(out_, name());
      return;
    }
    std::FILE* file = std::exchange(replacement_.file, nullptr);
    // A device (/dev/null, a terminal) is written in place.
    if (replacement_.temp_path.empty()) close_file(file, path_);
    else finish_replacement(file, replacement_.temp_path, replacement_.target_path, path_);
  }

 private:
  std::string path_;
  std::FILE* out_;
  Replacement replacement_;
};

// One whole text to `path` (or standard output), seen there only when complete.
void write_whole(const std::string& path, std::FILE* out, const std::string& text) {
  Output output(path, out);
  output.write(text);
  output.finish();
}

// A help that cannot be written (a full disk, a closed pipe) fails as any
// output does.
int write_help(const char* text, std::FILE* out, std::FILE* err) {
  try {
    write_whole("-", out, text);
    return EXIT_DONE;
  } catch (const RunError& error) {
    std::fputs(error_report("travi", error).c_str(), err);
    return EXIT_BAD_MODEL;
  }
}

// The results as the options ask, to `path` (or standard output).
void write_results(const SolveOptions& options, const engine::Model& model, const engine::Results& results,
                   const CaseResults* cases, std::FILE* out) {
  // A model with combinations: the table of their envelopes.
  if (options.csv && cases && !model.combinations.empty())
    return write_whole(options.output, out, envelopes_csv(model, cases->envelopes));
  if (options.csv) return write_whole(options.output, out, results_csv(model, results));
  Output output(options.output, out);
  // The JSON of an envelope is near a megabyte: a file named by -o takes it
  // a block at a time as it is written (in place of the whole text, whose
  // fresh pages would cost more than writing it). A failure removes the
  // file's temporary all the same. Standard output, which may be a file the
  // shell made, still gets the whole text or nothing.
  JsonSink sink;
  if (options.output != "-") sink = [&output](std::string_view block) { output.write_through(block); };
  std::string text;
  append_results_json(text, model, results, cases, JsonLayout::for_reader, std::move(sink));
  output.write(text);
  output.finish();
}

// A fault of the drawing module, reported as travi's own: a file's with
// that file, any other with the model's.
void check(const drawing_module::Fault* fault) {
  if (!fault) return;
  if (fault->file) throw RunError(fault->text, fault->file);
  throw std::runtime_error(fault->text);
}

// Each prefix once, with every format asked for it, drawn by the module
// (which solves a model asking for few points again with enough for
// smooth curves, and draws the envelopes of a model with combinations).
void draw(const drawing_module::EntryTable& module, const SolveOptions& options, const engine::Model& model,
          const engine::Results& results) {
  std::map<std::string, drawing_module::DrawRequest> files;
  for (const Drawing& d : options.drawings) {
    drawing_module::DrawRequest& request = files.try_emplace(d.prefix).first->second;
    (d.format == "svg" ? request.svg : d.format == "png" ? request.png : request.pdf) = true;
  }
  for (auto& [prefix, request] : files) {
    request.model = &model;
    request.results = &results;
    request.prefix = prefix.c_str();
    request.arrangements = options.patterns;
    check(module.draw(&request));
  }
}

// Runs a subcommand's work on one model; a fault is reported as travi
// reports it (a file's fault with its name, any other with the input's)
// and gives the status of a model that cannot be solved.
template <class Work>
int reporting_faults(const std::string& input, std::FILE* err, Work&& work) {
  try {
    return work();
  } catch (const RunError& error) {
    std::fputs(error_report("travi", error).c_str(), err);
    return EXIT_BAD_MODEL;
  } catch (const std::exception& error) {
    return failure(error.what(), input_name(input), err);
  }
}

int solve_one(const SolveOptions& options, std::FILE* out, std::FILE* err) {
  return reporting_faults(options.input, err, [&] {
    // Loaded first, so that a run that cannot draw writes nothing.
    const drawing_module::EntryTable* module = options.drawings.empty() ? nullptr : &load_drawing_module();
    const engine::Model model = read_model(options.input);
    // Refused before anything is written: drawings without what was asked for are no success.
    if (options.patterns && model.combinations.empty())
      throw std::runtime_error("--patterns draws the load arrangements of combinations, and the model has none");
    const engine::Results results = engine::solve(model);
    const bool combined = !model.cases.empty() || !model.combinations.empty();
    const CaseResults cases = combined ? solve_cases(model) : CaseResults{};
    write_results(options, model, results, combined ? &cases : nullptr, out);
    if (module) draw(*module, options, model, results);
    return EXIT_DONE;
  });
}

int open_input(const std::string& path) {
  if (path == "-") return STDIN_FILENO;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) system_failure(path);
  return fd;
}

int solve_lines(const SolveOptions& options, std::FILE* out, std::FILE* err) {
  const std::string name = input_name(options.input);
  try {
    const int in_fd = open_input(options.input);
    Output output(options.output, out);
    std::fflush(output.file());
    LineWriter writer(::fileno(output.file()), output.name());
    LineReader reader(in_fd, name, [&writer] { writer.flush(); });
    const StreamCounts counts = solve_stream(reader, writer);
    if (in_fd != STDIN_FILENO) ::close(in_fd);
    output.finish();
    if (counts.failed == 0) return EXIT_DONE;
    return failure(std::to_string(counts.failed) + " of " + std::to_string(counts.lines) +
                       " lines are not models that can be solved",
                   name, err);
  } catch (const RunError& error) {
    std::fputs(error_report("travi", error).c_str(), err);
    return EXIT_BAD_MODEL;
  } catch (const std::exception& error) {
    std::fputs(error_report("travi", error.what()).c_str(), err);
    return EXIT_BAD_MODEL;
  }
}

}  // namespace

int run_solve(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const auto parsed = parse_solve(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error("travi solve", *error, err);
  const SolveOptions& options = std::get<SolveOptions>(parsed);
  if (options.help) {
    return write_help(SOLVE_HELP, out, err);
  }
  return options.jsonl ? solve_lines(options, out, err) : solve_one(options, out, err);
}

int run_import(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const auto parsed = parse_import(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error("travi import", *error, err);
  const ImportOptions& options = std::get<ImportOptions>(parsed);
  if (options.help) {
    return write_help(IMPORT_HELP, out, err);
  }
  try {
    const engine::Model model = options.program == "lorvante" ? import_lorvante(options.input, options.unit_system)
                                                              : import_mirdasco(options.input, options.unit_system);
    try {
      engine::check_model(model);
    } catch (const engine::ModelError& refusal) {
      throw RunError(std::string("the beam cannot be solved: ") + refusal.what(), options.input);
    }
    std::string text;
    append_model_json(text, model, JsonLayout::for_reader);
    write_whole(options.output, out, text);
    return EXIT_DONE;
  } catch (const RunError& error) {
    std::fputs(error_report("travi", error).c_str(), err);
    return EXIT_BAD_MODEL;
  }
}

int run_report(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const auto parsed = parse_report(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error("travi report", *error, err);
  const ReportOptions& options = std::get<ReportOptions>(parsed);
  if (options.help) {
    return write_help(REPORT_HELP, out, err);
  }
  return reporting_faults(options.input, err, [&] {
    const drawing_module::EntryTable& module = load_drawing_module();
    const engine::Model model = read_model(options.input);
    const engine::Results results = engine::solve(model);
    const std::string version = std::string("travi ") + TRAVI_VERSION;
    const drawing_module::SheetRequest request{&model, &results, options.output.c_str(), version.c_str()};
    drawing_module::SheetBytes bytes;
    check(module.sheet(&request, &bytes));
    write_whole(options.output, out, std::string(bytes.data, bytes.size));
    return EXIT_DONE;
  });
}

int run_influence(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  const auto parsed = parse_influence(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error("travi influence", *error, err);
  const InfluenceOptions& options = std::get<InfluenceOptions>(parsed);
  if (options.help) {
    return write_help(INFLUENCE_HELP, out, err);
  }
  return reporting_faults(options.input, err, [&] {
    const engine::Model model = read_model(options.input);
    engine::check_model(model);
    static const std::map<std::string, engine::Quantity> quantities{{"M", engine::Quantity::M},
                                                                    {"V", engine::Quantity::V},
                                                                    {"w", engine::Quantity::w},
                                                                    {"theta", engine::Quantity::theta},
                                                                    {"R", engine::Quantity::reaction}};
    const engine::InfluenceTarget target{quantities.at(options.quantity), options.at, options.node - 1};
    const std::vector<engine::InfluencePoint> line = engine::influence_line(model, target);
    write_whole(options.output, out, options.csv ? influence_csv(options.quantity, line)
                             : influence_json(model, options.quantity, target, line));
    return EXIT_DONE;
  });
}

int run_travi(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  if (arguments.empty()) return usage_error("travi", {"which command? solve, report, import, influence or help"}, err);
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "solve") return run_solve(rest, out, err);
  if (command == "import") return run_import(rest, out, err);
  if (command == "report") return run_report(rest, out, err);
  if (command == "influence") return run_influence(rest, out, err);
  if (command == "-h" || command == "--help" || (command == "help" && rest.empty())) {
    return write_help(TRAVI_HELP, out, err);
  }
  if (command == "--version") return write_help("travi " TRAVI_VERSION "\n", out, err);
  if (command == "help" && rest.size() == 1 && rest[0] == "solve") return run_solve({"--help"}, out, err);
  if (command == "help" && rest.size() == 1 && rest[0] == "import") return run_import({"--help"}, out, err);
  if (command == "help" && rest.size() == 1 && rest[0] == "report") return run_report({"--help"}, out, err);
  if (command == "help" && rest.size() == 1 && rest[0] == "influence") return run_influence({"--help"}, out, err);
  if (command == "help" && rest.size() > 1)
    return usage_error("travi", {"help on one command at a time ('" + rest[1] + "' is one too many)"}, err);
  if (command == "help")
    return usage_error("travi", {"no help on '" + rest[0] + "': solve, report, import or influence"}, err);
  return usage_error("travi", {"unknown command '" + command + "': solve, report, import, influence or help"}, err);
}

}  // namespace travi::cli
