// Moment and shear as the screen draws them: the moment at twentieths of
// every span and positive below the axis, the shear straight along each
// span and positive above it.
#include "console/plain_text.h"
#include "mirdasco/solver.h"
#include "tools/mirdasco_batch.h"

namespace mirdasco {
namespace {

std::string subtitle_of(const SolvedBeam& s) {
  const std::string heading = travi::without_trailing_blanks(s.beam.heading);
  return heading.empty() ? "MIRDASCO - trave continua - " + s.data_file : heading;
}

travi::Diagram frame_of(const SolvedBeam& s, const char* name, const std::string& title, const char* unit,
                        int decimals, bool positive_down) {
  travi::Diagram d;
  d.name = name;
  d.title = title + " (" + unit + ")";
  d.subtitle = subtitle_of(s);
  d.marks_caption = "appoggi";
  d.unit = unit;
  d.decimals = decimals;
  d.positive_down = positive_down;
  for (int i = 1; i <= span_count_of(s.beam); ++i) d.length += s.beam.span_length[i];
  return d;
}

// Support j between span j - 1 on its left and span j on its right; the
// beam ends have a span on one side only.
void add_marks(travi::Diagram& d, const SolvedBeam& s, const std::array<float, MAX_SPANS + 1>& at_left_end,
               const std::array<float, MAX_SPANS + 1>& at_right_end, int decimals) {
  const int n = span_count_of(s.beam);
  float x = 0;
  for (int j = 1; j <= n + 1; ++j) {
    const float left = j >= 2 ? at_right_end[j - 1] : at_left_end[j];
    const float right = j <= n ? at_left_end[j] : at_right_end[j - 1];
    d.marks.push_back({x, std::to_string(j), travi::mark_value(left, right, decimals)});
    if (j <= n) x += s.beam.span_length[j];
  }
}

travi::Diagram moment_diagram(const SolvedBeam& s, const char* unit, int decimals) {
  travi::Diagram d = frame_of(s, "momento", "MOMENTO FLETTENTE", unit, decimals, true);
  d.curve.push_back({0, 0});
  float xs = 0;
  for (int i = 1; i <= span_count_of(s.beam); ++i) {
    d.curve.push_back({xs, s.results.moment_left[i]});
    for (int j = 1; j <= 20; ++j) {
      const float x = s.beam.span_length[i] * static_cast<float>(j) / 20;
      d.curve.push_back({xs + x, span_forces_at(s.beam, s.results, i, x).moment});
    }
    xs += s.beam.span_length[i];
  }
  d.curve.push_back({xs, 0});
  add_marks(d, s, s.results.moment_left, s.results.moment_right, decimals);
  return d;
}

travi::Diagram shear_diagram(const SolvedBeam& s, const char* unit, int decimals) {
  travi::Diagram d = frame_of(s, "taglio", "TAGLIO", unit, decimals, false);
  d.curve.push_back({0, 0});
  float xs = 0;
  for (int i = 1; i <= span_count_of(s.beam); ++i) {
    d.curve.push_back({xs, s.results.shear_left[i]});
    xs += s.beam.span_length[i];
    d.curve.push_back({xs, s.results.shear_right[i]});
  }
  d.curve.push_back({xs, 0});
  add_marks(d, s, s.results.shear_left, s.results.shear_right, decimals);
  return d;
}

}  // namespace

std::vector<travi::Diagram> beam_diagrams(const SolvedBeam& solved) {
  const bool technical = solved.beam.unit_system == 1;
  const int decimals = technical ? 2 : 1;
  return {moment_diagram(solved, technical ? "tm" : "kNm", decimals),
          shear_diagram(solved, technical ? "t" : "kN", decimals)};
}

}  // namespace mirdasco
