#include "console/program.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/model/cp437.h"
#include "console/platform/terminal.h"
#include "console/run_error.h"

namespace travi {
namespace {

std::string sanitised(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      append_utf8(out, cp437_glyph(c));
    }
  }
  return out;
}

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

std::string error_report(const std::string& program, const std::string& fault) {
  return program + ": error: " + sanitised(fault) + "\n";
}

std::string error_report(const std::string& program, const RunError& error) {
  std::string fault = error.fault().empty() ? "failure" : error.fault();
  if (!error.file().empty()) fault += ": " + error.file();
  return error_report(program, fault);
}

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
