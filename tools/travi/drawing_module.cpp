// The drawing module's side of the entry table: the only name it exports,
// in front of the drawings and the calculation sheet.
#include "tools/travi/drawing_module.h"

#include <exception>
#include <string>

#include "tools/travi/drawing.h"
#include "tools/travi/drawing_combinations.h"
#include "tools/travi/drawing_module_stamp.h"
#include "tools/travi/sheet.h"

namespace travi::drawing_module {
namespace {

// What the table's functions hand back, kept until the next call.
std::string fault;
std::string sheet_bytes;

// Runs `work`, turning what it throws into the fault travi reports.
template <class Work>
const char* guarded(Work work) {
  try {
    work();
    return nullptr;
  } catch (const std::exception& error) {
    fault = error.what();
  } catch (...) {
    fault = "unexpected failure in the drawing module";
  }
  return fault.c_str();
}

const char* draw(const DrawRequest* request) {
  return guarded([request] {
    const drawing::Formats formats{request->svg, request->png, request->pdf};
    if (request->model->combinations.empty())
      drawing::draw_results(*request->model, *request->results, request->prefix, formats);
    else
      drawing::draw_combinations(*request->model, request->prefix, formats, request->arrangements);
  });
}

const char* sheet(const SheetRequest* request, SheetBytes* bytes) {
  return guarded([request, bytes] {
    const sheet::SheetInfo info{sheet::today(), request->version};
    sheet_bytes = sheet::sheet_bytes(*request->model, *request->results, info, sheet::format_of(request->path));
    *bytes = {sheet_bytes.data(), sheet_bytes.size()};
  });
}

}  // namespace
}  // namespace travi::drawing_module

extern "C" __attribute__((visibility("default"))) const travi::drawing_module::EntryTable travi_drawing_module_v1{
    TRAVI_DRAWING_MODULE_STAMP, travi::drawing_module::draw, travi::drawing_module::sheet};
