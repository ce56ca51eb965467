// The three diagrams of the screen (moment, shear, settlement), drawn
// through the same sample points and with the same sides: moment and
// settlement positive below the axis, shear above.
#include "console/number_text.h"
#include "tools/lorvante_batch.h"

namespace lorvante {
namespace {

struct Quantity {
  const char* name;
  const char* title;
  const ResultTable* table;
  float factor;  // to the unit shown
  const char* unit;
  int decimals;
  bool positive_down;
};

std::string column_label(float number) { return "P" + travi::free_number_text(number, false); }

travi::Diagram diagram_of(const SolvedSoilBeam& beam, const Quantity& q) {
  const SoilBeamSolution& s = beam.solution;
  const int n = column_count_of(beam.data);
  const ResultTable& t = *q.table;
  travi::Diagram d;
  d.name = q.name;
  d.title = std::string(q.title) + " (" + q.unit + ")";
  d.subtitle = "LORVANTE - trave su suolo elastico - " + beam.data_file;
  d.marks_caption = "pilastri";
  d.marks_are_columns = true;
  d.unit = q.unit;
  d.decimals = q.decimals;
  d.length = s.total_length;
  d.positive_down = q.positive_down;
  d.curve.push_back({0, 0});
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= s.points_in_segment[i]; ++j)
      d.curve.push_back({s.column_abscissa[i] + s.local_abscissa[i][j], q.factor * t[i][j]});
  }
  d.curve.push_back({s.total_length, 0});
  // A column is the last point of the segment on its left and the first of
  // the one on its right.
  for (int c = 1; c <= n; ++c) {
    const float left = q.factor * t[c - 1][s.points_in_segment[c - 1]];
    const float right = q.factor * t[c][0];
    d.marks.push_back({s.column_abscissa[c], column_label(beam.data.column_number[c]),
                       travi::mark_value(left, right, q.decimals)});
  }
  return d;
}

}  // namespace

std::vector<travi::Diagram> beam_diagrams(const SolvedSoilBeam& beam) {
  const bool technical = beam.unit_system == 1;
  const SoilBeamSolution& s = beam.solution;
  const int decimals = technical ? 2 : 1;
  const Quantity quantities[] = {
      {"momento", "MOMENTO FLETTENTE", &s.moment, 1, technical ? "tm" : "kNm", decimals, true},
      {"taglio", "TAGLIO", &s.shear, 1, technical ? "t" : "kN", decimals, false},
      {"abbassamento", "ABBASSAMENTO", &s.settlement, 100, "cm", 3, true},
  };
  std::vector<travi::Diagram> diagrams;
  for (const Quantity& q : quantities) diagrams.push_back(diagram_of(beam, q));
  return diagrams;
}

}  // namespace lorvante
