/*
 * Copies environment variables into a Settings as raw text, so unset and empty look alike.
 */
#include "console/platform/settings.h"

#include <cstdlib>

namespace travi {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from null.
  return value ? value : "";
}

}  // namespace

Settings settings_from_environment() {
  // Matched by position to the field order in Settings.
  return Settings{variable("TRAVI_GRAPHICS"), variable("TRAVI_PRINTER"), variable("TRAVI_SNAPSHOTS"),
                  variable("TERM"),           variable("TMUX"),          variable("STY")};
}

}  // namespace travi
