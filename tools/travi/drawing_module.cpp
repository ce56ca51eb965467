// The drawing module's side of the entry table: the only name it exports,
// in front of the drawings and the calculation sheet.
#include "tools/travi/drawing_module.h"

#include <exception>
#include <string>
#include <utility>

#include "console/run_error.h"
#include "tools/travi/drawing.h"
#include "tools/travi/drawing_combinations.h"
#include "tools/travi/drawing_module_stamp.h"
#include "tools/travi/sheet.h"

namespace travi::drawing_module {
namespace {

// What the table's functions hand back, kept until the next call.
std::string fault_text, fault_file;
Fault fault;
std::string sheet_bytes;

const Fault* failed(std::string text, std::string file = {}) {
  fault_text = std::move(text);
  fault_file = std::move(file);
  fault = {fault_text.c_str(), fault_file.empty() ? nullptr : fault_file.c_str()};
  return &fault;
}

// Runs `work`, turning what it throws into the fault travi reports; a
// file's fault keeps its file apart.
template <class Work>
const Fault* guarded(Work work) {
  try {
    work();
    return nullptr;
  } catch (const RunError& error) {
    return failed(error.fault(), error.file());
  } catch (const std::exception& error) {
    return failed(error.what());
  } catch (...) {
    return failed("unexpected failure in the drawing module");
  }
}

const Fault* draw(const DrawRequest* request) {
  return guarded([request] {
    const drawing::Formats formats{request->svg, request->png, request->pdf};
    if (request->model->combinations.empty())
      drawing::draw_results(*request->model, *request->results, request->prefix, formats);
    else
      drawing::draw_combinations(*request->model, request->prefix, formats, request->arrangements);
  });
}

const Fault* sheet(const SheetRequest* request, SheetBytes* bytes) {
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
