/*
 * Walks the results span by span and appends one row per point to a single string, matching model
 * spans to result spans by index.
 */
#include "tools/travi/results_csv.h"

#include "tools/travi/json_out.h"

namespace travi {

std::string results_csv(const engine::Model& model, const engine::Results& results) {
  std::string out = "span,x,M,V,w,theta,soil\n";
  for (std::size_t i = 0; i < results.spans.size(); ++i) {
    const bool on_foundation = model.spans[i].foundation > 0;
    for (const engine::Section& p : results.spans[i].points) {
      out += std::to_string(i + 1);
      for (const double value : {p.x, p.M, p.V, p.w, p.theta}) {
        out += ',';
        append_number(out, value);
      }
      // Written without a foundation too, so the row keeps seven fields.
      out += ',';
      if (on_foundation) append_number(out, p.soil);
      out += '\n';
    }
  }
  return out;
}

}  // namespace travi
