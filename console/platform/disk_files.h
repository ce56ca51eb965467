// Disk files behind the channels. Every failure throws RunError with the
// system's reason, naming the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/platform/files.h"

namespace travi {

// Created, or emptied if it exists (else left as it is, for empty_file).
std::FILE* create_file(const std::string& path, bool emptied = true);
// Empties a file opened with create_file before its first bytes.
void empty_file(std::FILE* file, const std::string& path);
void write_file(std::FILE* file, std::string_view bytes, const std::string& path);
// Hands the buffered bytes to the system, so that they outlive an ending signal.
void flush_file(std::FILE* file, const std::string& path);
// Flushes and closes; the stream is released even when this throws.
void close_file(std::FILE* file, const std::string& path);

// A file that appears whole or not at all: the bytes go to a temporary file
// in the same folder, which replaces `path` only on finish_replacement.
// A symbolic link is followed: its target is replaced, the link stays.
// The new file keeps the old one's permissions; a read-only file is
// refused, and a folder that takes no new file is named as the fault.
// A `path` that exists but is no regular file (a device) is written in
// place: `temp_path` is then empty, and the stream is closed as a plain
// file.
struct Replacement {
  std::FILE* file = nullptr;
  std::string temp_path;
  std::string target_path;  // the file the temporary is renamed to
};
Replacement begin_replacement(const std::string& path);
// Renames the temporary to the target; on failure the temporary is removed
// and the target keeps its old content. Faults name `path`.
void finish_replacement(std::FILE* file, const std::string& temp_path, const std::string& target_path,
                        const std::string& path);
void abandon_replacement(std::FILE* file, const std::string& temp_path) noexcept;

// Whether both paths name one existing file (the same device and inode).
bool same_file(const std::string& a, const std::string& b);

// The whole content of an existing regular file of at most `most` bytes;
// a FIFO, a device or a folder is refused without waiting, a larger file
// without reading it all.
std::string read_file(const std::string& path, std::size_t most = SIZE_MAX);


}  // namespace travi
