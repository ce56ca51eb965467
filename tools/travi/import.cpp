/*
 * Turns beams of two older programs into engine::Model values. Each import function runs the
 * program's own reader on a batch console, then hands the data to the matching model_of, which can
 * also be called on data built in memory. Numbers pass from float to double through as_typed, so
 * that the engine gets the decimals and not their binary residue. The programs count spans,
 * columns and supports from 1 and the engine from 0, and the shifts between the two are made here.
 */
#include "tools/travi/import.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "console/channels.h"
#include "console/console.h"
#include "console/model/cp437.h"
#include "console/platform/batch.h"
#include "console/platform/settings.h"
#include "console/plain_text.h"
#include "console/run_error.h"
#include "lorvante/beam_file.h"
#include "lorvante/winkler_solver.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/solver.h"

namespace travi {
namespace {

constexpr int DATA_CHANNEL = 1;

// A float of the programs as the decimal it stands for (4.8, not
// 4.800000190734863): the shortest text that reads back as the float, read
// as a double. It moves the value by less than the float's own precision.
double as_typed(float value) {
  char text[32];
  // to_chars writes no terminating null, so its end pointer must be passed on to from_chars. The
  // shortest form of a float fits easily in 32 characters.
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double decimal = 0;
  std::from_chars(text, end, decimal);
  return decimal;
}

engine::Load node_load(engine::LoadType type, int node, double value) {
  engine::Load load;
  load.type = type;
  load.index = node;
  load.value = value;
  return load;
}

engine::Load span_udl(int span, double w) {
  engine::Load load;
  load.type = engine::LoadType::udl;
  load.index = span;
  load.value = w;
  return load;
}

std::string utf8_of(const std::string& cp437) {
  std::string out;
  // The unsigned loop variable matters: where char is signed, bytes from 128 up would reach the
  // glyph lookup as negative numbers.
  for (const unsigned char c : cp437) append_utf8(out, cp437_glyph(c));
  return out;
}

}  // namespace

engine::Model model_of(const lorvante::SoilBeamData& data, const std::string& title) {
  engine::Model model;
  model.title = title;
  const int n = lorvante::column_count_of(data);
  const double EI = as_typed(data.modulus_internal) * as_typed(data.inertia);
  const double foundation = as_typed(data.subgrade_internal) * as_typed(data.base_width);
  std::vector<int> column_node(n + 1);  // [1..n]
  for (int segment = 0; segment <= n; ++segment) {
    // The spans pushed so far give the node at this segment's left end, so this must run before
    // the skip and the push. Lengths 1, 5, 1 put columns 1 and 2 on nodes 1 and 2; lengths 0, 5, 1
    // put them on nodes 0 and 1.
    if (segment > 0) column_node[segment] = static_cast<int>(model.spans.size());
    if (data.segment_length[segment] == 0) continue;
    model.spans.push_back({as_typed(data.segment_length[segment]), EI, foundation});
  }
  model.supports.assign(model.spans.size() + 1, engine::Support{});
  for (int span = 0; span < static_cast<int>(model.spans.size()); ++span) {
    if (data.uniform_load != 0) model.loads.push_back(span_udl(span, as_typed(data.uniform_load)));
  }
  for (int c = 1; c <= n; ++c) {
    if (data.column_force[c] != 0)
      model.loads.push_back(node_load(engine::LoadType::node_point, column_node[c], as_typed(data.column_force[c])));
    if (data.column_couple[c] != 0)
      model.loads.push_back(node_load(engine::LoadType::node_couple, column_node[c], as_typed(data.column_couple[c])));
  }
  return model;
}

engine::Model model_of(const mirdasco::BeamData& beam) {
  // The check comes before solve_beam, so a refused beam is never solved.
  const std::string problem = mirdasco::beam_data_problem(beam);
  if (!problem.empty()) throw std::invalid_argument(problem);
  // The program's own solution holds the modulus in its internal units and
  // each span's section inertia, derived as the program derives them.
  mirdasco::BeamResults derived;
  mirdasco::solve_beam(beam, derived);
  engine::Model model;
  model.title = utf8_of(without_trailing_blanks(beam.heading));
  const int n = mirdasco::span_count_of(beam);
  for (int i = 1; i <= n; ++i) {
    const double EI = as_typed(derived.modulus_internal) * as_typed(derived.span_inertia[i]);
    model.spans.push_back({as_typed(beam.span_length[i]), EI, 0});
  }
  engine::Support pin;
  pin.fix_deflection = true;
  model.supports.assign(n + 1, pin);
  for (int i = 1; i <= n; ++i) {
    if (beam.span_load[i] != 0) model.loads.push_back(span_udl(i - 1, as_typed(beam.span_load[i])));
  }
  for (int j = 1; j <= n + 1; ++j) {
    if (beam.support_moment[j] != 0)
      model.loads.push_back(node_load(engine::LoadType::node_couple, j - 1, as_typed(beam.support_moment[j])));
  }
  return model;
}

engine::Model import_lorvante(const std::string& path, int unit_system) {
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
  open_channel(con, DATA_CHANNEL, path, Direction::input);
  const lorvante::SoilBeamData data = lorvante::read_beam_data(con, DATA_CHANNEL, unit_system);
  close_channel(con, DATA_CHANNEL);
  // Any value other than 1 is labelled kN, m.
  const std::string units = unit_system == 1 ? "t, m" : "kN, m";
  return model_of(data, "LORVANTE " + std::filesystem::path(path).filename().string() + " (" + units + ")");
}

engine::Model import_mirdasco(const std::string& path, int unit_system) {
  BatchPlatform platform(Settings{}, stdout, false);
  Console con(platform);
  mirdasco::BeamData beam;
  beam.unit_system = unit_system;
  mirdasco::read_beam_file(con, path, beam);
  // Only the conversion is inside the try: its exception knows no file, so the path is added here.
  try {
    return model_of(beam);
  } catch (const std::invalid_argument& refusal) {
    throw RunError(refusal.what(), path);
  }
}

}  // namespace travi
