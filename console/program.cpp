#include "console/program.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/cp437.h"
#include "console/platform/terminal.h"
#include "console/run_error.h"

namespace travi {
namespace {

// The report may carry a file name the user typed: control bytes are shown
// as \xNN so that nothing in it acts on the terminal, and the upper half as
// the code page glyphs the user saw while typing it.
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

std::string report_of(const RunError& error) {
  std::string report = error.fault().empty() ? "failure" : error.fault();
  if (!error.file().empty()) report += ": " + error.file();
  return report;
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

int run_program(const std::function<void(Console&)>& body) {
  RealTerminal terminal;
  Console con(terminal);
  std::string report;
  try {
    body(con);
    present(con);
    terminal.restore();
    return 0;
  } catch (const RunError& error) {
    report = report_of(error);
  } catch (const std::exception& error) {
    report = error.what();
  } catch (...) {
    report = "unexpected failure";
  }
  shut_down(con, terminal);
  std::fprintf(stderr, "%s: error: %s\n", program_invocation_short_name, sanitised(report).c_str());
  return 1;
}

}  // namespace travi
