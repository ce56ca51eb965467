/*
 * Turns a failed open into an Italian message, and a successful one into an empty string.
 * open_or_say_why tries the open and hands an OpenError to open_fault_message, which puts the file
 * name before the reason that reason_of picks. Exceptions of other types pass through to the
 * caller.
 */
#include "console/open_fault.h"

#include <cerrno>
#include <utility>

#include "console/channels.h"

namespace travi {
namespace {

std::string reason_of(const OpenError& fault) {
  switch (fault.error_number()) {
    case ENOENT: return "file o cartella inesistente";
    case EISDIR: return "\x8A una cartella";
    case EACCES:
    case EPERM: return "permesso negato";
    case ENOTDIR:
    case ELOOP: return "percorso non valido";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EROFS: return "disco protetto in scrittura";
    case ENOSPC: return "disco pieno";
    case EBUSY:
    case ETXTBSY: return "file in uso";
    default: break;
  }
  // Faults the files give in words of their own, by how they begin.
  static const std::pair<const char*, const char*> worded[] = {
      {"not a regular file (a folder)", "\x8A una cartella"},
      {"not a regular file", "non \x8A un file normale"},
      {"folder not writable", "cartella protetta in scrittura"},
      {"read-only file", "file di sola lettura"},
      {"printer not available", "stampante non disponibile"},
      {"printer command cannot start", "il comando di stampa non parte"},
  };
  // The first matching start wins, so the folder entry has to stand before the shorter "not a
  // regular file", which would match it too.
  for (const auto& [start, words] : worded)
    if (fault.fault().starts_with(start)) return words;
  // A fault that neither list knows is passed on in its own words, untranslated.
  return fault.fault();
}

}  // namespace

std::string open_fault_message(const OpenError& fault) {
  if (fault.fault() == MISSING_FILE_NAME) return "Manca il nome del file";
  return "Impossibile aprire " + fault.file() + ": " + reason_of(fault);
}

std::string open_or_say_why(Console& con, int number, const std::string& name, Direction direction) {
  try {
    open_channel(con, number, name, direction);
    return "";
  } catch (const OpenError& fault) {
    return open_fault_message(fault);
  }
}

}  // namespace travi
