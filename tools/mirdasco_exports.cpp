// Every result of the solution as the solver holds it, with the support
// reactions that the report leaves out.
#include <string>

#include "mirdasco/solver.h"
#include "tools/export_text.h"
#include "tools/mirdasco_batch.h"

namespace mirdasco {
namespace {

using travi::csv_line;
using travi::csv_text;
using travi::exact_number;

// Unit labels only; the exported values are never converted. The pointers refer to string
// literals, so a copy stays valid without owning anything.
struct Units {
  const char* force;
  const char* moment;
  const char* load;
  const char* modulus;
};

// Unit system 1 selects the technical units, and any other value falls through to the SI labels.
Units units_of(int unit_system) {
  if (unit_system == 1) return {"t", "tm", "t/m", "t/m2"};
  return {"kN", "kNm", "kN/m", "kN/m2"};
}

// Running sum of the span lengths, indexed by support from 1. x[1] stays 0 from the initialisation
// and x[n+1] is the total length: spans of 4 and 5 m give x[1] = 0, x[2] = 4, x[3] = 9.
std::array<float, MAX_SPANS + 2> support_abscissae(const BeamData& beam) {
  std::array<float, MAX_SPANS + 2> x{};
  for (int j = 2; j <= span_count_of(beam) + 1; ++j) x[j] = x[j - 1] + beam.span_length[j - 1];
  return x;
}

// One quantity per row, so each row carries its unit in the third column, left empty where there
// is none. The heading is free text and therefore goes through csv_text.
std::string summary_csv(const SolvedBeam& s, const Units& u) {
  const std::array<float, MAX_SPANS + 2> x = support_abscissae(s.beam);
  const int n = span_count_of(s.beam);
  std::string csv = csv_line({"quantity", "value", "unit"});
  csv += csv_line({"heading", csv_text(s.beam.heading), ""});
  csv += csv_line({"unit_system", std::to_string(s.beam.unit_system), ""});
  csv += csv_line({"span_count", std::to_string(n), ""});
  // The modulus as entered has a unit of its own, because Units::modulus labels the internal value
  // in the next row. The scales differ: 1 kg/cm2 is 10 t/m2, and 1 N/mm2 is 1000 kN/m2.
  csv += csv_line({"elastic_modulus", exact_number(s.beam.elastic_modulus), s.beam.unit_system == 1 ? "kg/cm2" : "N/mm2"});
  csv += csv_line({"modulus_internal", exact_number(s.results.modulus_internal), u.modulus});
  csv += csv_line({"total_length", exact_number(x[n + 1]), "m"});
  return csv;
}

// The 13 header names and the 13 values of a row are matched by position only, so a column must be
// added, moved or removed in both lists together.
std::string spans_csv(const SolvedBeam& s, const Units& u) {
  // Joins quantity and unit into a column name, so names depend on the unit system: the load
  // column is load_t/m or load_kN/m.
  const auto f = [](const char* name, const char* unit) { return std::string(name) + "_" + unit; };
  std::string csv = csv_line({"span", "length_m", "web_width_cm", "total_height_cm", "flange_overhang_cm",
                              "flange_thickness_cm", f("load", u.load), "inertia_m4", f("stiffness", u.moment),
                              f("moment_left", u.moment), f("moment_right", u.moment), f("shear_left", u.force),
                              f("shear_right", u.force)});
  const BeamData& b = s.beam;
  const BeamResults& r = s.results;
  for (int i = 1; i <= span_count_of(b); ++i) {
    csv += csv_line({std::to_string(i), exact_number(b.span_length[i]), exact_number(b.web_width[i]),
                     exact_number(b.total_height[i]), exact_number(b.flange_overhang[i]),
                     exact_number(b.flange_thickness[i]), exact_number(b.span_load[i]),
                     exact_number(r.span_inertia[i]), exact_number(r.span_stiffness[i]),
                     exact_number(r.moment_left[i]), exact_number(r.moment_right[i]), exact_number(r.shear_left[i]),
                     exact_number(r.shear_right[i])});
  }
  return csv;
}

// One row per support, hence one more than the spans. Abscissae and reactions are both indexed
// from 1 to n + 1, as are the support moments and rotations read beside them.
std::string supports_csv(const SolvedBeam& s, const Units& u) {
  const std::array<float, MAX_SPANS + 2> x = support_abscissae(s.beam);
  const std::array<float, MAX_SPANS + 2> reactions = support_reactions(s);
  std::string csv = csv_line({"support", "abscissa_m", std::string("support_moment_") + u.moment, "rotation_rad",
                              std::string("reaction_") + u.force});
  for (int j = 1; j <= span_count_of(s.beam) + 1; ++j) {
    csv += csv_line({std::to_string(j), exact_number(x[j]), exact_number(s.beam.support_moment[j]),
                     exact_number(s.results.node_rotation[j]), exact_number(reactions[j])});
  }
  return csv;
}

// Six rows per span, with points numbered from 0. An inner support appears twice, as point 5 of
// one span and point 0 of the next, which keeps the shear on both sides of its jump.
std::string points_csv(const SolvedBeam& s, const Units& u) {
  const std::array<float, MAX_SPANS + 2> x = support_abscissae(s.beam);
  std::string csv = csv_line({"span", "point", "x_m", "abscissa_m", std::string("moment_") + u.moment,
                              std::string("shear_") + u.force});
  for (int i = 1; i <= span_count_of(s.beam); ++i) {
    const std::array<SpanPoint, 6> points = report_points(s, i);
    for (int j = 0; j < 6; ++j) {
      // x_m starts again at each span, while abscissa_m runs along the whole beam: in a 5 m span
      // starting at 4 m, point 2 has x 2 and abscissa 6.
      csv += csv_line({std::to_string(i), std::to_string(j), exact_number(points[j].x),
                       exact_number(x[i] + points[j].x), exact_number(points[j].moment),
                       exact_number(points[j].shear)});
    }
  }
  return csv;
}

// The JSON keys are the same in both unit systems, unlike the CSV column names, so this object is
// what tells a reader how to take the numbers.
void units_json(travi::JsonWriter& json, const Units& u) {
  json.begin_object("units")
      .text("length", "m")
      .text("section", "cm")
      .text("force", u.force)
      .text("moment", u.moment)
      .text("load", u.load)
      .text("inertia", "m4")
      .text("rotation", "rad")
      .end_object();
}

// Adds the "spans" array to the object the caller has open. Each span carries its own points
// nested inside it, where the CSV puts them in a separate table.
void spans_json(travi::JsonWriter& json, const SolvedBeam& s) {
  const BeamData& b = s.beam;
  const BeamResults& r = s.results;
  const std::array<float, MAX_SPANS + 2> x = support_abscissae(b);
  json.begin_array("spans");
  for (int i = 1; i <= span_count_of(b); ++i) {
    json.begin_object()
        .number("index", i)
        .number("start", x[i])
        .number("length", b.span_length[i])
        .number("web_width", b.web_width[i])
        .number("total_height", b.total_height[i])
        .number("flange_overhang", b.flange_overhang[i])
        .number("flange_thickness", b.flange_thickness[i])
        .number("load", b.span_load[i])
        .number("inertia", r.span_inertia[i])
        .number("stiffness", r.span_stiffness[i])
        .number("moment_left", r.moment_left[i])
        .number("moment_right", r.moment_right[i])
        .number("shear_left", r.shear_left[i])
        .number("shear_right", r.shear_right[i])
        .begin_array("points");
    // The "points" array was left open at the end of the chain above, so these objects land inside
    // it.
    for (const SpanPoint& p : report_points(s, i)) {
      json.begin_object()
          .number("x", p.x)
          .number("abscissa", x[i] + p.x)
          .number("moment", p.moment)
          .number("shear", p.shear)
          .end_object();
    }
    // Closes the points first and then the span, the reverse of the order in which they were
    // opened.
    json.end_array().end_object();
  }
  json.end_array();
}

// Needs the caller's object open, like spans_json. The reactions are worked out once for the whole
// beam before the loop, since support_reactions returns all of them together.
void supports_json(travi::JsonWriter& json, const SolvedBeam& s) {
  const std::array<float, MAX_SPANS + 2> x = support_abscissae(s.beam);
  const std::array<float, MAX_SPANS + 2> reactions = support_reactions(s);
  json.begin_array("supports");
  for (int j = 1; j <= span_count_of(s.beam) + 1; ++j) {
    json.begin_object()
        .number("index", j)
        .number("abscissa", x[j])
        .number("support_moment", s.beam.support_moment[j])
        .number("rotation", s.results.node_rotation[j])
        .number("reaction", reactions[j])
        .end_object();
  }
  json.end_array();
}

}  // namespace

// Five tables with different columns joined in one text. Each row already ends its own line, so
// the added newline leaves an empty line between tables for a reader to split on.
std::string results_csv(const SolvedBeam& solved, const std::vector<travi::EquilibriumCheck>& checks) {
  const Units u = units_of(solved.beam.unit_system);
  return summary_csv(solved, u) + "\n" + spans_csv(solved, u) + "\n" + supports_csv(solved, u) + "\n" +
         points_csv(solved, u) + "\n" + travi::equilibrium_csv(checks);
}

// The helpers write into the root object opened here, so the order of the calls is the order of
// the keys, and the root must be closed before the text is taken.
std::string results_json(const SolvedBeam& solved, const std::vector<travi::EquilibriumCheck>& checks) {
  travi::JsonWriter json;
  json.begin_object()
      .text("program", "mirdasco")
      .text("data_file", solved.data_file)
      .text("heading", solved.beam.heading)
      .number("unit_system", solved.beam.unit_system);
  units_json(json, units_of(solved.beam.unit_system));
  json.number("span_count", span_count_of(solved.beam))
      .number("elastic_modulus", solved.beam.elastic_modulus)
      .number("modulus_internal", solved.results.modulus_internal);
  spans_json(json, solved);
  supports_json(json, solved);
  travi::equilibrium_json(json, checks);
  json.end_object();
  return json.str();
}

}  // namespace mirdasco
