#include "tools/escp_render_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "console/model/cp437.h"

namespace travi::escp {
namespace {

// PDF user space is in points, 1/72 inch.
constexpr double POINTS_ACROSS = 72.0 / UNITS_ACROSS;
constexpr double POINTS_DOWN = 72.0 / UNITS_DOWN;
constexpr double PAGE_WIDTH_POINTS = PAGE_WIDTH_INCHES * 72.0;
constexpr double PAGE_LENGTH_POINTS = PAGE_LENGTH_INCHES * 72.0;

// A monospace letter is about 0.6 em wide, so the type is pitch / 0.6 points
// tall: 12 points at 10 characters an inch, 10 at 12, as a printer's pica
// and elite are. The baseline sits three quarters of the em below the top
// pin, which keeps capitals and descenders inside the line.
double type_size(int pitch) { return pitch * POINTS_ACROSS / 0.6; }
constexpr double BASELINE = 0.75;

// Some renderers (poppler's Splash among them) cover an image from the
// pixel of its near edge to the pixel past its far edge, so that an image
// ending exactly on a pixel boundary would grow by one pixel right and
// below. A hair's inset on every side, far less than a pixel of any
// printer or screen, keeps every dot on its own pixels.
constexpr double IMAGE_INSET = 1.0 / 500;  // points

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

void free_gobject(void* object) { g_object_unref(object); }
using Context = std::unique_ptr<PangoContext, Freer<void, free_gobject>>;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string utf8_of(const std::string& codes) {
  std::string text;
  for (char code : codes) append_utf8(text, cp437_glyph(static_cast<std::uint8_t>(code)));
  return text;
}

class PdfPages {
 public:
  explicit PdfPages(std::string& out)
      : surface_(cairo_pdf_surface_create_for_stream(append, &out, PAGE_WIDTH_POINTS, PAGE_LENGTH_POINTS)),
        cr_(cairo_create(surface_.get())),
        pango_(pango_cairo_create_context(cr_.get())) {
    // Unhinted metrics, unrounded positions: the pitch is the printer's, not
    // the font's.
    Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_.get(), options.get());
    pango_context_set_round_glyph_positions(pango_.get(), FALSE);
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
  }

  // `top` is the page's top edge in printer units down the paper.
  void text(const TextRun& run, long long top) {
    const std::string utf8 = utf8_of(run.codes);
    Owned<PangoFontDescription, pango_font_description_free> font(pango_font_description_from_string(TEXT_FONT));
    pango_font_description_set_absolute_size(font.get(), type_size(run.pitch) * PANGO_SCALE);
    Owned<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_font_desc_new(font.get()));
    GList* items = pango_itemize(pango_.get(), utf8.c_str(), 0, static_cast<int>(utf8.size()), attributes.get(), nullptr);
    const double pitch = run.pitch * POINTS_ACROSS;
    double x = static_cast<double>(run.x) * POINTS_ACROSS;
    const double baseline = static_cast<double>(run.y - top) * POINTS_DOWN + BASELINE * type_size(run.pitch);
    for (GList* node = items; node != nullptr; node = node->next) {
      PangoItem* item = static_cast<PangoItem*>(node->data);
      x += show_item(item, utf8, pitch, x, baseline);
      pango_item_free(item);
    }
    g_list_free(items);
  }

  void image(const BitImage& image, long long top) {
    const int width = static_cast<int>(image.columns.size());
    Owned<cairo_surface_t, cairo_surface_destroy> pins(cairo_image_surface_create(CAIRO_FORMAT_A1, width, PINS));
    cairo_surface_flush(pins.get());
    unsigned char* data = cairo_image_surface_get_data(pins.get());
    const int stride = cairo_image_surface_get_stride(pins.get());
    for (int c = 0; c < width; ++c)
      for (int pin = 0; pin < PINS; ++pin)
        if (static_cast<std::uint8_t>(image.columns[c]) & (0x80u >> pin)) set_a1_pixel(data + pin * stride, c);
    cairo_surface_mark_dirty(pins.get());

    cairo_t* cr = cr_.get();
    cairo_save(cr);
    const double across = width * image.dot_width * POINTS_ACROSS, down = PINS * PIN_STEP * POINTS_DOWN;
    cairo_translate(cr, static_cast<double>(image.x) * POINTS_ACROSS + IMAGE_INSET,
                    static_cast<double>(image.y - top) * POINTS_DOWN + IMAGE_INSET);
    cairo_scale(cr, (across - 2 * IMAGE_INSET) / width, (down - 2 * IMAGE_INSET) / PINS);
    Owned<cairo_pattern_t, cairo_pattern_destroy> pattern(cairo_pattern_create_for_surface(pins.get()));
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);  // dots stay square-edged
    cairo_mask(cr, pattern.get());
    cairo_restore(cr);
  }

  void next_page() { cairo_show_page(cr_.get()); }

  void finish() {
    cairo_surface_finish(surface_.get());
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string("cannot make the PDF (") +
                               cairo_status_to_string(cairo_surface_status(surface_.get())) + ")");
  }

 private:
  // One glyph a character, each exactly one pitch wide and centred in it;
  // returns the width shown.
  double show_item(PangoItem* item, const std::string& utf8, double pitch, double x, double baseline) {
    Owned<PangoGlyphString, pango_glyph_string_free> glyphs(pango_glyph_string_new());
    pango_shape_full(utf8.c_str() + item->offset, item->length, utf8.c_str(), static_cast<int>(utf8.size()),
                     &item->analysis, glyphs.get());
    const int cell = static_cast<int>(pitch * PANGO_SCALE + 0.5);
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
      PangoGlyphGeometry& geometry = glyphs->glyphs[g].geometry;
      const bool starts_character = glyphs->glyphs[g].attr.is_cluster_start;
      geometry.x_offset += starts_character ? (cell - geometry.width) / 2 : 0;
      geometry.width = starts_character ? cell : 0;
    }
    PangoGlyphItem glyph_item{};
    glyph_item.item = item;
    glyph_item.glyphs = glyphs.get();
    cairo_move_to(cr_.get(), x, baseline);
    pango_cairo_show_glyph_item(cr_.get(), utf8.c_str(), &glyph_item);
    return item->num_chars * pitch;
  }

  // Cairo packs A1 pixels in 32-bit words in the machine's byte order.
  static void set_a1_pixel(unsigned char* row, int x) {
    auto* words = reinterpret_cast<std::uint32_t*>(row);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    words[x / 32] |= std::uint32_t{1} << (x % 32);
#else
    words[x / 32] |= std::uint32_t{0x80000000u} >> (x % 32);
#endif
  }

  Owned<cairo_surface_t, cairo_surface_destroy> surface_;
  Owned<cairo_t, cairo_destroy> cr_;
  Context pango_;
};

// The items of a list that a page shows: the lists run down the paper, so
// they are taken in order, and one that crosses the perforation is shown on
// both pages.
template <typename Item, typename Show>
void show_on_page(const std::vector<Item>& items, std::size_t& first, long long page, Show show) {
  while (first < items.size() && last_page_of(items[first].y) < page) ++first;
  for (std::size_t i = first; i < items.size() && first_page_of(items[i].y) <= page; ++i) show(items[i]);
}

}  // namespace

std::string job_pdf(const PrintJob& job) {
  std::string out;
  {
    PdfPages pdf(out);
    std::size_t first_text = 0, first_image = 0;
    for (long long page = 0; page < job.pages; ++page) {
      const long long top = page * PAGE_LENGTH;
      show_on_page(job.text, first_text, page, [&](const TextRun& run) { pdf.text(run, top); });
      show_on_page(job.images, first_image, page, [&](const BitImage& image) { pdf.image(image, top); });
      pdf.next_page();
    }
    pdf.finish();
  }
  return out;
}

}  // namespace travi::escp
