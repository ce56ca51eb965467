#include "tools/travi/drawing_module_loader.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "console/run_error.h"
#include "tools/travi/drawing_module_stamp.h"

namespace travi {
namespace {

// dlerror's text without the file's name in front, which the report
// names once at its end.
std::string loader_fault(const std::string& path) {
  const char* text = ::dlerror();
  std::string fault = text ? text : "unknown fault";
  if (fault.rfind(path + ": ", 0) == 0) fault.erase(0, path.size() + 2);
  return fault;
}

const drawing_module::EntryTable& load(const std::string& path) {
  // Every name the module needs is bound now, so a module that does not
  // fit the system's libraries fails here and not halfway through a
  // drawing; its names stay its own.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw RunError("cannot load the drawing module (" + loader_fault(path) + ")", path);
  const void* entry = ::dlsym(handle, drawing_module::ENTRY_SYMBOL);
  if (!entry) throw RunError("not a drawing module of travi (" + loader_fault(path) + ")", path);
  const auto& table = *static_cast<const drawing_module::EntryTable*>(entry);
  if (std::strcmp(table.stamp, TRAVI_DRAWING_MODULE_STAMP) != 0)
    throw RunError(std::string("the drawing module is of another build of travi (") + table.stamp + ", not " +
                       TRAVI_DRAWING_MODULE_STAMP + "); install travi again",
                   path);
  return table;
}

}  // namespace

std::string drawing_module_path() {
  const std::unique_ptr<char, decltype(&std::free)> executable(::realpath("/proc/self/exe", nullptr), &std::free);
  if (!executable)
    throw RunError(std::string("cannot find the drawing module: the program's own location is unknown (") +
                       std::strerror(errno) + ")",
                   "/proc/self/exe");
  const std::filesystem::path folder = std::filesystem::path(executable.get()).parent_path();
  return (folder / TRAVI_DRAWING_MODULE_FROM_BIN).lexically_normal().string();
}

const drawing_module::EntryTable& load_drawing_module() {
  // Kept loaded to the end: cairo and fontconfig hold state to the exit.
  static const drawing_module::EntryTable& table = load(drawing_module_path());
  return table;
}

}  // namespace travi
