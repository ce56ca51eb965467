// Finds and loads this installation's drawing module: the file at a fixed
// place relative to the running executable (build/lib/travi/ beside
// build/bin/ in the build tree, PREFIX/lib/travi/ beside PREFIX/bin/ once
// installed), never a path from the environment, the current folder or
// the input.
#pragma once

#include <string>

#include "tools/travi/drawing_module.h"

namespace travi {

// Where the module of the running executable is, its location resolved.
// Throws RunError when the executable's own location cannot be read.
std::string drawing_module_path();

// The module's entry table, loaded on the first call and kept for the
// rest of the run. Throws RunError naming the file, with the loader's
// fault, when it is missing, cannot be loaded, is not a drawing module or
// comes from another build.
const drawing_module::EntryTable& load_drawing_module();

}  // namespace travi
