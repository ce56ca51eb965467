/*
 * Measures a table once and then draws it piece by piece. place_table fixes the font size, the
 * left edge and width of the columns and the room their fractions need; draw_header, draw_row and
 * draw_rule read that place and do not measure the columns again. They must therefore get the same
 * table the place was made for, since both column lists are walked with one index. Nothing is
 * remembered between calls: the caller passes each top and moves down by row_height itself.
 */
#include "tools/travi/sheet_layout.h"

#include <algorithm>

namespace travi::sheet {
namespace {

using drawing::Align;
using drawing::Baseline;
using drawing::Font;

// At the normal size of 8 a row is 8 * 1.5 = 12 high. PAD stays 5 on either side of a column even
// when the font is made smaller.
constexpr double PAD = 5, BODY_SIZE = 8, ROW_FACTOR = 1.5;
const drawing::Pen RULE{drawing::colours::grey, 0.6};

// Gives the larger of the title's width and the widest content, without padding. In a numeric
// column the widest whole part and the widest fraction are added even when they stand in different
// rows, since all points share one position. The fraction's width goes out through the pointer and
// stays 0 for a text column.
double widest(drawing::Canvas& canvas, const Table& table, std::size_t c, const Font& body, const Font& head,
              double* fraction) {
  double whole = canvas.text_width(table.columns[c].title, head), integer = 0;
  *fraction = 0;
  for (const auto& row : table.rows) {
    if (c >= row.size() || row[c].empty()) continue;
    if (!table.columns[c].numeric) {
      whole = std::max(whole, canvas.text_width(row[c], body));
      continue;
    }
    const auto [int_part, frac_part] = split_at_point(row[c]);
    integer = std::max(integer, canvas.text_width(int_part, body));
    *fraction = std::max(*fraction, canvas.text_width(frac_part, body));
  }
  return std::max(whole, integer + *fraction);
}

TablePlace place_at_size(drawing::Canvas& canvas, const Table& table, double left, double size) {
  TablePlace place;
  place.body = {size};
  place.head = {size, true};
  place.row_height = size * ROW_FACTOR;
  double x = left;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    ColumnPlace column;
    column.left = x;
    column.width = widest(canvas, table, c, place.body, place.head, &column.fraction) + 2 * PAD;
    place.columns.push_back(column);
    x += column.width;
  }
  place.width = x - left;
  return place;
}

void cell(drawing::Canvas& canvas, const Column& column, const ColumnPlace& place, const std::string& text,
          const Font& font, double top, bool header) {
  if (text.empty()) return;
  const double y = top + font.size * 0.2;
  if (!column.numeric) {
    canvas.text({place.left + PAD, y}, text, font);
  } else if (header) {
    canvas.text({place.left + place.width - PAD, y}, text, font, Align::right);
  } else {
    // One text, placed so that its decimal point falls on the column's.
    const double point = place.left + place.width - PAD - place.fraction;
    // With left 48, width 60, PAD 5 and fraction 15 the column's point is at 48 + 60 - 5 - 15 =
    // 88; a whole part 12 wide then starts at 76.
    canvas.text({point - canvas.text_width(split_at_point(text).first, font), y}, text, font);
  }
}

}  // namespace

TablePlace place_table(drawing::Canvas& canvas, const Table& table, double left, double available) {
  TablePlace place = place_at_size(canvas, table, left, BODY_SIZE);
  // The size shrinks by the overrun and 2% more: a table 600 wide in 500 gets 8 * 500 / 600 *
  // 0.98, about 6.53. Everything is measured again at that size, so the places agree with the font
  // that draws them.
  if (place.width > available) place = place_at_size(canvas, table, left, BODY_SIZE * available / place.width * 0.98);
  return place;
}

void draw_header(drawing::Canvas& canvas, const Table& table, const TablePlace& place, double top) {
  // front() on an empty list is undefined, so a table without columns takes 0.
  const double left = place.columns.empty() ? 0 : place.columns.front().left;
  canvas.polygon({{left, top}, {left + place.width, top}, {left + place.width, top + place.row_height},
                  {left, top + place.row_height}},
                 {0.93, 0.93, 0.93});
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    cell(canvas, table.columns[c], place.columns[c], table.columns[c].title, place.head, top, true);
  draw_rule(canvas, place, top + place.row_height);
}

void draw_row(drawing::Canvas& canvas, const Table& table, const TablePlace& place,
              const std::vector<std::string>& cells, double top) {
  for (std::size_t c = 0; c < table.columns.size() && c < cells.size(); ++c)
    cell(canvas, table.columns[c], place.columns[c], cells[c], place.body, top, false);
}

void draw_rule(drawing::Canvas& canvas, const TablePlace& place, double y) {
  const double left = place.columns.empty() ? 0 : place.columns.front().left;
  canvas.line({left, y}, {left + place.width, y}, RULE);
}

}  // namespace travi::sheet
