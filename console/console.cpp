#include "console/console.h"

namespace travi {

void present(Console& con) {
  if (!con.changed) return;
  if (con.display_mode == 0) {
    con.platform.show_text(con.screen);
  } else {
    con.platform.show_graphics(con.surface.frame);
    save_snapshot(con.platform.files(), con.snapshots, con.surface.frame);
  }
  con.screen.scrolled_off.clear();  // shown now, or gone with the text screen
  con.changed = false;
}

}  // namespace travi
