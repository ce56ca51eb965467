// Tables on paper: column widths from what the columns hold, numbers
// aligned on their decimal point, rows drawn one at a time so that a
// table can go on over the next page.
#pragma once

#include <string>
#include <vector>

#include "tools/travi/drawing_canvas.h"
#include "tools/travi/sheet_content.h"

namespace travi::sheet {

struct ColumnPlace {
  double left = 0, width = 0;
  double fraction = 0;  // width of the widest part from the decimal point on
};

struct TablePlace {
  drawing::Font body, head;
  std::vector<ColumnPlace> columns;
  double width = 0;
  double row_height = 0;
};

// Natural widths, the whole table made smaller when it does not fit in `available`.
TablePlace place_table(drawing::Canvas& canvas, const Table& table, double left, double available);

void draw_header(drawing::Canvas& canvas, const Table& table, const TablePlace& place, double top);
void draw_row(drawing::Canvas& canvas, const Table& table, const TablePlace& place,
              const std::vector<std::string>& cells, double top);
// The rule under the last row drawn.
void draw_rule(drawing::Canvas& canvas, const TablePlace& place, double y);

}  // namespace travi::sheet
