/*
 * Turns a solved beam, or the envelopes of a combination, into one Picture and hands it to the
 * writers. Results pass through smooth_results and become panels; an envelope fills the moment,
 * shear and deflection panels with its own curves. beam_picture lays out both kinds, and the
 * finished Picture goes to the files asked for or is returned as SVG text, so the formats share
 * one layout.
 */
#include "tools/travi/drawing.h"

#include <stdexcept>

#include "tools/travi/drawing_combinations.h"
#include "tools/travi/drawing_curves.h"
#include "tools/travi/drawing_output.h"
#include "tools/travi/drawing_smooth.h"

namespace travi::drawing {
namespace {

constexpr double FILE_WIDTH = 800;

void write(const Picture& picture, const std::string& prefix, Formats formats) {
  if (formats.svg) write_svg(picture, prefix + ".svg");
  if (formats.png) write_png(picture, prefix + ".png");
  if (formats.pdf) write_pdf(picture, prefix + ".pdf");
}

// Lengths are compared before the loops, which index the vectors by the positions of x.
void fill_envelope(Panel& panel, const EnvelopeCurves& curves) {
  if (curves.max.size() != curves.x.size() || curves.min.size() != curves.x.size())
    throw std::invalid_argument("envelope of " + panel.key + ": x, max and min differ in length");
  for (std::size_t k = 0; k < curves.x.size(); ++k) {
    panel.max.push_back({curves.x[k], curves.max[k]});
    panel.min.push_back({curves.x[k], curves.min[k]});
  }
  for (const std::vector<double>& values : curves.arrangements) {
    if (values.size() != curves.x.size())
      throw std::invalid_argument("envelope of " + panel.key + ": an arrangement differs in length from x");
    std::vector<Sample>& faint = panel.faint.emplace_back();
    for (std::size_t k = 0; k < values.size(); ++k) faint.push_back({curves.x[k], values[k]});
  }
  // Put before the panel's own legend, and only after the arrangements are filled, because the
  // wording depends on whether there are any.
  panel.legend = (panel.faint.empty() ? "envelope, maximum solid and minimum dashed; "
                                      : "envelope: max solid, min dashed, arrangements faint; ") +
                 panel.legend;
}

}  // namespace

void draw_results(const engine::Model& model, const engine::Results& results, const std::string& prefix,
                  Formats formats) {
  write(beam_picture(model, result_panels(model, smooth_results(model, results)), FILE_WIDTH), prefix, formats);
}

std::string results_svg(const engine::Model& model, const engine::Results& results, double width) {
  return picture_svg(beam_picture(model, result_panels(model, smooth_results(model, results)), width));
}

Picture envelope_picture(const engine::Model& model, const Envelope& envelope, double width) {
  // The order matters: the calls below fill the panels by position.
  std::vector<Panel> panels{moment_panel(), shear_panel(), deflection_panel()};
  fill_envelope(panels[0], envelope.M);
  fill_envelope(panels[1], envelope.V);
  fill_envelope(panels[2], envelope.w);
  // A copy, since the title changes: "Floor" and "ULS" give "Floor - ULS", and an empty title
  // gives "ULS" alone.
  engine::Model titled = model;
  if (!envelope.name.empty()) titled.title += (titled.title.empty() ? "" : " - ") + envelope.name;
  return beam_picture(titled, panels, width);
}

void draw_envelope(const engine::Model& model, const Envelope& envelope, const std::string& prefix,
                   Formats formats) {
  write(envelope_picture(model, envelope, FILE_WIDTH), prefix, formats);
}

}  // namespace travi::drawing
