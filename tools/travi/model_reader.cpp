/*
 * Turns one JSON model document into an engine::Model, or throws an engine::ModelError that names
 * the place and the fault. A document goes first to the quick reader; if that declines it,
 * simdjson parses the text and read_document walks the parsed tree, with one function for each
 * kind of value. Members checks the names in an object before its values are used, and a Place
 * follows each step down so that a refusal can spell out its JSON pointer. Spans are read before
 * loads and cases before combinations, because the later lists are checked against the earlier
 * ones. Text that simdjson rejects is searched again to find the line and column to report.
 */
#include "tools/travi/model_reader.h"

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/model_error.h"
#include "tools/travi/fault_locator.h"
#include "tools/travi/quick_model_reader.h"

namespace travi {

// Callers of read_padded promise JSON_PADDING bytes, and simdjson may read SIMDJSON_PADDING bytes
// past the end without copying, so the promise must cover the need.
static_assert(JSON_PADDING >= simdjson::SIMDJSON_PADDING);

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

// A place in the document, chained on the stack as the reader descends, so
// that the pointer is spelled out only for a refusal.
struct Place {
  // Null only for the document itself, whose pointer is the empty string.
  const Place* parent = nullptr;
  std::string_view key;  // empty for an array element
  std::size_t index = 0;

  // The child keeps the address of this Place, not a copy, so this Place must outlive the child.
  // Bind a Place to a local before making longer-lived children from it.
  Place member(std::string_view name) const { return {this, name, 0}; }
  Place element_at(std::size_t i) const { return {this, {}, i}; }
  std::string pointer() const {
    if (!parent) return "";
    // Recursion writes the parents first: the member "span" of element 0 of "loads" gives
    // "/loads/0/span". A name is escaped on the way, so a case called "G/1" appears as "G~11".
    return parent->pointer() + "/" + (key.empty() ? std::to_string(index) : engine::pointer_token(std::string(key)));
  }
};

// Every refusal about a value ends here. As it does not return, callers go on below a failed check
// as if the check had held.
[[noreturn]] void refuse(const Place& place, const std::string& fault) {
  throw engine::ModelError(place.pointer(), fault);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The default covers the three number types of simdjson (signed, unsigned and double), which a
// document's author would not tell apart.
std::string kind_of(const element& value) {
  switch (value.type()) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "an object";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "true or false";
    case element_type::NULL_VALUE: return "null";
    default: return "a number";
  }
}

[[noreturn]] void wrong_kind(const element& value, const Place& place, const std::string& wanted) {
  refuse(place, "must be " + wanted + ", not " + kind_of(value));
}

// Lets factor_of choose between its two forms without refusing; number_of is the one that refuses.
bool is_number(const element& value) {
  const element_type type = value.type();
  return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

// simdjson converts whole numbers to double here and reports an error for any other type, so 2 and
// 2.0 read alike while "2" and null are refused.
double number_of(const element& value, const Place& place) {
  double number;  // any number as a double, and only a number
  if (value.get_double().get(number)) wrong_kind(value, place, "a number");
  return number;
}

// Shortest text that reads back as the same double, so span 3 is named "3" and 1e30 is named
// "1e+30". No terminating zero is written, hence the end pointer; 32 characters are more than the
// longest such text needs.
std::string text_of(double number) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, number).ptr);
}

// A span or node number, counted from 1 in the document.
int ordinal_of(const element& value, const Place& place, int count, const char* what) {
  // The result counts from 0: "span": 2 returns 1. A whole number outside the range falls through
  // to the slower path, which words the refusal.
  if (value.type() == element_type::INT64) {  // the common case, whole already
    const std::int64_t number = value.get_int64().value_unsafe();
    if (number >= 1 && number <= count) return static_cast<int>(number) - 1;
  }
  // A number written as 2.0 arrives as a double and is still accepted, while 1.5 is refused as not
  // whole.
  const double number = number_of(value, place);
  if (number != std::floor(number)) refuse(place, std::string("must be a whole number, a ") + what + " number");
  // The range is tested on the double, before the cast: converting something like 1e30 to int
  // would be undefined.
  if (number < 1 || number > count) {
    refuse(place, std::string("there is no ") + what + " " + text_of(number) + ": the beam has " +
                      std::to_string(count) + " " + what + (count == 1 ? "" : "s"));
  }
  // Whole and within 1 to count by now, so the cast is exact.
  return static_cast<int>(number) - 1;
}

// The type is tested first because value_unsafe does not look at the error itself.
simdjson::dom::array array_of(const element& value, const Place& place) {
  if (value.type() != element_type::ARRAY) wrong_kind(value, place, "an array");
  return value.get_array().value_unsafe();
}

// Names compared as the reader meets them: most differ in length or in the
// first letter, and the rest are a few letters long, compared in place
// rather than by a call to memcmp.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only reached when the sizes agree, so equal addresses mean equal text.
  if (a.data() == b.data()) return true;  // the reader's own name: one literal
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The members of one JSON object, sorted into the slots of the `known`
// names in one pass. Every member must be one of them, and appear once: a
// misspelt key would otherwise be dropped in silence. The names are a
// static list of each kind of object, and `what` names the kind in faults.
class Members {
 public:
  // Room for the longest list of names in use, the nine of the model itself. A longer list fails
  // to compile at the static_assert rather than overrunning the slots.
  static constexpr std::size_t MAX_KNOWN = 10;

  template <std::size_t N>
  Members(const element& value, const Place& place, const std::string_view (&known)[N], const char* what)
      : place_(place), known_(known), count_(N) {
    static_assert(N <= MAX_KNOWN);
    // With `what` as the wanted kind, a list given as a span is refused with "must be a span, not
    // an array".
    if (value.type() != element_type::OBJECT) wrong_kind(value, place, what);
    const simdjson::dom::object object = value.get_object().value_unsafe();
    std::size_t next = 0;  // documents mostly keep the list's order: its next name is tried first
    for (auto [key, member] : object) {
      // For a span with "length", "EI" and "foundation", the first two match at slots 0 and 1 at
      // once. The guess is then slot 2, "E", which fails, and slot_of finds "foundation" at slot
      // 4. That leaves next at 5, equal to count_, so the bound must be tested before known_ is
      // indexed.
      const std::size_t slot = next < count_ && same_name(known_[next], key) ? next : slot_of(key);
      next = slot + 1;
      // slot_of returns count_ for a name not on the list; this must be refused before present_
      // and slots_ are indexed with it.
      if (slot == count_) refuse_unknown(key, what);
      // simdjson keeps repeated names when iterating over an object, so a second "EI" arrives here
      // and finds its slot already taken.
      if (present_[slot]) refuse(place_, quoted(key) + " is given more than once");
      present_[slot] = true;
      slots_[slot] = member;
    }
  }

  // Returned by reference because a child Place points back at the Place it was made from.
  const Place& place() const { return place_; }

  // A member of the model itself is named by its own pointer: the
  // model's is empty, which would name no place at all.
  [[noreturn]] void refuse_unknown(std::string_view key, const char* what) const {
    if (!place_.parent) refuse(place_.member(key), "unknown member " + quoted(key) + " in the model");
    refuse(place_, "unknown member " + quoted(key) + " in " + what);
  }

  // Empty both for a member the document leaves out and for a name outside the known list. A
  // misspelt name in the calling code would therefore look like an absent member.
  std::optional<element> find(std::string_view key) const {
    const std::size_t slot = slot_of(key);
    if (slot == count_ || !present_[slot]) return std::nullopt;
    return slots_[slot];
  }
  bool has(std::string_view key) const { return find(key).has_value(); }

  // The fault is placed at the object, since a missing member has no place of its own.
  element need(std::string_view key) const {
    if (auto member = find(key)) return *member;
    refuse(place_, quoted(key) + " is missing");
  }
  double number(std::string_view key) const { return number_of(need(key), place_.member(key)); }
  // The default stands in only for an absent member. One that is present but not a number, null
  // included, is still refused.
  double number_or(std::string_view key, double otherwise) const {
    auto member = find(key);
    return member ? number_of(*member, place_.member(key)) : otherwise;
  }

 private:
  // A linear search over at most ten short names; count_ means not found.
  std::size_t slot_of(std::string_view key) const {
    std::size_t slot = 0;
    while (slot < count_ && !same_name(known_[slot], key)) ++slot;
    return slot;
  }

  // A copy, but its parent pointer still leads to the caller's Places, so a Members must not
  // outlive the call that built it.
  Place place_;
  // Points at the caller's array without copying it, which is why the lists are declared static.
  const std::string_view* known_;
  std::size_t count_;
  // A slot means something only where present_ is true at the same index. The elements are views
  // into the parser's document and end with the next parse.
  std::array<element, MAX_KNOWN> slots_{};
  std::array<bool, MAX_KNOWN> present_{};
};

// The stiffness comes either as "EI" or as its two factors, never as a mix. With "E" 3e7 and "I"
// 0.002 the span gets EI of about 60000; a missing "foundation" becomes 0.
engine::Span span_of(const element& value, const Place& place) {
  static constexpr std::string_view names[] = {"length", "EI", "E", "I", "foundation"};
  const Members span(value, place, names, "a span");
  engine::Span out;
  out.length = span.number("length");
  if (span.has("EI")) {
    if (span.has("E") || span.has("I")) refuse(place, "give \"EI\" or \"E\" and \"I\", not both");
    out.EI = span.number("EI");
  } else if (span.has("E") || span.has("I")) {
    // Each factor on its own: two negative ones would make a positive EI.
    for (const char* factor : {"E", "I"}) {
      // Written as a negated comparison so that whatever is not greater than 0 is refused, zero
      // included. If only one factor was given, number() refuses the other as missing.
      if (!(span.number(factor) > 0)) refuse(place.member(factor), "must be a number greater than 0");
    }
    out.EI = span.number("E") * span.number("I");
    // Two finite factors can overflow: 1e200 times 1e200 is infinite.
    if (!std::isfinite(out.EI)) refuse(place, "EI, the product of \"E\" and \"I\", is not a finite number");
  } else {
    refuse(place, "\"EI\" (or \"E\" and \"I\") is missing");
  }
  out.foundation = span.number_or("foundation", 0);
  return out;
}

// A support is either a word, which sets the two fix flags, or an object, which sets the two
// springs. The other pair keeps its defaults.
engine::Support support_of(const element& value, const Place& place) {
  engine::Support out;
  if (value.type() == element_type::STRING) {
    const std::string_view name = value.get_string().value_unsafe();
    // Has to return before the flags are worked out: "free" sets neither, which is the very sign
    // of an unknown word below.
    if (name == "free") return out;
    // "pin" holds the deflection, "guided" the rotation and "fixed" both.
    out.fix_deflection = name == "pin" || name == "fixed";
    out.fix_rotation = name == "fixed" || name == "guided";
    if (!out.fix_deflection && !out.fix_rotation) {
      refuse(place, "unknown support " + quoted(name) + ": free, pin, fixed, guided, or an object of springs");
    }
    return out;
  }
  static constexpr std::string_view names[] = {"spring", "rotational_spring"};
  const Members springs(value, place, names,
                        "a support (\"free\", \"pin\", \"fixed\", \"guided\" or an object of springs)");
  // An empty object would otherwise read as a support with no springs at all.
  if (!springs.has("spring") && !springs.has("rotational_spring"))
    refuse(place, "a support object needs \"spring\", \"rotational_spring\" or both");
  out.spring = springs.number_or("spring", 0);
  out.rotational_spring = springs.number_or("rotational_spring", 0);
  return out;
}

// The load's span and abscissa, or its node, as the type allows.
struct Position {
  bool in_span = false;
  int index = 0;
  double at = 0;
};

// Leaves `at` at 0; only a load that stands at a point along the span fills it in.
Position span_position(const Members& load, int spans) {
  return {true, ordinal_of(load.need("span"), load.place().member("span"), spans, "span"), 0};
}

// A beam has one node more than it has spans, so two spans allow nodes 1 to 3.
Position node_position(const Members& load, int spans) {
  return {false, ordinal_of(load.need("node"), load.place().member("node"), spans + 1, "node"), 0};
}

// A point load or couple stands in a span at "at", or on a node.
Position span_or_node_position(const Members& load, int spans) {
  // Either member counts as a choice of the span form. With "at" alone, span_position then refuses
  // the load because "span" is missing, which is more exact than saying that both are.
  const bool in_span = load.has("span") || load.has("at");
  if (in_span && load.has("node")) refuse(load.place(), "give \"span\" and \"at\", or \"node\", not both");
  if (!in_span && !load.has("node")) refuse(load.place(), "\"span\" and \"at\" (or \"node\") are missing");
  if (!in_span) return node_position(load, spans);
  Position position = span_position(load, spans);
  position.at = load.number("at");
  return position;
}

// The type is looked up before Members is built because it decides which names the load may have.
// Each branch then builds Members first, so an unknown or repeated member is refused before a
// missing or wrong value.
engine::Load load_of(const element& value, const Place& place, int spans) {
  if (value.type() != element_type::OBJECT) wrong_kind(value, place, "a load (an object)");
  const Place type_place = place.member("type");
  // This lookup stops at the first "type"; a second one is caught when Members goes through the
  // whole object.
  const auto type_member = value.get_object().value_unsafe()["type"];
  if (type_member.error()) refuse(place, "\"type\" is missing");
  const element type_value = type_member.value_unsafe();
  if (type_value.type() != element_type::STRING) wrong_kind(type_value, type_place, "a load type (a string)");
  const std::string_view type = type_value.get_string().value_unsafe();

  engine::Load out;
  if (type == "udl") {
    static constexpr std::string_view names[] = {"type", "span", "w"};
    const Members load(value, place, names, "a udl load");
    out.type = engine::LoadType::udl;
    out.index = span_position(load, spans).index;
    out.value = load.number("w");
  } else if (type == "patch") {
    static constexpr std::string_view names[] = {"type", "span", "w", "from", "to"};
    const Members load(value, place, names, "a patch load");
    out.type = engine::LoadType::patch;
    out.index = span_position(load, spans).index;
    out.value = load.number("w");
    out.from = load.number("from");
    out.to = load.number("to");
  } else if (type == "point" || type == "couple") {
    // Points and couples share their positions and differ only in the name of the value. Separate
    // lists make "P" an unknown member of a couple.
    const bool point = type == "point";
    static constexpr std::string_view point_names[] = {"type", "span", "at", "node", "P"};
    static constexpr std::string_view couple_names[] = {"type", "span", "at", "node", "M"};
    const Members load = point ? Members(value, place, point_names, "a point load")
                               : Members(value, place, couple_names, "a couple");
    const Position position = span_or_node_position(load, spans);
    // The two words of the document become four engine types, as the position is in a span or on a
    // node: a point load with "node": 2 becomes node_point with index 1.
    out.type = point ? (position.in_span ? engine::LoadType::point : engine::LoadType::node_point)
                     : (position.in_span ? engine::LoadType::couple : engine::LoadType::node_couple);
    out.index = position.index;
    out.at = position.at;
    out.value = load.number(point ? "P" : "M");
  } else if (type == "settlement") {
    static constexpr std::string_view names[] = {"type", "node", "d"};
    const Members load(value, place, names, "a settlement");
    out.type = engine::LoadType::settlement;
    out.index = node_position(load, spans).index;
    out.value = load.number("d");
  } else {
    refuse(type_place, "unknown load type " + quoted(type) + ": udl, patch, point, couple or settlement");
  }
  return out;
}

// Used for the model's own loads and for those of a case. It appends, so the caller must hand over
// a list that is already empty.
void loads_of(const element& value, const Place& place, int spans, std::vector<engine::Load>& out) {
  std::size_t i = 0;
  for (element load : array_of(value, place)) out.push_back(load_of(load, place.element_at(i++), spans));
}

// Both members are optional: "E": {} gives a case with no loads and no pattern.
engine::LoadCase case_of(std::string_view name, const element& value, const Place& place, int spans) {
  static constexpr std::string_view names[] = {"loads", "pattern"};
  const Members c(value, place, names, "a case");
  engine::LoadCase out;
  out.name = name;
  if (auto loads = c.find("loads")) loads_of(*loads, place.member("loads"), spans, out.loads);
  if (auto pattern = c.find("pattern")) {
    const Place pattern_place = place.member("pattern");
    if (pattern->type() != element_type::STRING) wrong_kind(*pattern, pattern_place, "a string");
    const std::string_view kind = pattern->get_string().value_unsafe();
    if (kind != "span") refuse(pattern_place, "unknown pattern " + quoted(kind) + ": \"span\" is the only one");
    out.patterned = true;
  }
  return out;
}

// Cases keep the order of the document, and their index in `out` is what a combination refers to.
// The list must come in empty, or names left from an earlier document would count as duplicates.
void cases_of(const element& value, const Place& place, int spans, std::vector<engine::LoadCase>& out) {
  if (value.type() != element_type::OBJECT) wrong_kind(value, place, "an object of cases by name");
  const simdjson::dom::object cases = value.get_object().value_unsafe();
  for (auto [name, c] : cases) {
    for (const engine::LoadCase& earlier : out)
      if (earlier.name == name) refuse(place, quoted(name) + " is given more than once");
    out.push_back(case_of(name, c, place.member(name), spans));
  }
}

// Completes the refusal of an unknown case with the names that would have been accepted.
std::string case_names(const std::vector<engine::LoadCase>& cases) {
  if (cases.empty()) return "the model has no \"cases\"";
  std::string names = "the cases are ";
  for (std::size_t c = 0; c < cases.size(); ++c) names += (c ? ", " : "") + cases[c].name;
  return names;
}

// A plain number, or a pair [favourable, unfavourable].
engine::CaseFactor factor_of(const element& value, const Place& place) {
  const std::string wanted = "a number or a pair [favourable, unfavourable]";
  if (is_number(value)) {
    const double f = number_of(value, place);
    // The 0 only holds the place of load_case, which combination_of fills in. A plain 1.3 serves
    // as both the favourable and the unfavourable factor.
    return {0, f, f};
  }
  if (value.type() != element_type::ARRAY) wrong_kind(value, place, wanted);
  const simdjson::dom::array pair = value.get_array().value_unsafe();
  // The size is checked here so that pair.at(0) and pair.at(1) below cannot fail.
  if (pair.size() != 2) refuse(place, "must be " + wanted + ", not a list of " + std::to_string(pair.size()));
  return {0, number_of(pair.at(0).value_unsafe(), place.element_at(0)),
          number_of(pair.at(1).value_unsafe(), place.element_at(1))};
}

// Turns case names into indices into `cases`, so all cases must have been read by now. Factors
// stay in the order in which the combination lists them.
engine::Combination combination_of(const element& value, const Place& place,
                                   const std::vector<engine::LoadCase>& cases) {
  static constexpr std::string_view names[] = {"name", "factors"};
  const Members c(value, place, names, "a combination");
  engine::Combination out;
  const element name = c.need("name");
  if (name.type() != element_type::STRING) wrong_kind(name, place.member("name"), "a string");
  out.name = name.get_string().value_unsafe();
  const Place factors_place = place.member("factors");
  const element factors = c.need("factors");
  if (factors.type() != element_type::OBJECT) wrong_kind(factors, factors_place, "an object of factors by case");
  const simdjson::dom::object by_case = factors.get_object().value_unsafe();
  for (auto [key, factor] : by_case) {
    const Place factor_place = factors_place.member(key);
    // Ends at the number of cases when no name matches.
    int index = 0;
    while (index < static_cast<int>(cases.size()) && cases[index].name != key) ++index;
    if (index == static_cast<int>(cases.size()))
      refuse(factor_place, "there is no case " + quoted(key) + ": " + case_names(cases));
    // Comparing indices is enough to find a repeated name, since cases_of admits each name once.
    for (const engine::CaseFactor& earlier : out.factors)
      if (earlier.load_case == index) refuse(factors_place, quoted(key) + " is given more than once");
    engine::CaseFactor f = factor_of(factor, factor_place);
    f.load_case = index;
    out.factors.push_back(f);
  }
  return out;
}

// Accepts 0 and the limit itself. The checks are made on the double, so a huge number is refused
// before the cast to int.
int points_per_span_of(const element& value, const Place& place) {
  const double number = number_of(value, place);
  if (number != std::floor(number) || number < 0 || number > MAX_POINTS_PER_SPAN)
    refuse(place, "must be a whole number from 0 to " + std::to_string(MAX_POINTS_PER_SPAN));
  return static_cast<int>(number);
}

// Each field is cleared or set to its default whether or not the document mentions it, so nothing
// survives from the last document or from an unfinished quick read. Clearing the lists, rather
// than replacing them, lets their storage be used again. A refusal halfway leaves the model partly
// filled.
void read_document(const element& root, engine::Model& model) {
  const Place top;
  static constexpr std::string_view names[] = {"$schema", "title",        "spans", "supports",       "loads",
                                               "cases",   "combinations", "at",    "points_per_span"};
  const Members doc(root, top, names, "the model (an object)");
  model.title.clear();
  if (auto title = doc.find("title")) {
    if (title->type() != element_type::STRING) wrong_kind(*title, top.member("title"), "a string");
    model.title = title->get_string().value_unsafe();
  }
  // Not read, but a string, as the schema has it.
  if (auto schema = doc.find("$schema"); schema && schema->type() != element_type::STRING)
    wrong_kind(*schema, top.member("$schema"), "a string");

  const Place spans_place = top.member("spans");
  const auto spans = array_of(doc.need("spans"), spans_place);
  model.spans.clear();
  std::size_t i = 0;
  for (element span : spans) model.spans.push_back(span_of(span, spans_place.element_at(i++)));
  // Taken once all spans are read: every load, in a case or not, has its span or node checked
  // against this count.
  const int span_count = static_cast<int>(model.spans.size());

  const Place supports_place = top.member("supports");
  const auto supports = array_of(doc.need("supports"), supports_place);
  model.supports.clear();
  i = 0;
  for (element support : supports) model.supports.push_back(support_of(support, supports_place.element_at(i++)));

  model.loads.clear();
  if (auto loads = doc.find("loads")) loads_of(*loads, top.member("loads"), span_count, model.loads);

  model.cases.clear();
  if (auto cases = doc.find("cases")) cases_of(*cases, top.member("cases"), span_count, model.cases);
  // Comes after the cases, whose names the factors must match.
  model.combinations.clear();
  if (auto combinations = doc.find("combinations")) {
    const Place list_place = top.member("combinations");
    i = 0;
    for (element c : array_of(*combinations, list_place))
      model.combinations.push_back(combination_of(c, list_place.element_at(i++), model.cases));
  }

  model.at.clear();
  if (auto at = doc.find("at")) {
    const Place at_place = top.member("at");
    i = 0;
    for (element x : array_of(*at, at_place)) model.at.push_back(number_of(x, at_place.element_at(i++)));
  }

  // The default when the document does not say.
  model.points_per_span = 10;
  if (auto points = doc.find("points_per_span"))
    model.points_per_span = points_per_span_of(*points, top.member("points_per_span"));
}

// The parser's faults that lie in the bytes rather than in a value.
std::optional<ByteFault> byte_fault_of(simdjson::error_code error) {
  switch (error) {
    case simdjson::UTF8_ERROR: return ByteFault::not_utf8;
    case simdjson::UNESCAPED_CHARS: return ByteFault::control_character;
    case simdjson::DEPTH_ERROR: return ByteFault::too_deep;
    default: return std::nullopt;
  }
}

// The parser's refusal in words, with the place where we can find it.
[[noreturn]] void refuse_unparsed(simdjson::error_code error, std::string_view json) {
  if (error == simdjson::EMPTY) throw engine::ModelError("", "no JSON document, the text is empty");
  if (auto kind = byte_fault_of(error)) {
    if (auto fault = find_byte_fault(json, *kind)) throw JsonSyntaxError(fault->line, fault->column, fault->fault);
  }
  if (auto fault = find_text_fault(json, error == simdjson::NUMBER_ERROR)) {
    // A number fault is placed by JSON pointer, since 1e400 is well-formed text whose value does
    // not fit; other text faults get a line and column.
    if (const auto* number = std::get_if<NumberFault>(&*fault)) throw engine::ModelError(number->pointer, number->fault);
    const SyntaxFault& syntax = std::get<SyntaxFault>(*fault);
    throw JsonSyntaxError(syntax.line, syntax.column, syntax.fault);
  }
  throw engine::ModelError("", std::string("not a JSON document: ") + simdjson::error_message(error));
}

// A byte order mark, as some editors write one, is no part of the text.
std::string_view without_byte_order_mark(std::string_view json) {
  // Without this, the three bytes would stand before the document's first value and the parser
  // would reject the text.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  return json;
}

}  // namespace

// The same words are kept twice: the whole refusal with its line for what(), and the part from
// "column" on for within_line().
JsonSyntaxError::JsonSyntaxError(long line, long column, const std::string& fault)
    : engine::ModelError("", "line " + std::to_string(line) + ", " + in_line(column, fault)),
      within_line_(in_line(column, fault)) {}

std::string JsonSyntaxError::in_line(long column, const std::string& fault) {
  return "column " + std::to_string(column) + ": not a JSON document: " + fault;
}

// Defined here so that the header needs neither simdjson nor the quick reader. Both readers live
// as long as the ModelReader and keep their buffers from one document to the next.
struct ModelReader::Parser {
  QuickModelReader quick;
  simdjson::dom::parser parser;
};

ModelReader::ModelReader() : parser_(std::make_unique<Parser>()) {}
// Must stand after Parser is complete, since unique_ptr needs the full type to delete it.
ModelReader::~ModelReader() = default;

// The quick reader's false is not a refusal: the checked reader starts again from the full text
// and either reads it or says what is wrong.
void ModelReader::read_padded(std::string_view json, engine::Model& model) {
  if (parser_->quick.read_padded(without_byte_order_mark(json), model)) return;
  read_checked_padded(json, model);
}

void ModelReader::read(std::string_view json, engine::Model& model) {
  // Copies the text into a buffer that has the padding the parser needs.
  const simdjson::padded_string padded(json);
  read_padded(padded, model);
}

void ModelReader::read_checked(std::string_view json, engine::Model& model) {
  const simdjson::padded_string padded(json);
  read_checked_padded(padded, model);
}

void ModelReader::read_checked_padded(std::string_view json, engine::Model& model) {
  // Stripped before parsing, so columns in a refusal count from the first character after the
  // mark.
  json = without_byte_order_mark(json);
  element root;
  // The false tells simdjson not to copy the text to gain padding, so the readable bytes past the
  // end are the caller's duty. The tree belongs to the parser and lasts until its next parse,
  // which is why read_document runs straight away.
  const auto error = parser_->parser.parse(json.data(), json.size(), false).get(root);
  if (error) refuse_unparsed(error, json);
  read_document(root, model);
}

}  // namespace travi
