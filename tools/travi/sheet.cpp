/*
 * Picks a sheet's format from its file name, builds its bytes through the PDF or the HTML writer,
 * and hands them to the drawing code to be written whole. write_sheet joins these steps, while
 * sheet_bytes serves callers that choose the format themselves.
 */
#include "tools/travi/sheet.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

#include "tools/travi/drawing_output.h"

namespace travi::sheet {
namespace {

bool ends_with_folded(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  // Folds the characters of the text but not those of the ending, so the ending must be given in
  // lower case: "A.HTML" matches ".html".
  return std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                    [](char e, char t) { return std::tolower(static_cast<unsigned char>(t)) == e; });
}

}  // namespace

SheetFormat format_of(const std::string& path) {
  return ends_with_folded(path, ".html") || ends_with_folded(path, ".htm") ? SheetFormat::html : SheetFormat::pdf;
}

std::string sheet_bytes(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                        SheetFormat format) {
  return format == SheetFormat::html ? sheet_html(model, results, info) : sheet_pdf(model, results, info);
}

void write_sheet(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                 const std::string& path) {
  drawing::write_whole_file(sheet_bytes(model, results, info, format_of(path)), path);
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace travi::sheet
