// The faults the engine refuses, each named by a JSON pointer into the
// model document. Array positions in pointers count from 0, span and node
// numbers in messages from 1, as the document writes them.

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/envelope.h"

namespace engine {
namespace {

// A place in the document, written out only when there is a fault to name
// (a sound model costs no strings).
struct Place {
  std::string_view list;  // the array's pointer without its leading "/"
  std::size_t i;
  const char* key = nullptr;
  operator std::string() const {
    std::string p = "/" + std::string(list) + "/" + std::to_string(i);
    if (key) p += std::string("/") + key;
    return p;
  }
};

Place at(const char* list, std::size_t i, const char* key = nullptr) { return {list, i, key}; }

void finite(const Place& place, double v) {
  if (!std::isfinite(v)) throw ModelError(place, "not a finite number");
}

void positive(const Place& place, double v) {
  finite(place, v);
  if (v <= 0) throw ModelError(place, "must be a number greater than 0");
}

void not_negative(const Place& place, double v) {
  finite(place, v);
  if (v < 0) throw ModelError(place, "must not be negative");
}

void check_spans(const Model& m) {
  if (m.spans.empty()) throw ModelError("/spans", "a beam needs at least one span");
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    positive(at("spans", i, "length"), m.spans[i].length);
    positive(at("spans", i, "EI"), m.spans[i].EI);
    not_negative(at("spans", i, "foundation"), m.spans[i].foundation);
  }
}

void check_supports(const Model& m) {
  const std::size_t nodes = m.spans.size() + 1;
  if (m.supports.size() != nodes)
    throw ModelError("/supports", "the beam has " + std::to_string(nodes) + " nodes but " +
                                      std::to_string(m.supports.size()) +
                                      (m.supports.size() == 1 ? " support" : " supports"));
  for (std::size_t i = 0; i < nodes; ++i) {
    not_negative(at("supports", i, "spring"), m.supports[i].spring);
    not_negative(at("supports", i, "rotational_spring"), m.supports[i].rotational_spring);
  }
}

// The key of a load's value in the document.
const char* value_key(LoadType t) {
  switch (t) {
    case LoadType::udl:
    case LoadType::patch: return "w";
    case LoadType::point:
    case LoadType::node_point: return "P";
    case LoadType::couple:
    case LoadType::node_couple: return "M";
    case LoadType::settlement: return "d";
  }
  return "value";
}

bool on_node(LoadType t) {
  return t == LoadType::node_point || t == LoadType::node_couple || t == LoadType::settlement;
}

void inside_span(const Place& place, double x, double length) {
  finite(place, x);
  if (x < 0 || x > length)
    throw ModelError(place, message_number(x) + " is outside the span (0 to " + message_number(length) + ")");
}

// `list` is the pointer of the load's array without its leading "/": "loads", "cases/G/loads".
void check_load(const Model& m, const Load& load, std::string_view list, std::size_t i) {
  auto place = [&](const char* key) { return Place{list, i, key}; };
  const int spans = static_cast<int>(m.spans.size());
  if (on_node(load.type)) {
    if (load.index < 0 || load.index > spans)
      throw ModelError(place("node"), "there is no node " + std::to_string(load.index + 1) + " (the beam has " +
                                          std::to_string(spans + 1) + ")");
  } else if (load.index < 0 || load.index >= spans) {
    throw ModelError(place("span"), "there is no span " + std::to_string(load.index + 1) + " (the beam has " +
                                        std::to_string(spans) + ")");
  }
  finite(place(value_key(load.type)), load.value);
  switch (load.type) {
    case LoadType::patch: {
      const double length = m.spans[load.index].length;
      inside_span(place("from"), load.from, length);
      inside_span(place("to"), load.to, length);
      if (load.to < load.from) throw ModelError(place("to"), "the patch ends before it begins");
      break;
    }
    case LoadType::point:
    case LoadType::couple: inside_span(place("at"), load.at, m.spans[load.index].length); break;
    case LoadType::settlement: {
      const Support& s = m.supports[load.index];
      if (!s.fix_deflection && s.spring == 0)
        throw ModelError(place("node"),
                         "a settlement needs a support or a spring at node " + std::to_string(load.index + 1));
      break;
    }
    default: break;
  }
}

void check_cases(const Model& m) {
  for (const LoadCase& c : m.cases) check_loads(m, c.loads, "/cases/" + pointer_token(c.name) + "/loads");
  for (std::size_t i = 0; i < m.combinations.size(); ++i) {
    const std::string factors = "/combinations/" + std::to_string(i) + "/factors";
    if (m.combinations[i].factors.size() > MAX_CASES_IN_COMBINATION)
      throw ModelError(factors, "a combination takes at most " + std::to_string(MAX_CASES_IN_COMBINATION) + " cases");
    for (const CaseFactor& f : m.combinations[i].factors) {
      if (f.load_case < 0 || f.load_case >= static_cast<int>(m.cases.size()))
        throw ModelError(factors, "there is no case " + std::to_string(f.load_case + 1));
      if (!std::isfinite(f.favourable) || !std::isfinite(f.unfavourable))
        throw ModelError(factors + "/" + pointer_token(m.cases[f.load_case].name), "not a finite number");
    }
  }
}

void check_sections(const Model& m) {
  for (std::size_t i = 0; i < m.at.size(); ++i) {
    const Place place{"at", i};
    finite(place, m.at[i]);
    if (!on_the_beam(m, m.at[i]))
      throw ModelError(place, message_number(m.at[i]) + " is outside the beam (0 to " +
                                  message_number(beam_length(m)) + ")");
  }
  if (m.points_per_span < 0) throw ModelError("/points_per_span", "must not be negative");
}

// Spans are joined with continuous deflection and slope, so the only motion
// without strain is the whole beam moving as one straight line, and any
// foundation stops it. Otherwise it takes two vertical restraints, or one
// vertical and one rotational.
void check_stable(const Model& m) {
  for (const Span& s : m.spans)
    if (s.foundation > 0) return;
  int vertical = 0, rotational = 0, holding = 0;
  for (std::size_t i = 0; i < m.supports.size(); ++i) {
    const Support& s = m.supports[i];
    if (s.fix_deflection || s.spring > 0) {
      ++vertical;
      holding = static_cast<int>(i);
    }
    if (s.fix_rotation || s.rotational_spring > 0) ++rotational;
  }
  if (vertical == 0)
    throw ModelError("/supports",
                     "the beam is a mechanism: no support, spring or foundation holds it up");
  if (vertical == 1 && rotational == 0)
    throw ModelError("/supports", "the beam is a mechanism: it can turn about node " +
                                      std::to_string(holding + 1) + ", the only support that holds it up");
}

// The checks above on a model of the common kind (no cases or
// combinations) as one pass of plain comparisons, true when none of them
// would throw: a sound model, the usual one, builds no places and no
// messages. NaN fails every comparison, so a test of v > 0 or v >= 0
// with isfinite stands for finite() and positive() or not_negative().
bool plainly_sound(const Model& m) {
  if (!m.cases.empty() || !m.combinations.empty() || m.spans.empty() || m.points_per_span < 0) return false;
  if (m.supports.size() != m.spans.size() + 1) return false;
  bool ok = true;
  for (const Span& s : m.spans)
    ok &= std::isfinite(s.length + s.EI + s.foundation) && s.length > 0 && s.EI > 0 && s.foundation >= 0;
  for (const Support& s : m.supports)
    ok &= std::isfinite(s.spring + s.rotational_spring) && s.spring >= 0 && s.rotational_spring >= 0;
  const int spans = static_cast<int>(m.spans.size());
  for (const Load& l : m.loads) {
    if (on_node(l.type)) {
      if (l.index < 0 || l.index > spans) return false;
    } else if (l.index < 0 || l.index >= spans) {
      return false;
    }
    ok &= std::isfinite(l.value);
    switch (l.type) {
      case LoadType::patch: {
        const double L = m.spans[l.index].length;
        ok &= l.from >= 0 && l.from <= L && l.to >= 0 && l.to <= L && l.to >= l.from;
        break;
      }
      case LoadType::point:
      case LoadType::couple: ok &= l.at >= 0 && l.at <= m.spans[l.index].length; break;
      case LoadType::settlement: {
        const Support& s = m.supports[l.index];
        ok &= s.fix_deflection || s.spring != 0;
        break;
      }
      default: break;
    }
  }
  for (double X : m.at) ok &= std::isfinite(X) && on_the_beam(m, X);
  return ok;
}

}  // namespace

double beam_length(const Model& model) {
  double total = 0;
  for (const Span& s : model.spans) total += s.length;
  return total;
}

bool on_the_beam(const Model& model, double X) {
  const double total = beam_length(model);
  // Each addition of the sum rounds by at most half a unit in its last place.
  const double rounding = static_cast<double>(model.spans.size()) * std::numeric_limits<double>::epsilon() * total;
  return X >= 0 && X <= total + rounding;
}

void check_loads(const Model& model, std::span<const Load> loads, const std::string& list) {
  const std::string_view without_slash = std::string_view(list).substr(1);
  for (std::size_t i = 0; i < loads.size(); ++i) check_load(model, loads[i], without_slash, i);
}

std::string pointer_token(const std::string& name) {
  std::string token;
  for (char c : name) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

void check_model(const Model& model) {
  if (plainly_sound(model)) return check_stable(model);
  check_spans(model);
  check_supports(model);
  check_loads(model, model.loads);
  check_cases(model);
  check_sections(model);
  check_stable(model);
}

}  // namespace engine
