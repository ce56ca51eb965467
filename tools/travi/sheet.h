// The calculation sheet of a solved model, as an engineer hands it to a
// checker: a title block, the model and the results as tables, and the
// drawings. A model with load cases has each case's loads, reactions and
// span extremes, and each combination's factors, envelope table (with the
// patterns that govern) and envelope drawing. A4 PDF pages numbered "1 / 3", or one HTML page with the
// drawing inline as SVG. The model's numbers are written as typed, every
// result to six significant digits; all aligned on their decimal point.
//
// How to call it (link `travi_drawing`):
//
//   engine::Results results = engine::solve(model);
//   travi::sheet::write_sheet(model, results, {travi::sheet::today(), VERSION}, "sheet.pdf");
//
// The drawing is made from the model solved again with enough points for
// smooth curves when the model asks for few. Throws std::runtime_error
// naming the file when it cannot be written.
#pragma once

#include <string>

#include "engine/model.h"
#include "engine/results.h"

namespace travi::sheet {

struct SheetInfo {
  std::string date;     // as written in the title block, "2026-12-23"
  std::string version;  // the command's version, "travi 1.0"
};

enum class SheetFormat { pdf, html };

// HTML for a path ending in ".html" or ".htm" (any case), PDF otherwise.
SheetFormat format_of(const std::string& path);

// The sheet in the format of the path's name, written to a temporary file
// beside it and renamed over it when complete.
void write_sheet(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                 const std::string& path);

// The sheet's bytes, for a caller that writes them itself.
std::string sheet_pdf(const engine::Model& model, const engine::Results& results, const SheetInfo& info);
std::string sheet_html(const engine::Model& model, const engine::Results& results, const SheetInfo& info);
std::string sheet_bytes(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                        SheetFormat format);

// Today's local date, YYYY-MM-DD.
std::string today();

}  // namespace travi::sheet
