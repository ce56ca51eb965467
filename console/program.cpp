/*
 * Runs the body on a console over the real terminal and turns whatever it throws into a report and
 * status 1. The catch clauses only build the report; it is written after shut_down has restored
 * the terminal.
 */
#include "console/program.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/terminal.h"
#include "console/run_error.h"

namespace travi {
namespace {

// Each step has its own catch, so that a further fault cannot keep restore from being reached.
void shut_down(Console& con, Platform& platform) {
  try {
    close_all_channels(con);
  } catch (...) {
    // The first fault is the one reported.
  }
  try {
    present(con);  // the screen as it was when the run ended stays visible
  } catch (...) {
  }
  platform.restore();
}

}  // namespace

int run_program(const Settings& settings, const std::function<void(Console&)>& body) {
  RealTerminal terminal(settings);
  Console con(terminal, settings);
  con.channels.typed_names = true;
  std::string report;
  const std::string program = program_invocation_short_name;
  try {
    body(con);
    present(con);
    terminal.restore();
    // A fault in the last present or restore also ends in the clauses below. RunError comes first
    // because it is a std::exception too.
    return 0;
  } catch (const RunError& error) {
    report = error_report(program, error);
  } catch (const std::exception& error) {
    report = error_report(program, error.what());
  } catch (...) {
    report = error_report(program, "unexpected failure");
  }
  shut_down(con, terminal);
  std::fputs(report.c_str(), stderr);
  return 1;
}

}  // namespace travi
