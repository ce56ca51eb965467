// The calculation sheet as A4 PDF pages.
#pragma once

#include <string>

#include "tools/travi/sheet.h"

namespace travi::sheet {

void write_sheet_pdf(const engine::Model& model, const engine::Results& results, const SheetInfo& info,
                     const std::string& path);

}  // namespace travi::sheet
