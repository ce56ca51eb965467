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

// The walk's state: once it has failed (a fault of the document, or
// something left to the checked reader) it stops where it is.
struct Walk {
  bool ok = true;
  void fail() { ok = false; }
};

constexpr unsigned bit(int slot) { return 1u << slot; }

constexpr std::uint64_t repeated(unsigned char c) { return 0x0101010101010101u * c; }

// A name of up to seven letters and its closing quote as one word, from
// the lowest byte up.
constexpr std::uint64_t short_key(const char* letters, std::size_t size) {
  std::uint64_t key = std::uint64_t{'"'} << (8 * size);
  for (std::size_t i = 0; i < size; ++i) key |= std::uint64_t{static_cast<unsigned char>(letters[i])} << (8 * i);
  return key;
}

// A member name or a word of the document, with its short key (none for a
// name of eight letters or more).
struct Name {
  template <std::size_t N>
  constexpr Name(const char (&letters)[N]) : text(letters, N - 1), key(N - 1 < 8 ? short_key(letters, N - 1) : 0) {}
  std::string_view text;
  std::uint64_t key;
};

// The string at `raw` (just after its opening quote) is `name`, with no
// escape: a name is plain letters.
bool is_raw(const char* raw, std::string_view name) {
  if (raw[name.size()] != '"') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (raw[i] != name[i]) return false;
  return true;
}

// Which of `names` the raw string is, or -1. A short one is found by its
// first eight bytes, read as one word (the document's padding makes them
// readable), in which its closing quote ends it. The lowest byte of the
// word that is a quote has the high bit of `first_quote` (the bytes above
// it may have theirs set too).
template <std::size_t N>
int index_of(const od::raw_json_string& string, const Name (&names)[N]) {
  const char* raw = string.raw();
  std::uint64_t word;
  std::memcpy(&word, raw, sizeof word);
  const std::uint64_t quotes = word ^ repeated('"');
  const std::uint64_t first_quote = (quotes - repeated(1)) & ~quotes & repeated(0x80);
  if (first_quote) {  // the string and its quote, the bytes after it cleared
    const std::uint64_t key = word & (((first_quote & -first_quote) << 1) - 1);
    for (std::size_t i = 0; i < N; ++i)
      if (names[i].key == key) return static_cast<int>(i);
    return -1;
  }
  for (std::size_t i = 0; i < N; ++i)
    if (names[i].text.size() >= 8 && is_raw(raw, names[i].text)) return static_cast<int>(i);
  return -1;
}

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// More than 19 characters, less the whitespace after it, in a number that
// begins 0. (or -0.), of which this version of the parser's quick path
// misreads some (0.3081909564757393205988 as 0.00013...) where the parse
// tree has them right. The bytes are those of the document and its
// padding, and the text ends at the next comma or bracket.
bool too_long(std::string_view text) {
  const std::size_t zero = text[0] == '-';
  if (text[zero] != '0' || text[zero + 1] != '.') return false;
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text.size() > 19;
}

// Any number, as the checked reader takes it. The parser reads a number
// to the double nearest it, which is also what the parse tree holds but
// for integers: there an integer is a 64-bit one, made a double (the same
// but for minus zero, which is 0 there, and a whole number beyond 64
// bits, which it refuses). Both are left to the checked reader, and so are
// the long numbers that the quick path misreads.
[[gnu::always_inline]] inline double number_of(Walk& walk, od::value& value) {
  double number;
  if (value.get_double().get(number) || (number == 0 && std::signbit(number)) || std::abs(number) >= 0x1p63 ||
      too_long(value.raw_json_token())) {
    walk.fail();
    return 0;
  }
  return number;
}

// A span or node number in integer form, counted from 1 (the beam's size
// is checked once the whole document is read).
int ordinal_of(Walk& walk, od::value& value) {
  std::int64_t number;
  if (value.get_int64().get(number) || number < 1 || number > 1000000000) {
    walk.fail();
    return 0;
  }
  return static_cast<int>(number);
}

// A string that is one of `words` as written, as its index.
template <std::size_t N>
int word_of(Walk& walk, od::value& value, const Name (&words)[N]) {
  od::raw_json_string raw;
  const int index = value.get_raw_json_string().get(raw) ? -1 : index_of(raw, words);
  if (index < 0) walk.fail();
  return index;
}

std::string_view text_of(Walk& walk, od::value& value) {
  std::string_view text;
  if (value.get_string().get(text)) walk.fail();
  return text;
}

// Calls read(slot, value) on each member of the object, by the index of
// its name in `names`; a name not among them or given twice fails. The
// set of members given, bit i for names[i].
template <std::size_t N, class Read>
unsigned members(Walk& walk, od::object& object, const Name (&names)[N], Read read) {
  unsigned given = 0;
  for (auto member : object) {
    od::field field;
    if (std::move(member).get(field)) {
      walk.fail();
      break;
    }
    const int slot = index_of(field.key(), names);
    if (slot < 0 || (given & bit(slot))) {
      walk.fail();
      break;
    }
    given |= bit(slot);
    read(slot, field.value());
    if (!walk.ok) break;
  }
  return given;
}

template <std::size_t N, class Read>
unsigned members(Walk& walk, od::value& value, const Name (&names)[N], Read read) {
  od::object object;
  if (value.get_object().get(object)) {
    walk.fail();
    return 0;
  }
  return members(walk, object, names, read);
}

template <class Read>
void elements(Walk& walk, od::value& value, Read read) {
  od::array array;
  if (value.get_array().get(array)) return walk.fail();
  for (auto element : array) {
    od::value item;
    if (std::move(element).get(item)) return walk.fail();
    read(item);
    if (!walk.ok) return;
  }
}

engine::Span span_of(Walk& walk, od::value& value) {
  static constexpr Name names[] = {"length", "EI", "foundation", "E", "I"};
  enum { LENGTH, EI, FOUNDATION, E, I };
  double number[std::size(names)] = {};
  const unsigned given =
      members(walk, value, names, [&](int slot, od::value& member) { number[slot] = number_of(walk, member); });
  engine::Span out{number[LENGTH], number[EI], number[FOUNDATION]};
  if (!(given & bit(LENGTH))) walk.fail();
  if (given & bit(EI)) {
    if (given & (bit(E) | bit(I))) walk.fail();
  } else {
    out.EI = number[E] * number[I];
    if ((given & (bit(E) | bit(I))) != (bit(E) | bit(I)) || !(number[E] > 0 && number[I] > 0) ||
        !std::isfinite(out.EI))
      walk.fail();
  }
  return out;
}

engine::Support support_of(Walk& walk, od::value& value) {
  engine::Support out;
  od::json_type type;
  if (value.type().get(type)) {
    walk.fail();
    return out;
  }
  if (type == od::json_type::string) {
    static constexpr Name words[] = {"pin", "fixed", "guided", "free"};
    const int word = word_of(walk, value, words);
    out.fix_deflection = word == 0 || word == 1;
    out.fix_rotation = word == 1 || word == 2;
    return out;
  }
  static constexpr Name names[] = {"spring", "rotational_spring"};
  double number[std::size(names)] = {};
  if (!members(walk, value, names, [&](int slot, od::value& member) { number[slot] = number_of(walk, member); }))
    walk.fail();
  out.spring = number[0];
  out.rotational_spring = number[1];
  return out;
}

bool in_a_span(engine::LoadType type) {
  using T = engine::LoadType;
  return type == T::udl || type == T::patch || type == T::point || type == T::couple;
}

// The load with its span or node number as written, counted from 1: the
// beam's size may come later in the document.
engine::Load load_of(Walk& walk, od::value& value) {
  static constexpr Name names[] = {"type", "span", "w", "P", "at", "from", "to", "M", "node", "d"};  // the commonest first
  enum { TYPE, SPAN, W, P, AT, FROM, TO, M, NODE, D };
  static constexpr Name types[] = {"udl", "patch", "point", "couple", "settlement"};
  enum { UDL, PATCH, POINT, COUPLE, SETTLEMENT };
  int type = -1;
  double number[std::size(names)] = {};
  int ordinal[NODE + 1] = {};
  const unsigned given = members(walk, value, names, [&](int slot, od::value& member) {
    if (slot == TYPE) type = word_of(walk, member, types);
    else if (slot == SPAN || slot == NODE) ordinal[slot] = ordinal_of(walk, member);
    else number[slot] = number_of(walk, member);
  });
  using T = engine::LoadType;
  engine::Load out;
  unsigned allowed = 0, needed = 0;
  if (type == UDL) {
    out = {T::udl, ordinal[SPAN], number[W]};
    allowed = needed = bit(TYPE) | bit(SPAN) | bit(W);
  } else if (type == PATCH) {
    out = {T::patch, ordinal[SPAN], number[W], number[FROM], number[TO]};
    allowed = needed = bit(TYPE) | bit(SPAN) | bit(W) | bit(FROM) | bit(TO);
  } else if (type == POINT || type == COUPLE) {
    const bool point = type == POINT;
    const int amount = point ? P : M;
    const bool in_span = given & (bit(SPAN) | bit(AT));
    if (in_span) out = {point ? T::point : T::couple, ordinal[SPAN], number[amount], 0, 0, number[AT]};
    else out = {point ? T::node_point : T::node_couple, ordinal[NODE], number[amount]};
    allowed = bit(TYPE) | bit(SPAN) | bit(AT) | bit(NODE) | bit(amount);
    needed = bit(TYPE) | bit(amount) | (in_span ? bit(SPAN) | bit(AT) : bit(NODE));
    if (in_span && (given & bit(NODE))) walk.fail();
  } else if (type == SETTLEMENT) {
    out = {T::settlement, ordinal[NODE], number[D]};
    allowed = needed = bit(TYPE) | bit(NODE) | bit(D);
  }
  if (!allowed || (given & ~allowed) || (given & needed) != needed) walk.fail();
  return out;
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
  static constexpr Name names[] = {"spans", "supports", "loads",        "title", "points_per_span",
                                               "at",    "$schema",  "combinations", "cases"};
  enum { SPANS, SUPPORTS, LOADS, TITLE, POINTS_PER_SPAN, AT, SCHEMA };
  clear(model);
  double points = 10;
  Walk walk;
  const unsigned given = members(walk, root, names, [&](int slot, od::value& value) {
    switch (slot) {
      case SPANS: elements(walk, value, [&](od::value& span) { model.spans.push_back(span_of(walk, span)); }); break;
      case SUPPORTS:
        elements(walk, value, [&](od::value& support) { model.supports.push_back(support_of(walk, support)); });
        break;
      case LOADS: elements(walk, value, [&](od::value& load) { model.loads.push_back(load_of(walk, load)); }); break;
      case TITLE: model.title = text_of(walk, value); break;
      case POINTS_PER_SPAN: points = number_of(walk, value); break;
      case AT: elements(walk, value, [&](od::value& x) { model.at.push_back(number_of(walk, x)); }); break;
      case SCHEMA: text_of(walk, value); break;
      default: walk.fail();  // the cases and their combinations are the checked reader's
    }
  });
  // Nothing may follow the document.
  if (!walk.ok || document.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;
  if ((given & (bit(SPANS) | bit(SUPPORTS))) != (bit(SPANS) | bit(SUPPORTS))) return false;
  if (points != std::floor(points) || points < 0 || points > MAX_POINTS_PER_SPAN) return false;
  model.points_per_span = static_cast<int>(points);
  return number_loads_from_zero(model.loads, static_cast<int>(model.spans.size()));
}

}  // namespace travi
