// What the two programs cost while they wait, measured in a real terminal
// (a pseudo-terminal read by the end-to-end emulator): the CPU time over
// 10 s at every kind of wait, the peak resident memory of a whole run, and
// the bytes written to the terminal for one character typed in a field.
// Figures, not tests: the aims are in bench/README.md.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/e2e/driver.h"

namespace {

using travi::e2e::Launch;
using travi::e2e::Session;

constexpr double WAIT_SECONDS = 10;
const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";

std::filesystem::path source_file(const std::string& relative) {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / relative;
}

void copy_into(const Session& session, const std::string& fixture, const std::string& name) {
  std::filesystem::copy_file(source_file(fixture), session.work_dir() / name);
}

// Scheduler run time of the process, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/sched");
  for (std::string line; std::getline(sched, line);) {
    if (line.rfind("se.sum_exec_runtime", 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1000;
  }
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;
  long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Peak resident set of the process so far, in MB.
double peak_megabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;  // shown in kB
  }
  return -1;
}

void need(benchmark::State& state, bool ok, const char* what) {
  if (!ok) state.SkipWithError(what);
}

// Brings a fresh run to the wait, then measures the wait.
void measure_wait(benchmark::State& state, const std::string& program, Launch launch,
                  const std::function<bool(Session&)>& reach) {
  for (auto _ : state) {
    Session session(program, launch);
    if (!reach(session)) {
      state.SkipWithError(("wait not reached:\n" + session.screen_text()).c_str());
      return;
    }
    session.settle();
    const double before = cpu_seconds(session.pid());
    const std::size_t output_before = session.output().size();
    session.pump(WAIT_SECONDS);
    const double cpu = cpu_seconds(session.pid()) - before;
    state.SetIterationTime(cpu);
    state.counters["cpu_percent"] = 100 * cpu / WAIT_SECONDS;
    state.counters["cpu_ms"] = 1000 * cpu;
    state.counters["output_bytes"] = static_cast<double>(session.output().size() - output_before);
    state.counters["peak_MB"] = peak_megabytes(session.pid());
    session.signal(SIGTERM);
    session.wait_exit(5);
  }
}

bool lorvante_solution_names(Session& s) {
  if (!s.wait_for_text(bottom_prompt, 10, 24)) return false;
  copy_into(s, "lorvante/testdata/example_beam.dat", "beam.dat");
  s.type("3");
  if (!s.wait_for_text("Nome del file che contiene i dati", 5, 10)) return false;
  s.type("beam.dat");
  s.press("Enter");
  if (!s.wait_for_text("CON=schermo", 5, 14)) return false;
  s.type("report.txt");
  s.press("Enter");
  return true;
}

bool mirdasco_settings(Session& s) {
  if (!s.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10)) return false;
  s.send("1\rCON\rCON\r");
  return s.wait_for_text("pag.1", 5, 25);
}

// The whole beam on the pages, from the stored example.
bool mirdasco_to_diagrams(Session& s) {
  if (!mirdasco_settings(s)) return false;
  copy_into(s, "mirdasco/testdata/two_spans.dat", "trave.dat");
  s.send("si\rtrave.dat\rno\r");
  s.press("PgDn");
  for (int page = 2; page <= 5; ++page) {
    if (!s.wait_for_text("pag." + std::to_string(page), 5, 25)) return false;
    s.press("PgDn");
  }
  // The report on the screen waits for a key before the diagrams.
  if (!s.wait_for_text("premere un tasto per continuare", 10, 25)) return false;
  s.press("Enter");
  // The first diagram in braille cells.
  return s.wait_until([&] { return s.output().find("\xe2\xa0") != std::string::npos; }, 10);
}

void BM_LorvanteMenu(benchmark::State& state) {
  measure_wait(state, "lorvante", {}, [](Session& s) { return s.wait_for_text(bottom_prompt, 10, 24); });
}

void BM_LorvanteField(benchmark::State& state) {
  measure_wait(state, "lorvante", {}, [](Session& s) {
    if (!s.wait_for_text(bottom_prompt, 10, 24)) return false;
    s.type("2");
    return s.wait_for_text("INDICAZIONI SUI FILES", 5, 3);
  });
}

// A diagram waits for a key: the page of LORVANTE that stays longest.
void BM_LorvanteDiagramPage(benchmark::State& state) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "2"}};
  measure_wait(state, "lorvante", launch, [](Session& s) {
    if (!lorvante_solution_names(s)) return false;
    return s.wait_until([&] { return s.output().find("\xe2\xa0") != std::string::npos; }, 10);
  });
}

// The solution refused with a message that waits for a key (a text page).
void BM_LorvanteMessagePage(benchmark::State& state) {
  measure_wait(state, "lorvante", {}, [](Session& s) {
    if (!s.wait_for_text(bottom_prompt, 10, 24)) return false;
    std::ofstream(s.work_dir() / "flat.dat", std::ios::binary) << "0,1,1,1\r\n1\r\n1\r\n1\r\n1,1\r\n1,0\r\n";
    s.type("3");
    if (!s.wait_for_text("Nome del file che contiene i dati", 5, 10)) return false;
    s.type("flat.dat");
    s.press("Enter");
    if (!s.wait_for_text("CON=schermo", 5, 14)) return false;
    s.type("report.txt");
    s.press("Enter");
    return s.wait_for_text("premere un tasto per continuare", 5, 25);
  });
}

void BM_MirdascoQuestion(benchmark::State& state) {
  measure_wait(state, "mirdasco", {},
               [](Session& s) { return s.wait_for_text("Quale sistema di misura vuoi utilizzare ?", 10); });
}

void BM_MirdascoPageField(benchmark::State& state) {
  measure_wait(state, "mirdasco", {}, mirdasco_settings);
}

// Two diagrams of 3 s each, then the repeat question: the wait covers the
// pauses and the question after them.
void BM_MirdascoDiagramPause(benchmark::State& state) {
  Launch launch;
  launch.env = {{"TRAVI_GRAPHICS", "2"}};
  measure_wait(state, "mirdasco", launch, mirdasco_to_diagrams);
}

// Peak memory of whole runs: LORVANTE through data entry, a solution with
// its three diagrams and the end; MIRDASCO through a cycle with diagrams.
void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Launch launch;
    launch.env = {{"TRAVI_GRAPHICS", "12"}};
    {
      Session s("lorvante", launch);
      need(state, lorvante_solution_names(s), "LORVANTE solution");
      for (int i = 0; i < 3; ++i) {
        s.pump(0.3);
        s.press("Enter");
      }
      need(state, s.wait_for_text(bottom_prompt, 10, 24), "LORVANTE menu after the diagrams");
      state.counters["lorvante_MB"] = peak_megabytes(s.pid());
      s.type("4");
      s.wait_exit(5);
    }
    {
      Session s("mirdasco", launch);
      need(state, mirdasco_to_diagrams(s), "MIRDASCO diagrams");
      need(state, s.wait_for_text("Vuoi ripetere il calcolo (SI O NO) ", 15, 1), "MIRDASCO repeat question");
      state.counters["mirdasco_MB"] = peak_megabytes(s.pid());
      s.send("NO\r");
      s.wait_exit(5);
    }
    state.SetIterationTime(1);
  }
}

// Bytes to the terminal for one character typed into a field, averaged
// over ten characters (the echo, the cursor moved on, nothing redrawn).
void measure_typing(benchmark::State& state, const std::string& program,
                    const std::function<bool(Session&)>& reach) {
  for (auto _ : state) {
    Session s(program);
    need(state, reach(s), "field not reached");
    s.settle();
    const std::size_t before = s.output().size();
    const std::string typed = "1234567890";
    for (char c : typed) {
      s.type(std::string(1, c));
      s.settle(0.15, 2);
    }
    const double bytes = static_cast<double>(s.output().size() - before) / static_cast<double>(typed.size());
    state.counters["bytes_per_char"] = bytes;
    state.SetIterationTime(1);
    s.signal(SIGTERM);
    s.wait_exit(5);
  }
}

void BM_TypedCharLorvanteField(benchmark::State& state) {
  measure_typing(state, "lorvante", [](Session& s) {
    if (!s.wait_for_text(bottom_prompt, 10, 24)) return false;
    s.type("2");
    if (!s.wait_for_text("INDICAZIONI SUI FILES", 5, 3)) return false;
    s.press(std::vector<std::string>{"Enter", "Enter"});  // the 10-wide name field
    return true;
  });
}

void BM_TypedCharMirdascoField(benchmark::State& state) {
  measure_typing(state, "mirdasco", [](Session& s) {
    if (!mirdasco_settings(s)) return false;
    s.send("no\r\rno\r\r");
    s.press("PgDn");
    return s.wait_for_text("pag.2", 5, 25);  // the heading field, 60 wide
  });
}

BENCHMARK(BM_LorvanteMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorvanteField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorvanteMessagePage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorvanteDiagramPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirdascoQuestion)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirdascoPageField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirdascoDiagramPause)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharLorvanteField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharMirdascoField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
