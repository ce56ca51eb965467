#include "tools/travi/sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "tools/travi/sheet_pdf.h"

namespace travi::sheet {
namespace {

bool ends_with_folded(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                    [](char e, char t) { return std::tolower(static_cast<unsigned char>(t)) == e; });
}

void write_text_file(const std::string& text, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write the calculation sheet " + path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write the calculation sheet " + path);
}

}  // namespace

SheetFormat format_of(const std::string& path) {
  return ends_with_folded(path, ".html") || ends_with_folded(path, ".htm") ? SheetFormat::html : SheetFormat::pdf;
}

void write_sheet(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                 const std::string& path) {
  if (format_of(path) == SheetFormat::html) {
    write_text_file(sheet_html(model, results, info), path);
  } else {
    write_sheet_pdf(model, results, info, path);
  }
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
