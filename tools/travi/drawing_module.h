// The entry table between travi and its drawing module, a shared object
// with the drawings and the calculation sheet (and so cairo, pango and
// everything under them), loaded only by the commands that draw, so that
// solving starts without those libraries.
//
// The module exports one object, ENTRY_SYMBOL, an EntryTable. Its stamp
// is a digest of the headers whose types cross here, taken at build time
// for travi and for the module alike: a module of another build is
// refused before any of its functions is called. The requests point at
// travi's own objects, which the module only reads; nothing the module
// allocates is freed by travi, and no exception crosses: each function
// returns nullptr when done, or its Fault, valid until the next call.
#pragma once

#include <cstddef>

#include "engine/model.h"
#include "engine/results.h"

namespace travi::drawing_module {

// Renamed if the table itself ever changes shape, so that even its stamp
// is not read from a module of another layout.
inline constexpr const char* ENTRY_SYMBOL = "travi_drawing_module_v1";

// The drawings of one prefix: PREFIX.svg, .png and .pdf, those asked for;
// for a model with combinations PREFIX-1, PREFIX-2, ... of their envelopes.
struct DrawRequest {
  const engine::Model* model;
  const engine::Results* results;
  const char* prefix;
  bool svg, png, pdf;
  bool arrangements;  // the envelopes show the arrangements that govern
};

// The calculation sheet, dated today: HTML when `path` ends in .html or
// .htm, PDF otherwise. The caller writes the bytes to `path`.
struct SheetRequest {
  const engine::Model* model;
  const engine::Results* results;
  const char* path;
  const char* version;  // "travi 1.0.0"
};

// The sheet's bytes, held by the module until its next call.
struct SheetBytes {
  const char* data = nullptr;
  std::size_t size = 0;
};

// What went wrong, and the file it went wrong with (a drawing that cannot
// be written) or nullptr where the fault is no file's, so that travi words
// it as any of its faults: "FAULT: FILE".
struct Fault {
  const char* text;
  const char* file;
};

struct EntryTable {
  const char* stamp;
  const Fault* (*draw)(const DrawRequest* request);
  const Fault* (*sheet)(const SheetRequest* request, SheetBytes* bytes);
};

}  // namespace travi::drawing_module
