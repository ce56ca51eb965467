// The sheet on A4 pages: the content flows down the page, a table that
// does not fit goes on over the next page under its header again, the
// drawings have a page each, and every page is numbered "i / n" once
// the number of pages is known.
#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/travi/drawing_fit.h"
#include "tools/travi/sheet_drawings.h"
#include "tools/travi/sheet_layout.h"
#include "tools/travi/sheet.h"

namespace travi::sheet {
namespace {

using drawing::Align;
using drawing::Baseline;
using drawing::Canvas;
using drawing::Font;

constexpr double PAGE_WIDTH = 595.276, PAGE_HEIGHT = 841.89;  // A4 in points
constexpr double MARGIN = 48, FOOTER = 28;
// The printable width is 595.276 - 96 = 499.276. BOTTOM is at 793.89, and the flowing content
// stops FOOTER higher, at 765.89, which leaves the strip below to the footer.
constexpr double LEFT = MARGIN, RIGHT = PAGE_WIDTH - MARGIN, TOP = MARGIN, BOTTOM = PAGE_HEIGHT - MARGIN;
constexpr double WIDTH = RIGHT - LEFT;
const Font TITLE{15, true}, HEADING{12, true}, TABLE_TITLE{9.5, true}, LABEL{8, true}, TEXT{8};
const Font TITLE_TEXT{9, true};  // the model's title in the title block
const Font FOOTER_FONT{7.5, false, false, drawing::colours::grey};
constexpr int MIN_ROWS_ON_A_PAGE = 3;

using Item = std::function<void(Canvas&)>;

// Cairo calls this whenever it has bytes ready, the last time while the surface is finished. The
// string behind closure must live until then.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Collects what to paint, page by page, without painting it. Items run only after the whole layout
// is done, when the number of pages is known, so they must capture by value: the locals of the
// function that made them are gone by then. The canvas serves to measure text in the meantime.
class Flow {
 public:
  // Opening a page here means pages_.back() is valid from the first add.
  explicit Flow(Canvas& canvas) : canvas_(canvas) { new_page(); }
  Canvas& canvas() { return canvas_; }
  double y() const { return y_; }
  double room() const { return BOTTOM - FOOTER - y_; }
  void new_page() {
    pages_.emplace_back();
    y_ = TOP;
  }
  // On a fresh page nothing is gained by another one, so content taller than a page starts at the
  // top instead of leaving a blank page before it.
  void need(double height) {
    if (height > room() && y_ > TOP) new_page();
  }
  // Does not check the room; callers ask need first where a break is allowed. The item draws at a
  // position read from y() before this call, and height only moves the flow on.
  void add(Item item, double height) {
    pages_.back().push_back(std::move(item));
    y_ += height;
  }
  const std::vector<std::vector<Item>>& pages() const { return pages_; }

 private:
  Canvas& canvas_;
  std::vector<std::vector<Item>> pages_;
  double y_ = TOP;
};

// The box of the title, the date and the program; a long title goes on
// over as many lines as it needs inside the box.
void title_block(Flow& flow, const Content& content) {
  const double row = 14, label_width = 64, top = flow.y();
  // Text starts at 48 + 64 + 6 = 118 and has 547.276 - 5 - 118 = 424.276 to its right. The lines
  // are wrapped with the same font that paints them below, otherwise they could run out of the
  // box.
  const double text_left = LEFT + label_width + 6, room = RIGHT - 5 - text_left;
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  std::size_t lines = 0;
  for (const auto& [label, text] : content.title_block) {
    rows.emplace_back(label, drawing::wrapped(flow.canvas(), text, label == "Title" ? TITLE_TEXT : TEXT, room));
    lines += rows.back().second.size();
  }
  // With four lines the box ends 24 + 56 + 6 = 86 below top, and the flow moves on by 92 + 10 =
  // 102, a gap of 16.
  const double height = row * static_cast<double>(lines) + 36;
  flow.add(
      [rows, lines, top, row, label_width, text_left](Canvas& c) {
        c.text({LEFT, top}, "Calculation sheet", TITLE);
        const double box_top = top + 24;
        const double box_bottom = box_top + row * static_cast<double>(lines) + 6;
        c.polygon({{LEFT, box_top}, {RIGHT, box_top}, {RIGHT, box_bottom}, {LEFT, box_bottom}}, {1, 1, 1},
                  {drawing::colours::black, 0.8});
        c.line({LEFT + label_width, box_top}, {LEFT + label_width, box_bottom}, {drawing::colours::grey, 0.5});
        double y = box_top + 4;
        for (const auto& [label, texts] : rows) {
          c.text({LEFT + 5, y}, label, LABEL);
          for (const std::string& text : texts) {
            c.text({text_left, y}, text, label == "Title" ? TITLE_TEXT : TEXT);
            y += row;
          }
        }
      },
      height + 10);
}

void heading(Flow& flow, const std::string& text) {
  // Asks for 60 though the heading takes 26, so that it does not land on the last lines of a page.
  flow.need(60);
  const double top = flow.y() + 6;
  flow.add([text, top](Canvas& c) { c.text({LEFT, top}, text, HEADING); }, 26);
}

void table(Flow& flow, const Table& t) {
  const TablePlace place = place_table(flow.canvas(), t, LEFT, WIDTH);
  const double title_height = 15;
  const double rows = static_cast<double>(std::min<std::size_t>(t.rows.size(), MIN_ROWS_ON_A_PAGE));
  std::size_t next = 0;
  bool first = true;
  // The body runs at least once, so a table without rows still shows its title and header.
  do {
    // Title, header and up to three rows must fit together: 15 + 12 * 4 = 63 at the normal size.
    // After a page has been filled this is what moves the rest of the table to the next one.
    flow.need(title_height + place.row_height * (1 + rows));
    const double top = flow.y();
    const std::string title = first ? t.title : t.title + " (continued)";
    flow.add(
        [t, place, title, top, title_height](Canvas& c) {
          c.text({LEFT, top}, title, TABLE_TITLE);
          draw_header(c, t, place, top + title_height);
        },
        title_height + place.row_height);
    // A fresh page has 717.89, less 27 for title and header, so 57 rows of 12 fit and a table of
    // 60 leaves 3 for the next page. At least one row is taken even when none fits; with zero the
    // loop would not end.
    const std::size_t fit =
        static_cast<std::size_t>(std::max(1.0, std::floor(flow.room() / place.row_height)));
    const std::size_t end = std::min(t.rows.size(), next + fit);
    // Read after the header was added, which moved the flow down to the first row.
    const double rows_top = flow.y();
    flow.add(
        [t, place, next, end, rows_top](Canvas& c) {
          double y = rows_top;
          for (std::size_t r = next; r < end; ++r, y += place.row_height) draw_row(c, t, place, t.rows[r], y);
          draw_rule(c, place, y);
        },
        place.row_height * static_cast<double>(end - next) + 12);
    next = end;
    first = false;
  } while (next < t.rows.size());
}

void drawing_page(Flow& flow, const drawing::Picture& picture, bool first) {
  flow.new_page();
  if (first) heading(flow, "Drawings");
  const double top = flow.y();
  // The smaller ratio keeps the proportions and fits both ways, enlarging a small picture too. The
  // room is taken after the heading, so the first drawing has 26 less than the others.
  const double scale = std::min(WIDTH / picture.width, flow.room() / picture.height);
  flow.add(
      [picture, top, scale](Canvas& c) {
        cairo_t* cr = c.context();
        // The footer and the later pages use the same context; without save and restore they would
        // be shifted and scaled as well. The translation comes before the scale so that LEFT and
        // top count in page points.
        cairo_save(cr);
        cairo_translate(cr, LEFT, top);
        cairo_scale(cr, scale, scale);
        picture.paint(c);
        cairo_restore(cr);
      },
      picture.height * scale);
}

// The title on the left, cut short of the page number centred under it.
void footer(Canvas& c, const std::string& title, std::size_t page, std::size_t pages) {
  const double y = BOTTOM - 10, centre = (LEFT + RIGHT) / 2, gap = 12;
  const std::string number = std::to_string(page) + " / " + std::to_string(pages);
  c.line({LEFT, y - 6}, {RIGHT, y - 6}, {drawing::colours::light_grey, 0.5});
  // The number is measured in TEXT, the font it is drawn in. If it is 20 wide, the title gets
  // 297.638 - 10 - 12 - 48 = 227.638.
  c.text({LEFT, y}, drawing::fitted(c, title, FOOTER_FONT, centre - c.text_width(number, TEXT) / 2 - gap - LEFT), FOOTER_FONT);
  c.text({centre, y}, number, TEXT, Align::centre);
}

void lay_out(Flow& flow, const Content& content, const std::vector<drawing::Picture>& pictures) {
  title_block(flow, content);
  heading(flow, "Model");
  for (const Table& t : content.model) table(flow, t);
  heading(flow, "Results");
  for (const Table& t : content.results) table(flow, t);
  for (std::size_t p = 0; p < pictures.size(); ++p) drawing_page(flow, pictures[p], p == 0);
}

}  // namespace

// Lays out first and paints second, on one canvas, so the measured widths are those of the painted
// text. Throws when cairo reports an error.
std::string sheet_pdf(const engine::Model& model, const engine::Results& results, const SheetInfo& info) {
  const Content content = content_of(model, results, info);
  const std::vector<drawing::Picture> pictures = sheet_pictures(model, results, WIDTH);
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, PAGE_WIDTH, PAGE_HEIGHT);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, content.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, info.version.c_str());
  cairo_t* cr = cairo_create(surface);
  {
    Canvas canvas(cr, false);
    Flow flow(canvas);
    lay_out(flow, content, pictures);
    const auto& pages = flow.pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const Item& item : pages[p]) item(canvas);
      footer(canvas, content.title, p + 1, pages.size());
      cairo_show_page(cr);
    }
  }
  // Cairo keeps the first error of a context, so one look after all the drawing is enough. It has
  // to come before cairo_destroy.
  const bool fine = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes the remaining bytes through append; pdf is complete only after it, and its
  // errors show up in the surface's status. The throw waits until the surface has been released.
  cairo_surface_finish(surface);
  const bool drawn_well = fine && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn_well) throw std::runtime_error("cairo could not draw the calculation sheet");
  return pdf;
}

}  // namespace travi::sheet
