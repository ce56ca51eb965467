// The travi model reader over any bytes: a document is read into a model
// or refused with a ModelError, nothing else; a model read is written back
// by the model writer and reads again to the very same model.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model_error.h"
#include "fuzz/fuzz_check.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/model_writer.h"

namespace {

bool same(const engine::Model& a, const engine::Model& b) {
  if (a.title != b.title || a.points_per_span != b.points_per_span || a.at != b.at) return false;
  if (a.spans.size() != b.spans.size() || a.supports.size() != b.supports.size()) return false;
  if (a.loads.size() != b.loads.size()) return false;
  for (std::size_t i = 0; i < a.spans.size(); ++i) {
    const auto &x = a.spans[i], &y = b.spans[i];
    if (x.length != y.length || x.EI != y.EI || x.foundation != y.foundation) return false;
  }
  for (std::size_t i = 0; i < a.supports.size(); ++i) {
    const auto &x = a.supports[i], &y = b.supports[i];
    if (x.fix_deflection != y.fix_deflection || x.fix_rotation != y.fix_rotation || x.spring != y.spring ||
        x.rotational_spring != y.rotational_spring)
      return false;
  }
  for (std::size_t i = 0; i < a.loads.size(); ++i) {
    const auto &x = a.loads[i], &y = b.loads[i];
    if (x.type != y.type || x.index != y.index || x.value != y.value || x.from != y.from || x.to != y.to ||
        x.at != y.at)
      return false;
  }
  return true;
}

bool finite(const engine::Model& m) {
  for (const auto& s : m.spans) {
    if (!std::isfinite(s.length) || !std::isfinite(s.EI) || !std::isfinite(s.foundation)) return false;
  }
  for (const auto& l : m.loads) {
    if (!std::isfinite(l.value) || !std::isfinite(l.from) || !std::isfinite(l.to) || !std::isfinite(l.at))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static travi::ModelReader reader;  // reused, as the stream reuses it
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  engine::Model model;
  try {
    reader.read(json, model);
  } catch (const engine::ModelError&) {
    return 0;
  }
  FUZZ_CHECK(finite(model), "every number read is finite");
  FUZZ_CHECK(model.points_per_span >= 0 && model.points_per_span <= travi::MAX_POINTS_PER_SPAN,
             "points_per_span within its bounds");
  std::string written;
  travi::append_model_json(written, model);
  engine::Model again;
  reader.read(written, again);
  FUZZ_CHECK(same(model, again), "the model written reads back the same");
  return 0;
}
