/*
 * Flattens the envelopes into one row per combination, span and point, taking the combination's
 * name from the model by index.
 */
#include "tools/travi/results_envelope_csv.h"

#include "tools/travi/json_out.h"

namespace travi {
namespace {

// A field in double quotes, its own quotes doubled, when it holds a comma,
// a quote or a line end.
std::string csv_field(const std::string& text) {
  // Plain text passes unchanged; a"b comes out as "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string envelopes_csv(const engine::Model& model, const engine::Envelopes& envelopes) {
  std::string out = "combination,span,x,M_max,M_min,V_max,V_min,w_max,w_min,theta_max,theta_min\n";
  for (std::size_t c = 0; c < envelopes.combinations.size(); ++c) {
    // Made once, as every row of the combination repeats it; the model needs at least as many
    // combinations as the envelopes.
    const std::string name = csv_field(model.combinations[c].name);
    const auto& spans = envelopes.combinations[c].spans;
    for (std::size_t e = 0; e < spans.size(); ++e)
      for (const engine::EnvelopeSection& p : spans[e].points) {
        out += name + "," + std::to_string(e + 1);
        // This order must match the header after "span": x, then max before min.
        for (double v : {p.x, p.M.max.value, p.M.min.value, p.V.max.value, p.V.min.value, p.w.max.value,
                         p.w.min.value, p.theta.max.value, p.theta.min.value}) {
          out += ',';
          append_number(out, v);
        }
        out += '\n';
      }
  }
  return out;
}

}  // namespace travi
