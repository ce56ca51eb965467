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
// takes: a fault, or something left to the checked reader.

constexpr unsigned bit(int slot) { return 1u << slot; }

constexpr std::uint64_t repeated(unsigned char c) { return 0x0101010101010101u * c; }

// A name or a word as its first eight bytes, read as one word from the
// lowest byte up: one of up to seven letters with its closing quote (the
// bytes after it cleared), a longer one by its first eight letters. The
// two kinds never meet, since only the first holds a quote. A string with
// an escape matches no name: a name is plain letters.
template <std::size_t N>
constexpr std::uint64_t key_of(const char (&letters)[N]) {
  constexpr std::size_t size = N - 1;
  std::uint64_t key = size < 8 ? std::uint64_t{'"'} << (8 * size) : 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) key |= std::uint64_t{static_cast<unsigned char>(letters[i])} << (8 * i);
  return key;
}

// The same of the string at `raw` (just after its opening quote; the
// document's padding makes eight bytes readable). The lowest byte of the
// word that is a quote has the high bit of `first_quote` (the bytes above
// it may have theirs set too).
inline std::uint64_t key_at(const char* raw) {
  std::uint64_t word;
  std::memcpy(&word, raw, sizeof word);
  const std::uint64_t quotes = word ^ repeated('"');
  const std::uint64_t first_quote = (quotes - repeated(1)) & ~quotes & repeated(0x80);
  return first_quote ? word & (((first_quote & -first_quote) << 1) - 1) : word;
}

// The rest of a name of eight letters or more, past the eight its key
// holds, and its closing quote.
template <std::size_t N>
bool rest_is(const char* raw, const char (&letters)[N]) {
  return std::memcmp(raw + 8, letters + 8, N - 9) == 0 && raw[N - 1] == '"';
}

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// More than 19 characters, less the whitespace after it, in a number that
// begins 0. (or -0.), of which this version of the parser's quick path
// misreads some (0.3081909564757393205988 as 0.00013..., and with an
// exponent such a number may have any size) where the parse tree has them
// right. The bytes are those of the document and its padding, and the
// text ends at the next comma or bracket. Only a number that begins with
// 0 or - is looked at further.
[[gnu::noinline]] bool too_long_from_zero(std::string_view text) {
  const std::size_t zero = text[0] == '-';
  if (text[zero] != '0' || text[zero + 1] != '.') return false;
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text.size() > 19;
}

[[gnu::always_inline]] inline bool too_long(od::value& value) {
  const char first = value.raw_json_token()[0];
  return (first == '0' || first == '-') && too_long_from_zero(value.raw_json_token());
}

// Any number, as the checked reader takes it. The parser reads a number
// to the double nearest it, which is also what the parse tree holds but
// for integers: there an integer is a 64-bit one, made a double (the same
// but for minus zero, which is 0 there, and a whole number beyond 64
// bits, which it refuses). Both are left to the checked reader, and so are
// the long numbers that the quick path misreads.
[[gnu::always_inline]] inline bool number_of(od::value& value, double& number) {
  if (value.get_double().get(number) || !(std::abs(number) < 0x1p63)) return false;
  return (number != 0 || !std::signbit(number)) && !too_long(value);
}

// A span or node number in integer form, counted from 1 (the beam's size
// is checked once the whole document is read).
[[gnu::always_inline]] inline bool ordinal_of(od::value& value, int& ordinal) {
  std::int64_t number;
  if (value.get_int64().get(number) || number < 1 || number > 1000000000) return false;
  ordinal = static_cast<int>(number);
  return true;
}

// A string value (a word such as "udl" or "pin") as it is written, null
// for a value that is not a string.
[[gnu::always_inline]] inline const char* word_of(od::value& value) {
  od::raw_json_string raw;
  return value.get_raw_json_string().get(raw) ? nullptr : raw.raw();
}

// Calls read(key, raw name, value) on each member of the object; read
// returns the member's slot (a bit of its own), or -1 to decline. A name
// given twice declines. The set of slots given, or -1 (all bits) when it
// declined.
template <class Read>
[[gnu::always_inline]] inline unsigned members(od::object& object, Read read) {
  unsigned given = 0;
  for (auto member : object) {
    od::field field;
    if (std::move(member).get(field)) return ~0u;
    const char* raw = field.key().raw();
    const int slot = read(key_at(raw), raw, field.value());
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

bool span_of(od::value& value, engine::Span& span) {
  enum { LENGTH, EI, FOUNDATION, E, I };
  double e = 0, i = 0;
  const unsigned given = members(value, [&](std::uint64_t key, const char* raw, od::value& member) -> int {
    switch (key) {
      case key_of("length"): return number_of(member, span.length) ? LENGTH : -1;
      case key_of("EI"): return number_of(member, span.EI) ? EI : -1;
      case key_of("foundation"): return rest_is(raw, "foundation") && number_of(member, span.foundation) ? FOUNDATION : -1;
      case key_of("E"): return number_of(member, e) ? E : -1;
      case key_of("I"): return number_of(member, i) ? I : -1;
      default: return -1;
    }
  });
  if (given == ~0u || !(given & bit(LENGTH))) return false;
  if (given & bit(EI)) return !(given & (bit(E) | bit(I)));
  span.EI = e * i;
  return (given & (bit(E) | bit(I))) == (bit(E) | bit(I)) && e > 0 && i > 0 && std::isfinite(span.EI);
}

bool support_of(od::value& value, engine::Support& support) {
  od::json_type type;
  if (value.type().get(type)) return false;
  if (type == od::json_type::string) {
    const char* word = word_of(value);
    if (!word) return false;
    switch (key_at(word)) {
      case key_of("pin"): support.fix_deflection = true; return true;
      case key_of("fixed"): support.fix_deflection = support.fix_rotation = true; return true;
      case key_of("guided"): support.fix_rotation = true; return true;
      case key_of("free"): return true;
      default: return false;
    }
  }
  enum { SPRING, ROTATIONAL_SPRING };
  const unsigned given = members(value, [&](std::uint64_t key, const char* raw, od::value& member) -> int {
    switch (key) {
      case key_of("spring"): return number_of(member, support.spring) ? SPRING : -1;
      case key_of("rotational_spring"):
        return rest_is(raw, "rotational_spring") && number_of(member, support.rotational_spring) ? ROTATIONAL_SPRING : -1;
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
bool load_of(od::value& value, engine::Load& load) {
  enum { TYPE, SPAN, W, P, AT, FROM, TO, M, NODE, D };
  using T = engine::LoadType;
  const char* type = nullptr;
  const unsigned given = members(value, [&](std::uint64_t key, const char*, od::value& member) -> int {
    switch (key) {
      case key_of("type"): type = word_of(member); return TYPE;
      case key_of("span"): return ordinal_of(member, load.index) ? SPAN : -1;
      case key_of("w"): return number_of(member, load.value) ? W : -1;
      case key_of("P"): return number_of(member, load.value) ? P : -1;
      case key_of("at"): return number_of(member, load.at) ? AT : -1;
      case key_of("from"): return number_of(member, load.from) ? FROM : -1;
      case key_of("to"): return number_of(member, load.to) ? TO : -1;
      case key_of("M"): return number_of(member, load.value) ? M : -1;
      case key_of("node"): return ordinal_of(member, load.index) ? NODE : -1;
      case key_of("d"): return number_of(member, load.value) ? D : -1;
      default: return -1;
    }
  });
  constexpr unsigned in_span = bit(TYPE) | bit(SPAN) | bit(AT), at_node = bit(TYPE) | bit(NODE);
  if (!type) return false;
  switch (key_at(type)) {
    case key_of("udl"): load.type = T::udl; return given == (bit(TYPE) | bit(SPAN) | bit(W));
    case key_of("patch"):
      load.type = T::patch;
      return given == (bit(TYPE) | bit(SPAN) | bit(W) | bit(FROM) | bit(TO));
    case key_of("point"):
      load.type = given == (in_span | bit(P)) ? T::point : T::node_point;
      return given == (in_span | bit(P)) || given == (at_node | bit(P));
    case key_of("couple"):
      load.type = given == (in_span | bit(M)) ? T::couple : T::node_couple;
      return given == (in_span | bit(M)) || given == (at_node | bit(M));
    case key_of("settlement"):
      load.type = T::settlement;
      return rest_is(type, "settlement") && given == (at_node | bit(D));
    default: return false;
  }
}

// The loads' span and node numbers counted from 0, if the beam has them.
bool number_loads_from_zero(std::vector<engine::Load>& loads, int spans) {
  for (engine::Load& load : loads) {
    const int count = in_a_span(load.type) ? spans : spans + 1;
    if (load.index < 1 || load.index > count) return false;
    --load.index;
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
  return members(root, [&](std::uint64_t key, const char* raw, od::value& value) -> int {
    std::string_view text;
    switch (key) {
      case key_of("spans"):
        return elements(value, [&](od::value& span) { return span_of(span, model.spans.emplace_back()); }) ? SPANS : -1;
      case key_of("supports"):
        return rest_is(raw, "supports") && elements(value, [&](od::value& support) {
                 return support_of(support, model.supports.emplace_back());
               })
                   ? SUPPORTS
                   : -1;
      case key_of("loads"):
        return elements(value, [&](od::value& load) { return load_of(load, model.loads.emplace_back()); }) ? LOADS : -1;
      case key_of("title"):
        if (value.get_string().get(text)) return -1;
        model.title = text;
        return TITLE;
      case key_of("points_per_span"):
        return rest_is(raw, "points_per_span") && number_of(value, points) ? POINTS_PER_SPAN : -1;
      case key_of("at"):
        return elements(value, [&](od::value& x) { return number_of(x, model.at.emplace_back()); }) ? AT : -1;
      case key_of("$schema"): return value.get_string().get(text) ? -1 : SCHEMA;
      default: return -1;  // the cases and their combinations are the checked reader's
    }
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
