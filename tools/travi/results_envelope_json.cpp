#include "tools/travi/results_envelope_json.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace travi {
namespace {

// How one combination names the loaded shares of its patterned cases: span
// numbers and "nK" for a node; with more than one patterned case, one list
// per case by name.
class PatternWriter {
 public:
  PatternWriter(const engine::Model& model, const engine::Envelopes& env, const engine::Combination& combination)
      : model_(model), env_(env), spans_(env.shares.size()) {
    const std::size_t words = (env.shares.size() + 63) / 64;
    for (const engine::CaseFactor& f : combination.factors) {
      if (!model.cases[f.load_case].patterned) continue;
      Case c{f.load_case, false, std::vector<std::uint64_t>(words)};
      for (std::size_t j = 0; j < env.shares.size(); ++j) {
        if (env.shares[j].load_case != f.load_case) continue;
        c.shares[j / 64] |= std::uint64_t{1} << (j % 64);
        c.nodes = c.nodes || env.shares[j].node >= 0;
      }
      if (std::ranges::any_of(c.shares, [](std::uint64_t w) { return w != 0; })) cases_.push_back(std::move(c));
    }
  }

  bool any() const { return !cases_.empty(); }

  // The text of the list of `loaded`, where it is one list of span numbers
  // kept by its word (a single patterned case of up to 64 shares, none of
  // them a node's), else empty.
  PaddedText kept_list(const JsonOut& json, engine::Pattern loaded) const {
    if (cases_.size() != 1 || cases_[0].nodes) return {};
    const std::span<const std::uint64_t> words = loaded.words();
    if (words.size() != 1) return {};
    return kept_text(json, words[0] & cases_[0].shares[0]);
  }

  template <std::size_t N>
  void write(JsonOut& json, const char (&name)[N], engine::Pattern loaded) const {
    json.key(name);
    if (cases_.size() == 1) return write_list(json, loaded, cases_[0]);
    json.begin_object();
    for (const Case& c : cases_) {
      json.key_text(model_.cases[c.load_case].name);
      write_list(json, loaded, c);
    }
    json.end_object();
  }

 private:
  struct Case {
    int load_case;
    bool nodes;                          // has node shares, named as text
    std::vector<std::uint64_t> shares;  // as a pattern
  };

  // Lists of span numbers alone (the usual patterns, some 40,000 entries
  // for a beam of 16 spans) go to the writer in one piece, read off the
  // pattern's words. The same few patterns come back at section after
  // section: with up to 64 shares, the text of each is kept by its word.
  void write_list(JsonOut& json, engine::Pattern loaded, const Case& c) const {
    if (c.nodes) return write_with_nodes(json, loaded, c.load_case);
    const std::span<const std::uint64_t> words = loaded.words();
    if (words.size() == 1) {
      json.array_text(kept_text(json, words[0] & c.shares[0]).text);
      return;
    }
    int* end = spans_.data();
    for (std::size_t w = 0; w < words.size(); ++w)
      for (std::uint64_t bits = words[w] & c.shares[w]; bits != 0; bits &= bits - 1)
        *end++ = env_.shares[64 * w + static_cast<std::size_t>(std::countr_zero(bits))].span + 1;
    json.integers({spans_.data(), end});
  }

  PaddedText kept_text(const JsonOut& json, std::uint64_t word) const {
    KeptText& kept = kept_[(word * 0x9e3779b97f4a7c15u) >> (64 - KEPT_BITS)];
    if (kept.text.empty() || kept.word != word) {
      kept.word = word;
      kept.text = list_text(json, {&word, 1});
      kept.size = kept.text.size();
      kept.text.append(PaddedText::PADDING, ' ');
    }
    return {{kept.text.data(), kept.size}};
  }

  // "[1, 3, 5]" for the writer's layout.
  std::string list_text(const JsonOut& json, std::span<const std::uint64_t> words) const {
    std::string text = "[";
    char number[NUMBER_ROOM];
    for (std::size_t w = 0; w < words.size(); ++w)
      for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
        if (text.size() > 1) text += json.for_reader() ? ", " : ",";
        const int span = env_.shares[64 * w + static_cast<std::size_t>(std::countr_zero(bits))].span + 1;
        text.append(number, write_integer(number, span));
      }
    return text += ']';
  }

  void write_with_nodes(JsonOut& json, engine::Pattern loaded, int load_case) const {
    if (node_names_.empty())
      for (const engine::Share& s : env_.shares) node_names_.push_back(s.node >= 0 ? "n" + std::to_string(s.node + 1) : "");
    json.begin_array();
    for (int j : loaded) {
      const engine::Share& s = env_.shares[j];
      if (s.load_case != load_case) continue;
      if (s.span >= 0) json.integer(s.span + 1);
      else json.text(node_names_[static_cast<std::size_t>(j)]);
    }
    json.end_array();
  }

  const engine::Model& model_;
  const engine::Envelopes& env_;
  std::vector<Case> cases_;
  mutable std::vector<int> spans_;  // room for the longest list
  struct KeptText {
    std::uint64_t word = 0;
    std::string text;  // empty: none kept yet; padded
    std::size_t size = 0;  // of the list without its padding
  };
  static constexpr int KEPT_BITS = 8;
  mutable std::vector<KeptText> kept_ = std::vector<KeptText>(1u << KEPT_BITS);
  mutable std::vector<std::string> node_names_;  // "nK" of each node share, made when first needed
};

struct Writer {
  JsonOut& json;
  const engine::CombinationEnvelope& envelope;
  const PatternWriter& patterns;

  template <std::size_t N>
  void bounds(const char (&name)[N], const engine::Bounds& b) const {
    json.key(name);
    if (!patterns.any()) {
      json.object("max", b.max.value, "min", b.min.value);
      return;
    }
    // The usual bound in one step, its patterns' texts kept.
    const PaddedText max = patterns.kept_list(json, envelope.pattern(b.max));
    const PaddedText min = patterns.kept_list(json, envelope.pattern(b.min));
    if (!max.text.empty() && !min.text.empty()) {
      json.object_of_lines("max", b.max.value, "min", b.min.value, "max_pattern", max, "min_pattern", min);
      return;
    }
    if (patterns.any()) json.begin_object_of_containers();
    else json.begin_object();
    json.field("max", b.max.value).field("min", b.min.value);
    if (patterns.any()) {
      patterns.write(json, "max_pattern", envelope.pattern(b.max));
      patterns.write(json, "min_pattern", envelope.pattern(b.min));
    }
    json.end_object();
  }

  void section(const engine::EnvelopeSection& s) const {
    bounds("M", s.M);
    bounds("V", s.V);
    bounds("w", s.w);
    bounds("theta", s.theta);
  }

  template <std::size_t N>
  void extreme(const char (&name)[N], const engine::EnvelopeExtreme& e) const {
    json.key(name);
    if (!patterns.any()) {
      json.object("x", e.x, "value", e.bound.value);
      return;
    }
    if (const PaddedText pattern = patterns.kept_list(json, envelope.pattern(e.bound)); !pattern.text.empty()) {
      json.object_of_lines("x", e.x, "value", e.bound.value, "pattern", pattern);
      return;
    }
    if (patterns.any()) json.begin_object_of_containers();
    else json.begin_object();
    json.field("x", e.x).field("value", e.bound.value);
    if (patterns.any()) patterns.write(json, "pattern", envelope.pattern(e.bound));
    json.end_object();
  }

  void all() const {
    json.key("at").begin_array();
    for (const engine::EnvelopeSection& s : envelope.at) {
      json.begin_object_of_containers().field("x", s.x);
      section(s);
      json.end_object();
    }
    json.end_array();
    json.key("reactions").begin_array();
    for (const engine::EnvelopeReaction& r : envelope.reactions) {
      json.begin_object_of_containers().field_integer("node", r.node + 1);
      bounds("force", r.force);
      bounds("moment", r.moment);
      json.end_object();
    }
    json.end_array();
    json.key("spans").begin_array();
    for (std::size_t e = 0; e < envelope.spans.size(); ++e) {
      const engine::EnvelopeSpan& s = envelope.spans[e];
      json.begin_object_of_containers().field_integer("span", static_cast<long>(e) + 1);
      extreme("M_max", s.M_max), extreme("M_min", s.M_min);
      extreme("V_max", s.V_max), extreme("V_min", s.V_min);
      extreme("w_max", s.w_max), extreme("w_min", s.w_min);
      extreme("theta_max", s.theta_max), extreme("theta_min", s.theta_min);
      json.end_object();
    }
    json.end_array();
    json.key("points").begin_array();
    for (std::size_t e = 0; e < envelope.spans.size(); ++e)
      for (const engine::EnvelopeSection& s : envelope.spans[e].points) {
        json.begin_object_of_containers().field_integer("span", static_cast<long>(e) + 1).field("x", s.x);
        section(s);
        json.end_object();
      }
    json.end_array();
  }
};

}  // namespace

void write_combinations(JsonOut& json, const engine::Model& model, const engine::Envelopes& envelopes) {
  json.key("combinations").begin_array();
  for (std::size_t c = 0; c < envelopes.combinations.size(); ++c) {
    const PatternWriter patterns(model, envelopes, model.combinations[c]);
    json.begin_object_of_containers().field_text("name", model.combinations[c].name);
    Writer{json, envelopes.combinations[c], patterns}.all();
    json.end_object();
  }
  json.end_array();
}

}  // namespace travi
