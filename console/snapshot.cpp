/*
 * Writes a frame as the next numbered PNG file in the snapshot folder. The folder is created and
 * searched only while next_number is 0; later saves count on from the number kept in Snapshots.
 */
#include "console/snapshot.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/model/png.h"
#include "console/run_error.h"

namespace travi {
namespace {

// One past the highest frame-NNNN.png in the folder.
int first_free_number(Files& files, const std::string& folder) {
  int highest = 0;
  for (const std::string& name : files.names_in_folder(folder)) {
    int number = 0;
    char end = 0;
    // sscanf does not tell whether literal text after its last conversion matched, so the final g
    // is read as a character and compared: frame-0007.png gives 2 conversions and the number 7.
    if (std::sscanf(name.c_str(), "frame-%d.pn%c", &number, &end) == 2 && end == 'g')
      highest = std::max(highest, number);
  }
  return highest + 1;
}

}  // namespace

void save_snapshot(Files& files, Snapshots& snapshots, const Framebuffer& frame) {
  if (snapshots.folder.empty() || frame.pixels.empty()) return;
  if (snapshots.next_number == 0) {
    files.make_folder(snapshots.folder);
    snapshots.next_number = first_free_number(files, snapshots.folder);
  }
  std::array<char, 32> name;
  std::snprintf(name.data(), name.size(), "frame-%04d.png", snapshots.next_number);
  std::string path = snapshots.folder;
  if (path.back() != '/') path += '/';
  path += name.data();
  const std::string bytes = png_file_bytes(frame);
  bool written = false;
  try {
    if (!bytes.empty()) write_whole(files, path, bytes);
    written = !bytes.empty();
  } catch (const RunError&) {
  }
  if (!written) throw RunError("cannot write the snapshot", path);
  // Reached only after a successful write, so a failed picture uses up no number.
  ++snapshots.next_number;
  ++snapshots.saved;
}

}  // namespace travi
