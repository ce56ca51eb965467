// Disk files behind the channels. Every failure throws RunError with the
// system's reason, naming the file.
#pragma once

#include <cstdio>
#include <string>

namespace travi {

// Created, or emptied if it exists.
std::FILE* create_file(const std::string& path);
void write_file(std::FILE* file, const std::string& bytes, const std::string& path);
// Hands the buffered bytes to the system, so that they outlive an ending signal.
void flush_file(std::FILE* file, const std::string& path);
// Flushes and closes; the stream is released even when this throws.
void close_file(std::FILE* file, const std::string& path);

// A file that appears whole or not at all: the bytes go to a temporary file
// in the same folder, which replaces `path` only on finish_replacement.
// A `path` that exists but is no regular file (a device) is written in
// place: `temp_path` is then empty, and the stream is closed as a plain
// file.
struct Replacement {
  std::FILE* file = nullptr;
  std::string temp_path;
};
Replacement begin_replacement(const std::string& path);
// On failure the temporary is removed and `path` keeps its old content.
void finish_replacement(std::FILE* file, const std::string& temp_path, const std::string& path);
void abandon_replacement(std::FILE* file, const std::string& temp_path) noexcept;

// The whole content of an existing file.
std::string read_file(const std::string& path);

}  // namespace travi
