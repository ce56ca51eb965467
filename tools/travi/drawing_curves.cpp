/*
 * Builds the bending moment, shear and deflection panels from a solved load case. One set of
 * routines serves all three quantities, and a Reader of function pointers tells them where each
 * value sits in the results. For each panel, fill joins the spans' curves from left to right,
 * takes the largest absolute value over the whole beam, and then adds labels at the supports and
 * at the span extremes. That peak must be known before any label is made, as it decides which
 * values count as zero.
 */
#include "tools/travi/drawing_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/travi/drawing_beam.h"
#include "tools/travi/drawing_numbers.h"
#include "tools/travi/drawing_smooth.h"

namespace travi::drawing {
namespace {

// Parts the two values written at one node: the left one takes it with a minus sign, the right one
// as it is.
constexpr double LABEL_SHIFT = 3;

// How one quantity reads out of the results.
struct Reader {
  double (*section)(const engine::Section&);
  // The ends also get the whole results and the span's index because deflections are stored by
  // node, while moments and shears are in the span itself.
  double (*left_end)(const engine::SpanResult&, const engine::Results&, std::size_t span);
  double (*right_end)(const engine::SpanResult&, const engine::Results&, std::size_t span);
  // A top-level section gives one value, or two at a jump.
  double (*at_left)(const engine::AtSection&);
  double (*at_right)(const engine::AtSection&);
  // The pointers lead into the SpanResult passed in, which must outlive their use; the name
  // becomes part of the label's id.
  std::vector<std::pair<const char*, const engine::Extreme*>> (*extremes)(const engine::SpanResult&);
};

const Reader MOMENT{
    [](const engine::Section& s) { return s.M; },
    [](const engine::SpanResult& r, const engine::Results&, std::size_t) { return r.M_left; },
    [](const engine::SpanResult& r, const engine::Results&, std::size_t) { return r.M_right; },
    [](const engine::AtSection& a) { return a.M; },
    [](const engine::AtSection& a) { return a.M; },
    [](const engine::SpanResult& r) {
      return std::vector<std::pair<const char*, const engine::Extreme*>>{{"max", &r.M_max}, {"min", &r.M_min}};
    }};

const Reader SHEAR{
    [](const engine::Section& s) { return s.V; },
    [](const engine::SpanResult& r, const engine::Results&, std::size_t) { return r.V_left; },
    [](const engine::SpanResult& r, const engine::Results&, std::size_t) { return r.V_right; },
    [](const engine::AtSection& a) { return a.V_left; },
    [](const engine::AtSection& a) { return a.V_right; },
    [](const engine::SpanResult& r) {
      return std::vector<std::pair<const char*, const engine::Extreme*>>{{"max", &r.V_max}, {"min", &r.V_min}};
    }};

// Span i lies between nodes i and i + 1, so its end deflections are those two entries of node_w,
// and neighbouring spans read the same value at the node they share.
const Reader DEFLECTION{
    [](const engine::Section& s) { return s.w; },
    [](const engine::SpanResult&, const engine::Results& all, std::size_t i) { return all.node_w.at(i); },
    [](const engine::SpanResult&, const engine::Results& all, std::size_t i) { return all.node_w.at(i + 1); },
    [](const engine::AtSection& a) { return a.w; },
    [](const engine::AtSection& a) { return a.w; },
    [](const engine::SpanResult& r) {
      // Only the largest deflection is listed, so this panel gets no "min" labels.
      return std::vector<std::pair<const char*, const engine::Extreme*>>{{"max", &r.w_max}};
    }};

// Samples of one span in the order they are drawn: its points, the
// sections at its loads and the top-level ones inside it, its extremes. At
// one abscissa with several values (a jump), the value nearest the one
// before goes first.
std::vector<Sample> span_curve(const engine::Results& results, const std::vector<engine::Section>& at_loads,
                               const Reader& q, std::size_t i, double x0, double x1) {
  const engine::SpanResult& span = results.spans[i];
  std::vector<Sample> inside;
  // The x values go in unshifted, so they must count from the left end of the beam, as x0 and x1
  // do.
  for (const engine::Section& s : span.points) inside.push_back({s.x, q.section(s)});
  for (const engine::Section& s : at_loads) inside.push_back({s.x, q.section(s)});
  for (const engine::AtSection& a : results.at) {
    // Sections on a node are left out: they could carry the neighbouring span's value, and the
    // ends come from left_end and right_end.
    if (a.x <= x0 || a.x >= x1) continue;
    inside.push_back({a.x, q.at_left(a)});
    inside.push_back({a.x, q.at_right(a)});
  }
  for (const auto& [name, extreme] : q.extremes(span))
    if (extreme->x > x0 && extreme->x < x1) inside.push_back({extreme->x, extreme->value});
  std::stable_sort(inside.begin(), inside.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
  // The end value goes in first, so the ordering below has a value to start from.
  std::vector<Sample> curve{{x0, q.left_end(span, results, i)}};
  for (std::size_t k = 0; k < inside.size();) {
    // Finds the run of samples at exactly the same abscissa, from k up to but not including run.
    std::size_t run = k + 1;
    while (run < inside.size() && inside[run].x == inside[k].x) ++run;
    const double before = curve.back().value;
    std::stable_sort(inside.begin() + static_cast<long>(k), inside.begin() + static_cast<long>(run),
                     [before](const Sample& a, const Sample& b) {
                       // Keeps a jump to a single vertical step. Coming from 10 with -5 and 8 at
                       // one abscissa, the distances are 15 and 2, so 8 goes first and the curve
                       // then drops to -5.
                       return std::fabs(a.value - before) < std::fabs(b.value - before);
                     });
    curve.insert(curve.end(), inside.begin() + static_cast<long>(k), inside.begin() + static_cast<long>(run));
    k = run;
  }
  curve.push_back({x1, q.right_end(span, results, i)});
  return curve;
}

double peak_of(const std::vector<Sample>& curve) {
  // Stays 0 for an empty or all-zero curve, and then a zero value still counts as nothing to say.
  double peak = 0;
  for (const Sample& s : curve) peak = std::max(peak, std::fabs(s.value));
  return peak;
}

// Round-off residue of a value that is zero in truth writes as nothing.
bool nothing_to_say(double value, double peak) { return std::fabs(value) <= 1e-9 * peak; }

void support_labels(Panel& panel, const engine::Results& results, const Reader& q, const std::vector<double>& nodes,
                    double peak) {
  const std::size_t spans = results.spans.size();
  // One node more than spans: the first has no span on its left, the last none on its right.
  for (std::size_t n = 0; n <= spans; ++n) {
    std::vector<std::pair<double, double>> values;  // value, shift
    const bool has_left = n > 0, has_right = n < spans;
    const double left = has_left ? q.right_end(results.spans[n - 1], results, n - 1) : 0;
    const double right = has_right ? q.left_end(results.spans[n], results, n) : 0;
    // Compared as written, not as numbers: 12.341 and 12.342 both read 12.34 at four digits and
    // get one label, while a visible jump gets two.
    if (has_left && has_right && number_text(left, LABEL_DIGITS) != number_text(right, LABEL_DIGITS)) {
      values = {{left, -LABEL_SHIFT}, {right, LABEL_SHIFT}};
    } else {
      // One value for the node. At the beam's ends the label is shifted towards the only span
      // there; at an inner node it is not shifted.
      values = {{has_left ? left : right, !has_left ? LABEL_SHIFT : !has_right ? -LABEL_SHIFT : 0}};
    }
    for (std::size_t v = 0; v < values.size(); ++v) {
      const auto [value, shift] = values[v];
      // Checked for each side alone, so at a jump one value may go unwritten while the other keeps
      // its side in the id. With a peak of 50, values up to 5e-8 are dropped.
      if (nothing_to_say(value, peak)) continue;
      const std::string text = number_text(value, LABEL_DIGITS);
      std::string id = "value-" + panel.key + "-node-" + std::to_string(n + 1);
      // Keeps the ids of the two labels apart, as in value-V-node-2-left and value-V-node-2-right.
      if (values.size() == 2) id += v == 0 ? "-left" : "-right";
      panel.labels.push_back({{nodes[n], value}, text, shift, {id, "support-value", text}});
    }
  }
}

void extreme_labels(Panel& panel, const engine::Results& results, const Reader& q, const std::vector<double>& nodes,
                    double peak) {
  for (std::size_t i = 0; i < results.spans.size(); ++i) {
    // A billionth of the span's length, so that round-off in an extreme's x does not make a
    // support's value appear twice.
    const double touch = 1e-9 * (nodes[i + 1] - nodes[i]);
    std::vector<std::string> written;
    for (const auto& [name, extreme] : q.extremes(results.spans[i])) {
      if (extreme->x <= nodes[i] + touch || extreme->x >= nodes[i + 1] - touch) continue;  // a support's value
      if (nothing_to_say(extreme->value, peak)) continue;
      const std::string text = number_text(extreme->value, LABEL_DIGITS);
      // Where the largest and smallest values read the same, as under a constant moment, the
      // number is written once.
      if (std::find(written.begin(), written.end(), text) != written.end()) continue;
      written.push_back(text);
      const std::string id = "extreme-" + panel.key + "-" + name + "-span-" + std::to_string(i + 1);
      panel.labels.push_back({{extreme->x, extreme->value}, text, 0, {id, "extreme", text}});
    }
  }
}

void fill(Panel& panel, const engine::Model& model, const engine::Results& results,
          const std::vector<std::vector<engine::Section>>& at_loads, const Reader& q) {
  const std::vector<double> nodes = node_abscissae(model);
  // Stops at the shortest of the three lists, so none is read past its end.
  for (std::size_t i = 0; i < results.spans.size() && i + 1 < nodes.size() && i < at_loads.size(); ++i) {
    const std::vector<Sample> span = span_curve(results, at_loads[i], q, i, nodes[i], nodes[i + 1]);
    // A node between two spans enters twice, once from each side, which draws the jump there as a
    // vertical line.
    panel.curve.insert(panel.curve.end(), span.begin(), span.end());
  }
  // Taken over all spans, so a value is judged against the whole beam and not against its own
  // span.
  const double peak = peak_of(panel.curve);
  support_labels(panel, results, q, nodes, peak);
  extreme_labels(panel, results, q, nodes, peak);
}

}  // namespace

Panel moment_panel() {
  return {"M", "Bending moment M", "drawn on the tension side: sagging (positive) moments below the axis", true,
          {}, {}, {}, {}, {}};
}

// The flag is false here and true for the other two, whose positive values are drawn below the
// axis.
Panel shear_panel() { return {"V", "Shear force V", "V = dM/dx, positive above the axis", false, {}, {}, {}, {}, {}}; }

Panel deflection_panel() {
  return {"w", "Deflection w", "downward positive, drawn below the axis as the beam bends", true, {}, {}, {}, {}, {}};
}

std::vector<Panel> result_panels(const engine::Model& model, const engine::Results& results) {
  std::vector<Panel> panels{moment_panel(), shear_panel(), deflection_panel()};
  // Worked out once, since the three quantities read the same sections.
  const std::vector<std::vector<engine::Section>> at_loads = load_sections(model);
  fill(panels[0], model, results, at_loads, MOMENT);
  fill(panels[1], model, results, at_loads, SHEAR);
  // Needs one deflection for each node, as the reader looks up node i + 1 of the last span.
  // Otherwise the panel stays in the list with its title but no curve or labels.
  if (results.node_w.size() == results.spans.size() + 1) fill(panels[2], model, results, at_loads, DEFLECTION);
  return panels;
}

}  // namespace travi::drawing
