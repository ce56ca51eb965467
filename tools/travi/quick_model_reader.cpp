#include "tools/travi/quick_model_reader.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "tools/travi/model_reader.h"

namespace travi {
namespace {

namespace od = simdjson::ondemand;

static_assert(JSON_PADDING >= simdjson::SIMDJSON_PADDING);

// Every reader below returns false as soon as the document is not one it
// takes: a fault, or something left to the checked reader. Each kind of
// object is read by a function of its own, never inlined into the walk of
// its list: inlined, the list's loop and the object's share registers and
// spill them around every member (1,300 instructions a model more).

constexpr unsigned bit(int slot) { return 1u << slot; }

// A name or a word of up to seven letters and its closing quote as one
// word, from the lowest byte up.
template <std::size_t N>
constexpr std::uint64_t key_of(const char (&letters)[N]) {
  static_assert(N <= 8);
  std::uint64_t key = std::uint64_t{'"'} << (8 * (N - 1));
  for (std::size_t i = 0; i + 1 < N; ++i) key |= std::uint64_t{static_cast<unsigned char>(letters[i])} << (8 * i);
  return key;
}

// The string at `raw` (just after its opening quote) is `name` as written:
// its letters and closing quote, in one comparison of a word where they
// fit in eight bytes (the document's padding makes them readable). A
// string with an escape is no name: a name is plain letters. Each kind of
// object finds a member's name from its first letter and then this.
template <std::size_t N>
[[gnu::always_inline]] inline bool is(const char* raw, const char (&name)[N]) {
  if constexpr (N <= 8) {
    constexpr std::uint64_t mask = N == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * N)) - 1;
    std::uint64_t word;
    std::memcpy(&word, raw, sizeof word);
    return (word & mask) == key_of(name);
  } else {
    return std::memcmp(raw, name, N - 1) == 0 && raw[N - 1] == '"';
  }
}

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// More than 19 characters, less the whitespace after it, in a number that
// begins 0. (or -0.), of which this version of the parser's quick path
// misreads some (0.3081909564757393205988 as 0.00013..., and with an
// exponent such a number may have any size) where the parse tree has them
// right. The bytes are those of the document and its padding, and the
// text ends at the next comma or bracket.
bool too_long(std::string_view text) {
  const std::size_t zero = text[0] == '-';
  if (text[zero] != '0' || text[zero + 1] != '.') return false;
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text.size() > 19;
}

// Of a number that begins with 0 or -, whether the checked reader would
// read it to the same double: not minus zero, nor one that the parser's
// quick path misreads.
[[gnu::noinline]] bool sound_from_zero(std::string_view text, double number) {
  return !(number == 0 && std::signbit(number)) && !too_long(text);
}

// Any number, as the checked reader takes it. The parser reads a number
// to the double nearest it, which is also what the parse tree holds but
// for integers: there an integer is a 64-bit one, made a double (the same
// but for minus zero, which is 0 there, and a whole number beyond 64
// bits, which it refuses). Both are left to the checked reader, and so are
// the long numbers that the quick path misreads. Minus zero and those
// begin with - or 0, so only such a number is looked at further.
[[gnu::always_inline]] inline bool number_of(od::value& value, double& number) {
  if (value.get_double().get(number) || !(std::abs(number) < 0x1p63)) return false;
  const std::string_view text = value.raw_json_token();
  return (text[0] != '0' && text[0] != '-') || sound_from_zero(text, number);
}

// A span or node number in integer form, counted from 1 (the beam's size
// is checked once the whole document is read).
[[gnu::always_inline]] inline bool ordinal_of(od::value& value, int& ordinal) {
  std::uint64_t number;
  if (value.get_uint64().get(number) || number < 1 || number > 1000000000) return false;
  ordinal = static_cast<int>(number);
  return true;
}

// A string value (a word such as "udl" or "pin") as it is written, null
// for a value that is not a string.
[[gnu::always_inline]] inline const char* word_of(od::value& value) {
  od::raw_json_string raw;
  return value.get_raw_json_string().get(raw) ? nullptr : raw.raw();
}

// Calls read(name, value) on each member of the object, the name as
// written, just after its opening quote; read returns the member's slot (a bit of its own), or -1 to decline. A name
// given twice declines. The set of slots given, or -1 (all bits) when it
// declined.
template <class Read>
[[gnu::always_inline]] inline unsigned members(od::object& object, Read read) {
  unsigned given = 0;
  for (auto member : object) {
    od::field field;
    if (std::move(member).get(field)) return ~0u;
    const int slot = read(field.key().raw(), field.value());
    if (slot < 0 || (given & bit(slot))) return ~0u;
    given |= bit(slot);
  }
  return given;
}

template <class Read>
[[gnu::always_inline]] inline unsigned members(od::value& value, Read read) {
  od::object object;
  if (value.get_object().get(object)) return ~0u;
  return members(object, read);
}

// Calls read(value) on each element of the array, which returns false to
// decline.
template <class Read>
[[gnu::always_inline]] inline bool elements(od::value& value, Read read) {
  od::array array;
  if (value.get_array().get(array)) return false;
  for (auto element : array) {
    od::value item;
    if (std::move(element).get(item) || !read(item)) return false;
  }
  return true;
}

[[gnu::noinline]] bool span_of(od::value& value, engine::Span& span) {
  enum { LENGTH, EI, FOUNDATION, E, I };
  double e = 0, i = 0;
  const unsigned given = members(value, [&](const char* name, od::value& member) -> int {
    switch (name[0]) {
      case 'l': return is(name, "length") && number_of(member, span.length) ? LENGTH : -1;
      case 'E':
        if (is(name, "EI")) return number_of(member, span.EI) ? EI : -1;
        return is(name, "E") && number_of(member, e) ? E : -1;
      case 'f': return is(name, "foundation") && number_of(member, span.foundation) ? FOUNDATION : -1;
      case 'I': return is(name, "I") && number_of(member, i) ? I : -1;
      default: return -1;
    }
  });
  if (given == ~0u || !(given & bit(LENGTH))) return false;
  if (given & bit(EI)) return !(given & (bit(E) | bit(I)));
  span.EI = e * i;
  return (given & (bit(E) | bit(I))) == (bit(E) | bit(I)) && e > 0 && i > 0 && std::isfinite(span.EI);
}

// A word, or an object of springs.
[[gnu::noinline]] bool support_of(od::value& value, engine::Support& support) {
  if (const char* word = word_of(value)) {
    switch (word[0]) {
      case 'p': return support.fix_deflection = is(word, "pin");
      case 'f':
        if (is(word, "free")) return true;
        return support.fix_deflection = support.fix_rotation = is(word, "fixed");
      case 'g': return support.fix_rotation = is(word, "guided");
      default: return false;
    }
  }
  enum { SPRING, ROTATIONAL_SPRING };
  const unsigned given = members(value, [&](const char* name, od::value& member) -> int {
    switch (name[0]) {
      case 's': return is(name, "spring") && number_of(member, support.spring) ? SPRING : -1;
      case 'r':
        return is(name, "rotational_spring") && number_of(member, support.rotational_spring) ? ROTATIONAL_SPRING : -1;
      default: return -1;
    }
  });
  return given != ~0u && given != 0;
}

bool in_a_span(engine::LoadType type) {
  using T = engine::LoadType;
  return type == T::udl || type == T::patch || type == T::point || type == T::couple;
}

// The load with its span or node number as written, counted from 1: the
// beam's size may come later in the document. Its amount (w, P, M or d)
// is taken whatever the name, and the set of names given then checked
// against the type: each type has one set, or two for a load at a span
// or at a node.
[[gnu::noinline]] bool load_of(od::value& value, engine::Load& load) {
  enum { TYPE, SPAN, W, P, AT, FROM, TO, M, NODE, D };
  using T = engine::LoadType;
  const char* type = nullptr;
  const unsigned given = members(value, [&](const char* name, od::value& member) -> int {
    switch (name[0]) {
      case 't':
        if (is(name, "type")) {
          type = word_of(member);
          return TYPE;
        }
        return is(name, "to") && number_of(member, load.to) ? TO : -1;
      case 's': return is(name, "span") && ordinal_of(member, load.index) ? SPAN : -1;
      case 'w': return is(name, "w") && number_of(member, load.value) ? W : -1;
      case 'P': return is(name, "P") && number_of(member, load.value) ? P : -1;
      case 'a': return is(name, "at") && number_of(member, load.at) ? AT : -1;
      case 'f': return is(name, "from") && number_of(member, load.from) ? FROM : -1;
      case 'M': return is(name, "M") && number_of(member, load.value) ? M : -1;
      case 'n': return is(name, "node") && ordinal_of(member, load.index) ? NODE : -1;
      case 'd': return is(name, "d") && number_of(member, load.value) ? D : -1;
      default: return -1;
    }
  });
  constexpr unsigned in_span = bit(TYPE) | bit(SPAN) | bit(AT), at_node = bit(TYPE) | bit(NODE);
  if (!type) return false;
  if (is(type, "udl")) {
    load.type = T::udl;
    return given == (bit(TYPE) | bit(SPAN) | bit(W));
  }
  if (is(type, "point")) {
    load.type = given == (in_span | bit(P)) ? T::point : T::node_point;
    return given == (in_span | bit(P)) || given == (at_node | bit(P));
  }
  if (is(type, "patch")) {
    load.type = T::patch;
    return given == (bit(TYPE) | bit(SPAN) | bit(W) | bit(FROM) | bit(TO));
  }
  if (is(type, "couple")) {
    load.type = given == (in_span | bit(M)) ? T::couple : T::node_couple;
    return given == (in_span | bit(M)) || given == (at_node | bit(M));
  }
  load.type = T::settlement;
  return is(type, "settlement") && given == (at_node | bit(D));
}

// The loads' span and node numbers counted from 0, if the beam has them.
bool number_loads_from_zero(std::vector<engine::Load>& loads, int spans) {
  for (engine::Load& load : loads) {
    const int count = in_a_span(load.type) ? spans : spans + 1;
    if (static_cast<unsigned>(--load.index) >= static_cast<unsigned>(count)) return false;  // was 1 to count
  }
  return true;
}

void clear(engine::Model& model) {
  model.title.clear();
  model.spans.clear();
  model.supports.clear();
  model.loads.clear();
  model.cases.clear();
  model.combinations.clear();
  model.at.clear();
}

// The document's members into the model; points_per_span as written.
unsigned read_root(od::object& root, engine::Model& model, double& points) {
  enum { SPANS, SUPPORTS, LOADS, TITLE, POINTS_PER_SPAN, AT, SCHEMA };
  const auto read_span = [&](od::value& span) { return span_of(span, model.spans.emplace_back()); };
  const auto read_support = [&](od::value& support) { return support_of(support, model.supports.emplace_back()); };
  const auto read_load = [&](od::value& load) { return load_of(load, model.loads.emplace_back()); };
  const auto read_at = [&](od::value& x) { return number_of(x, model.at.emplace_back()); };
  return members(root, [&](const char* name, od::value& value) -> int {
    std::string_view text;
    if (is(name, "spans")) return elements(value, read_span) ? SPANS : -1;
    if (is(name, "supports")) return elements(value, read_support) ? SUPPORTS : -1;
    if (is(name, "loads")) return elements(value, read_load) ? LOADS : -1;
    if (is(name, "title")) {
      if (value.get_string().get(text)) return -1;
      model.title = text;
      return TITLE;
    }
    if (is(name, "points_per_span")) return number_of(value, points) ? POINTS_PER_SPAN : -1;
    if (is(name, "at")) return elements(value, read_at) ? AT : -1;
    if (is(name, "$schema")) return value.get_string().get(text) ? -1 : SCHEMA;
    return -1;  // the cases and their combinations are the checked reader's
  });
}

}  // namespace

struct QuickModelReader::Parser {
  od::parser parser;
};

QuickModelReader::QuickModelReader() : parser_(std::make_unique<Parser>()) {}
QuickModelReader::~QuickModelReader() = default;

bool QuickModelReader::read_padded(std::string_view json, engine::Model& model) {
  od::document document;
  od::object root;
  if (parser_->parser.iterate(json.data(), json.size(), json.size() + JSON_PADDING).get(document) ||
      document.get_object().get(root))
    return false;
  clear(model);
  double points = 10;
  const unsigned given = read_root(root, model, points);
  constexpr unsigned needed = bit(0) | bit(1);  // the spans and the supports
  // Nothing may follow the document.
  if (given == ~0u || (given & needed) != needed || document.current_location().error() != simdjson::OUT_OF_BOUNDS)
    return false;
  if (points != std::floor(points) || points < 0 || points > MAX_POINTS_PER_SPAN) return false;
  model.points_per_span = static_cast<int>(points);
  return number_loads_from_zero(model.loads, static_cast<int>(model.spans.size()));
}

}  // namespace travi
