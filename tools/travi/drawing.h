// Drawings of a solved beam: the beam with its spans to scale, supports,
// foundation and loads, and under it the moment, shear and deflection
// diagrams on the same abscissa, with the values at the supports and at
// each span's extremes written beside the curves. One drawing code (cairo,
// text by pango) makes the SVG, the PNG and the PDF.
//
// How to call it (link the `travi_drawing` library):
//
//   #include "tools/travi/drawing.h"
//   engine::Results results = engine::solve(model);
//   travi::drawing::draw_results(model, results, prefix, {.svg = true, .png = false, .pdf = true});
//
// writes PREFIX.svg and PREFIX.pdf. The curves pass through the results'
// evenly spaced points, each span's extremes and the top-level "at"
// sections; a model with fewer than 48 points per span (a sweep's 0, the
// default 10) is solved again for the drawing with 48, so that the curves
// are smooth (the values written beside them are the same). A file that
// cannot be written throws std::runtime_error with a message naming it.
//
// In the SVG every part a reader may look for is a <g> with an id, a class
// and, where it has one, its text in data-text and <title>: "support pin"
// (fixed, guided, spring, rotational-spring) with id "support-N-pin", "load
// point" (udl, patch, couple, settlement) with id "load-K" in the model's
// order, "foundation", "curve", "envelope", "arrangement" (id "arrangement-M-1"), "support-value" and "extreme"
// (id "extreme-M-max-span-2"). Nodes, spans and loads count from 1 there.
#pragma once

#include <string>
#include <vector>

#include "engine/model.h"
#include "engine/results.h"

namespace travi::drawing {

struct Formats {
  bool svg = false, png = false, pdf = false;
};

// PREFIX.svg, PREFIX.png and PREFIX.pdf, those asked for.
void draw_results(const engine::Model& model, const engine::Results& results, const std::string& prefix,
                  Formats formats);

// The same drawing as SVG text, `width` points wide (for pages that embed it).
std::string results_svg(const engine::Model& model, const engine::Results& results, double width = 800);

// An envelope: for one quantity, the maximum and the minimum at each
// abscissa from the left end of the beam (three vectors of one length,
// abscissae not decreasing). The area between the curves is shaded.
struct EnvelopeCurves {
  std::vector<double> x, max, min;
  // Optional: the values at x of single load arrangements (the patterns
  // that give the extremes), drawn faint behind the band.
  std::vector<std::vector<double>> arrangements;
};

struct Envelope {
  std::string name;  // of the combination, written under the title
  EnvelopeCurves M, V, w;
};

// The beam and the envelopes of M, V and w under it, as draw_results.
// Throws std::invalid_argument when the vectors of a quantity differ in length.
void draw_envelope(const engine::Model& model, const Envelope& envelope, const std::string& prefix,
                   Formats formats);

}  // namespace travi::drawing
