/*
 * Keeps files in a map from path to bytes and hands out numbered outputs that write into it or
 * into strings for the printer and the stream. The path and flags an Output was opened with decide
 * in write where its bytes go. A replacement's and the printer's bytes are held back until a later
 * call, the others land at once. Closing forgets the output unless it is a stream, so its id
 * cannot be used again.
 */
#include "console/platform/memory_files.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "console/run_error.h"

namespace travi {
namespace {

[[noreturn]] void fail(const std::string& path, int error) { throw RunError(std::strerror(error), path, error); }

}  // namespace

void MemoryFiles::store(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }

std::string MemoryFiles::content(const std::string& path) const {
  auto found = files_.find(path);
  return found == files_.end() ? std::string() : found->second;
}

// Looks up the part of the path before each slash: for "shotsx/a/b.dat" that is "shotsx", then
// "shotsx/a". The full path itself is not tested, so an existing file can still be opened again.
bool MemoryFiles::under_a_file(const std::string& path) const {
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (files_.count(path.substr(0, slash)) != 0) return true;
  }
  return false;
}

OutputId MemoryFiles::add(Output output) {
  const OutputId id = next_id_++;
  open_.emplace(id, std::move(output));
  return id;
}

std::string MemoryFiles::read_whole(const std::string& path) {
  auto found = files_.find(path);
  if (found == files_.end()) fail(path, ENOENT);
  if (found->second.size() > max_data_file_bytes) throw RunError(too_large_a_file(max_data_file_bytes), path);
  return found->second;
}

OutputId MemoryFiles::create(const std::string& path) {
  if (under_a_file(path)) fail(path, ENOTDIR);
  files_[path].clear();
  return add(Output{path, "", false, false, false});
}

OutputId MemoryFiles::open_report(const std::string& path) {
  if (under_a_file(path)) fail(path, ENOTDIR);
  // Indexing adds an empty file if there is none and leaves existing bytes alone; empty_first puts
  // off the emptying until write.
  files_[path];
  return add(Output{path, "", false, false, true});
}

OutputId MemoryFiles::replace(const std::string& path) {
  if (under_a_file(path)) fail(path, ENOTDIR);
  return add(Output{path, "", true, false, false});
}

OutputId MemoryFiles::open_printer(const std::string&) { return add(Output{std::nullopt, "", false, false, false}); }

void MemoryFiles::write(OutputId output, const std::string& bytes) {
  Output& out = open_.at(output);
  // The stream has to be tested first, because it lacks a path just as the printer does.
  if (out.stream) {
    streamed += bytes;
  } else if (!out.path) {
    printer_waiting_ += bytes;
  } else if (out.replacing) {
    out.bytes += bytes;
  } else {
    // The exchange clears the flag as it reads it, so later writes append.
    if (std::exchange(out.empty_first, false)) files_[*out.path].clear();
    files_[*out.path] += bytes;
  }
}

bool MemoryFiles::is_printer(const Output& output) { return !output.path && !output.stream; }

void MemoryFiles::flush(OutputId output) {
  if (!is_printer(open_.at(output))) return;
  printed += printer_waiting_;
  printer_waiting_.clear();
}

void MemoryFiles::close(OutputId output) {
  auto found = open_.find(output);
  if (found == open_.end()) throw std::logic_error("output " + std::to_string(output) + " is not open");
  if (found->second.stream) return;
  // Must come before the erase, since flush looks the output up in open_ by its id.
  flush(output);
  Output out = std::move(found->second);
  open_.erase(found);
  if (out.replacing) files_[*out.path] = std::move(out.bytes);
}

// What the printer has waiting goes out, as the system's error path does.
void MemoryFiles::abandon(OutputId output) noexcept {
  auto found = open_.find(output);
  if (found == open_.end() || found->second.stream) return;
  if (is_printer(found->second)) flush(output);
  // A replacement's bytes go with its entry, which leaves the stored file as it was.
  open_.erase(found);
}

// Paths are files as they are written, so only the same path is the same file.
bool MemoryFiles::same_file(const std::string& a, const std::string& b) { return a == b && exists(a); }

void MemoryFiles::make_folder(const std::string&) {}

std::vector<std::string> MemoryFiles::names_in_folder(const std::string& path) {
  std::vector<std::string> names;
  const std::string prefix = path + "/";
  for (const auto& [file, bytes] : files_) {
    // The slash in the prefix keeps "shotsx" out of "shots"; a further slash means the file lies
    // in a deeper folder.
    if (file.rfind(prefix, 0) == 0 && file.find('/', prefix.size()) == std::string::npos)
      names.push_back(file.substr(prefix.size()));
  }
  return names;
}

}  // namespace travi
