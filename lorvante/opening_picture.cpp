/*
 * Draws twenty nested boxes, fills the innermost and writes two lines of text over it, then
 * pauses. The window of 0 to 100 on both axes lets one set of coordinates serve every mode.
 */
#include "lorvante/opening_picture.h"

#include "console/console.h"
#include "console/graphics.h"
#include "console/screen.h"
#include "console/tones.h"

namespace lorvante {

void show_opening_picture(travi::Console& con, int graphics_mode) {
  travi::set_display_mode(con, graphics_mode);
  travi::set_window(con, 0, 0, 100, 100);
  for (int i = 1; i <= 20; ++i) {
    const float near = static_cast<float>(i), far = static_cast<float>(100 - i);
    travi::draw_line(con, near, near, far, far, {.colour = 1, .shape = travi::Shape::box});
  }
  // Starts inside the last box, (20, 20) to (80, 80), and comes before the texts, which would lie
  // in its way.
  travi::flood_fill(con, 50, 50, 1, 1);
  const bool thirty_rows = graphics_mode == 11 || graphics_mode == 12;
  const int first_row = thirty_rows ? 14 : 12;
  const int second_row = thirty_rows ? 17 : 14;
  travi::locate(con, first_row, 23);
  travi::write_text(con, " UNIVERSITA` DEGLI STUDI DI VESSANO ", true);
  travi::locate(con, second_row, 28);
  travi::write_text(con, " FACOLTA` DI INGEGNERIA ", true);
  travi::timed_pause(con, 3);
}

}  // namespace lorvante
