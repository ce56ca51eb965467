// Every result of the solution as the solver holds it, in the units of the
// run: settlements in m and soil pressures per m2 here, not scaled for
// reading as in the report.
#include <string>

#include "tools/export_text.h"
#include "tools/lorvante_batch.h"

namespace lorvante {
namespace {

using travi::csv_line;
using travi::csv_text;
using travi::exact_number;

// Writes a solved soil beam out in full, as CSV sections or as one JSON document. Both forms take
// their unit names from the same Units value and walk the same tables: columns from 1 to n,
// segments from 0 to n, and the sample points of each segment. The CSV is made of independent
// strings joined at the end, while the JSON helpers append to one shared writer, so their call
// order is the order of the document. Numbers keep the solver's precision, and no value is
// converted between unit systems.
struct Units {
  const char* force;
  const char* moment;
  const char* pressure;
};

// Only names are chosen here: system 1 gets the tonne units and any other value the kilonewton
// ones. The figures must already be in that system.
Units units_of(int unit_system) {
  if (unit_system == 1) return {"t", "tm", "t/m2"};
  return {"kN", "kNm", "kN/m2"};
}

// With n columns there are n + 1 segments. For n = 6, segment 0 is the left cantilever, 1 to 5 are
// spans and 6 is the right cantilever; for n = 1 there is no span at all.
const char* segment_kind(int i, int n) {
  if (i == 0) return "left_cantilever";
  if (i == n) return "right_cantilever";
  return "span";
}

std::string summary_csv(const SolvedSoilBeam& beam, const Units& u) {
  const SoilBeamSolution& s = beam.solution;
  std::string csv = csv_line({"quantity", "value", "unit"});
  // Quantities without a unit still pass an empty third field, so that each row has as many fields
  // as the header.
  csv += csv_line({"unit_system", std::to_string(beam.unit_system), ""});
  csv += csv_line({"column_count", exact_number(beam.data.column_count), ""});
  csv += csv_line({"total_length", exact_number(s.total_length), "m"});
  csv += csv_line({"lambda", exact_number(s.lambda), "1/m"});
  csv += csv_line({"characteristic_length", exact_number(s.characteristic_length), "m"});
  csv += csv_line({"left_end_force", exact_number(s.left_end_force), u.force});
  csv += csv_line({"left_end_moment", exact_number(s.left_end_moment), u.moment});
  csv += csv_line({"right_end_force", exact_number(s.right_end_force), u.force});
  csv += csv_line({"right_end_moment", exact_number(s.right_end_moment), u.moment});
  return csv;
}

std::string columns_csv(const SolvedSoilBeam& beam, const Units& u) {
  const SoilBeamData& d = beam.data;
  // The unit is part of the column name, as in force_kN or force_t, so a reader that looks columns
  // up by name must allow for both systems.
  std::string csv = csv_line({"column", "label", "abscissa_m", std::string("force_") + u.force,
                              std::string("couple_") + u.moment});
  // The column arrays count from 1 and their element 0 is no column. The label is the number given
  // in the data, which need not equal the position c.
  for (int c = 1; c <= column_count_of(d); ++c) {
    csv += csv_line({std::to_string(c), exact_number(d.column_number[c]),
                     exact_number(beam.solution.column_abscissa[c]), exact_number(d.column_force[c]),
                     exact_number(d.column_couple[c])});
  }
  return csv;
}

std::string points_csv(const SolvedSoilBeam& beam, const Units& u) {
  const SoilBeamSolution& s = beam.solution;
  const int n = column_count_of(beam.data);
  std::string csv = csv_line({"segment", "kind", "point", "x_m", "abscissa_m", std::string("moment_") + u.moment,
                              std::string("shear_") + u.force, std::string("soil_pressure_") + u.pressure,
                              "settlement_m", "rotation_rad"});
  for (int i = 0; i <= n; ++i) {
    // points_in_segment is the index of the last point, not the number of points, hence the <=. An
    // inner column therefore gives two rows, the last of one segment and the first of the next,
    // which keeps the values on both sides of a jump in shear or moment.
    for (int j = 0; j <= s.points_in_segment[i]; ++j) {
      // x_m restarts at 0 in each segment and abscissa_m runs from the left end of the beam. If
      // segment 1 starts at 1 m, its point at x = 2.25 has abscissa 3.25.
      csv += csv_line({std::to_string(i), segment_kind(i, n), std::to_string(j), exact_number(s.local_abscissa[i][j]),
                       exact_number(s.column_abscissa[i] + s.local_abscissa[i][j]), exact_number(s.moment[i][j]),
                       exact_number(s.shear[i][j]), exact_number(s.soil_pressure[i][j]),
                       exact_number(s.settlement[i][j]), exact_number(s.rotation[i][j])});
    }
  }
  return csv;
}

void units_json(travi::JsonWriter& json, const Units& u) {
  json.begin_object("units")
      .text("length", "m")
      .text("force", u.force)
      .text("moment", u.moment)
      .text("soil_pressure", u.pressure)
      .text("settlement", "m")
      .text("rotation", "rad")
      .end_object();
}

// The chain leaves the segment_lengths array open for the loop to fill; the two end calls after
// the loop close the array first and then the data object.
void data_json(travi::JsonWriter& json, const SoilBeamData& d) {
  json.begin_object("data")
      .number("base_width", d.base_width)
      .number("inertia", d.inertia)
      .number("elastic_modulus", d.elastic_modulus)
      .number("modulus_internal", d.modulus_internal)
      .number("subgrade_constant", d.subgrade_constant)
      .number("subgrade_internal", d.subgrade_internal)
      .number("uniform_load", d.uniform_load)
      .begin_array("segment_lengths");
  // Starts at 0, unlike the column loops, because the left cantilever is a segment too. Array
  // elements take an empty key.
  for (int i = 0; i <= column_count_of(d); ++i) json.number("", d.segment_length[i]);
  json.end_array().end_object();
}

void columns_json(travi::JsonWriter& json, const SolvedSoilBeam& beam) {
  const SoilBeamData& d = beam.data;
  json.begin_array("columns");
  for (int c = 1; c <= column_count_of(d); ++c) {
    // No index is written: the place in the array gives it, the first element being column 1.
    json.begin_object()
        .number("label", d.column_number[c])
        .number("abscissa", beam.solution.column_abscissa[c])
        .number("force", d.column_force[c])
        .number("couple", d.column_couple[c])
        .end_object();
  }
  json.end_array();
}

void segments_json(travi::JsonWriter& json, const SolvedSoilBeam& beam) {
  const SoilBeamSolution& s = beam.solution;
  const int n = column_count_of(beam.data);
  json.begin_array("segments");
  for (int i = 0; i <= n; ++i) {
    // Each segment object stays open while its points are added, since the points array is nested
    // in it. Both are closed at the foot of the outer loop.
    json.begin_object()
        .number("index", i)
        .text("kind", segment_kind(i, n))
        .number("start", s.column_abscissa[i])
        .number("length", beam.data.segment_length[i])
        .begin_array("points");
    for (int j = 0; j <= s.points_in_segment[i]; ++j) {
      json.begin_object()
          .number("x", s.local_abscissa[i][j])
          .number("abscissa", s.column_abscissa[i] + s.local_abscissa[i][j])
          .number("moment", s.moment[i][j])
          .number("shear", s.shear[i][j])
          .number("soil_pressure", s.soil_pressure[i][j])
          .number("settlement", s.settlement[i][j])
          .number("rotation", s.rotation[i][j])
          .end_object();
    }
    json.end_array().end_object();
  }
  json.end_array();
}

}  // namespace

// Each section already ends with a line feed, so the single one added between two sections makes
// the blank line a reader can split on.
std::string results_csv(const SolvedSoilBeam& beam, const std::vector<travi::EquilibriumCheck>& checks) {
  const Units u = units_of(beam.unit_system);
  // Sections one after the other, each with its own header, a blank line
  // between them.
  return summary_csv(beam, u) + "\n" + columns_csv(beam, u) + "\n" + points_csv(beam, u) + "\n" +
         travi::equilibrium_csv(checks);
}

std::string results_json(const SolvedSoilBeam& beam, const std::vector<travi::EquilibriumCheck>& checks) {
  const SoilBeamSolution& s = beam.solution;
  travi::JsonWriter json;
  json.begin_object()
      .text("program", "lorvante")
      .text("data_file", beam.data_file)
      .number("unit_system", beam.unit_system);
  // The helpers expect the root object to be open and leave it open, each closing just what it
  // opened. A new section must do the same, or what follows lands at the wrong depth.
  units_json(json, units_of(beam.unit_system));
  data_json(json, beam.data);
  json.number("total_length", s.total_length)
      .number("lambda", s.lambda)
      .number("characteristic_length", s.characteristic_length)
      .begin_object("end_loads")
      .number("left_force", s.left_end_force)
      .number("left_moment", s.left_end_moment)
      .number("right_force", s.right_end_force)
      .number("right_moment", s.right_end_moment)
      .end_object();
  columns_json(json, beam);
  segments_json(json, beam);
  travi::equilibrium_json(json, checks);
  // Closes the root, which has to happen before str(), as that only adds the final line feed and
  // closes nothing.
  json.end_object();
  return json.str();
}

}  // namespace lorvante
