/*
 * Builds the report in one place: the RunError overload joins fault and file, then hands the text
 * to the string overload, which escapes it.
 */
#include "console/error_report.h"

#include "console/model/cp437.h"
#include "console/run_error.h"

namespace travi {
namespace {

std::string sanitised(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a negative char from the upper half would pass the control-byte test.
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

}  // namespace

std::string error_report(const std::string& program, const std::string& fault) {
  return program + ": error: " + sanitised(fault) + "\n";
}

std::string error_report(const std::string& program, const RunError& error) {
  std::string fault = error.fault().empty() ? "failure" : error.fault();
  // Joined before the call below, so the file name is escaped too.
  if (!error.file().empty()) fault += ": " + error.file();
  return error_report(program, fault);
}

}  // namespace travi
