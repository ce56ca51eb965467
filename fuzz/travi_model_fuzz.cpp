// The travi model reader over any bytes: a document is read into a model
// or refused with a ModelError, nothing else; the quick path takes only
// what the checked reader reads, and reads it to the same model; a model
// read is written back by the model writer and reads again to the very
// same model.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model_error.h"
#include "fuzz/fuzz_check.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/model_writer.h"
#include "tools/travi/quick_model_reader.h"

namespace {

// Order counts: the same loads in another order compare as different. The sizes are compared
// first, so that b[i] is in range for each i of a.
bool same_loads(const std::vector<engine::Load>& a, const std::vector<engine::Load>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    if (x.type != y.type || x.index != y.index || x.value != y.value || x.from != y.from || x.to != y.to ||
        x.at != y.at)
      return false;
  }
  return true;
}

// Cases, combinations and the factors within them are matched by position. Each pair of lists has
// its sizes compared before it is indexed, and the loads of a case go through same_loads.
bool same_cases(const engine::Model& a, const engine::Model& b) {
  if (a.cases.size() != b.cases.size() || a.combinations.size() != b.combinations.size()) return false;
  for (std::size_t c = 0; c < a.cases.size(); ++c) {
    const auto &x = a.cases[c], &y = b.cases[c];
    if (x.name != y.name || x.patterned != y.patterned || !same_loads(x.loads, y.loads)) return false;
  }
  for (std::size_t c = 0; c < a.combinations.size(); ++c) {
    const auto &x = a.combinations[c], &y = b.combinations[c];
    if (x.name != y.name || x.factors.size() != y.factors.size()) return false;
    for (std::size_t f = 0; f < x.factors.size(); ++f)
      if (x.factors[f].load_case != y.factors[f].load_case || x.factors[f].favourable != y.factors[f].favourable ||
          x.factors[f].unfavourable != y.factors[f].unfavourable)
        return false;
  }
  return true;
}

// Numbers are compared exactly, with no tolerance, so a writer that dropped digits would fail the
// round trip. A NaN would make even a model and its own copy differ, because NaN is unequal to
// itself.
bool same(const engine::Model& a, const engine::Model& b) {
  if (a.title != b.title || a.points_per_span != b.points_per_span || a.at != b.at) return false;
  if (a.spans.size() != b.spans.size() || a.supports.size() != b.supports.size()) return false;
  if (!same_loads(a.loads, b.loads) || !same_cases(a, b)) return false;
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
  // Whatever one input leaves in the reader, even a refused one, is still there for the next, so a
  // result that depends on leftover state can show up here.
  static travi::ModelReader reader;  // reused, as the stream reuses it
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  static travi::QuickModelReader quick;
  // The quick reader gets a view of json.size() bytes into a buffer that is JSON_PADDING bytes
  // longer, so reading that far past the view's end stays inside the string. The view points into
  // padded, which therefore has to outlive the call unchanged.
  std::string padded(json);
  padded.resize(json.size() + travi::JSON_PADDING, '}');
  engine::Model quickly;
  // This call stands outside the try: the quick path declines a document by returning false, and
  // an exception from it would end the run.
  const bool taken = quick.read_padded(std::string_view(padded.data(), json.size()), quickly);
  engine::Model model;
  try {
    reader.read(json, model);
  } catch (const engine::ModelError&) {
    // The rule runs one way only. A refused document must not have been taken, but the quick path
    // may decline one that is read here.
    FUZZ_CHECK(!taken, "the quick path takes only what the checked reader reads");
    return 0;
  }
  // The comparison is with a fresh model from read_checked, called directly, rather than with the
  // one read gave.
  if (taken) {
    engine::Model checked;
    reader.read_checked(json, checked);
    FUZZ_CHECK(same(quickly, checked), "the quick path reads the model the checked reader reads");
  }
  // This comes before the round trip, where a NaN in these fields would otherwise show up as a
  // mismatch between the two models.
  FUZZ_CHECK(finite(model), "every number read is finite");
  FUZZ_CHECK(model.points_per_span >= 0 && model.points_per_span <= travi::MAX_POINTS_PER_SPAN,
             "points_per_span within its bounds");
  std::string written;
  travi::append_model_json(written, model);
  engine::Model again;
  // No handler surrounds this read, so a ModelError over the writer's own output escapes and
  // counts as a failure, unlike a refusal of the input above.
  reader.read(written, again);
  FUZZ_CHECK(same(model, again), "the model written reads back the same");
  return 0;
}
