#include "tools/travi/plain_model_reader.h"

#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tools/travi/model_reader.h"

namespace travi {
namespace {

// The powers of ten that a double holds exactly. A decimal of at most 15
// digits times or over one of them is one correctly rounded operation on
// exact operands, so it is the double nearest the decimal, which is what
// the checked reader's parser gives too.
constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MAX_EXPONENT = 22;
constexpr int MAX_DIGITS = 15;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

bool is_space(char c) { return c <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t'); }

// Eight bytes of `text` from `from` on as one word, zeros past its end.
constexpr std::uint64_t word_of(std::string_view text, std::size_t from) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8 && from + i < text.size(); ++i)
    word |= std::uint64_t{static_cast<unsigned char>(text[from + i])} << (8 * i);
  return word;
}

constexpr std::uint64_t repeated(char c) { return 0x0101010101010101u * static_cast<unsigned char>(c); }

// The high bit of the lowest zero byte of `word` set (and perhaps of
// bytes above it), or no bit at all.
constexpr std::uint64_t has_zero_byte(std::uint64_t word) {
  return (word - repeated(1)) & ~word & repeated(static_cast<char>(0x80));
}

std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

constexpr std::uint64_t short_key_of(std::uint64_t letters, std::size_t size) {
  return size < 8 ? letters | std::uint64_t{size} << 56 : ~std::uint64_t{0};
}

// A member name or a word of the document (up to 24 letters), kept as
// the words that its text is compared with, eight letters at a time.
struct Name {
  template <std::size_t N>
  constexpr Name(const char (&text)[N])
      : size(N - 1), words{word_of(text, 0), word_of(text, 8), word_of(text, 16)}, short_key(short_key_of(words[0], size)) {
    static_assert(N - 1 <= sizeof words);
  }
  std::size_t size;
  std::uint64_t words[3];
  // A name of up to seven letters as one word: its letters and, in the
  // top byte, its length; no such word for a longer name.
  std::uint64_t short_key;
};


// A cursor over the document. A fault of any kind makes it fail: it stops
// at the end and every later step fails too, so that the walk below needs
// no test of its own but where it loops.
class Cursor {
 public:
  explicit Cursor(std::string_view json) : p_(json.data()), end_(json.data() + json.size()) {}

  bool failed() const { return failed_; }
  void fail() {
    failed_ = true;
    p_ = end_;
  }
  // Only whitespace is left.
  bool finished() {
    skip_space();
    return !failed_ && p_ == end_;
  }

  bool next_is(char c) {
    skip_space();
    return p_ != end_ && *p_ == c;
  }
  bool take(char c) {
    if (p_ == end_) return false;
    if (*p_ != c && (!is_space(*p_) || !next_is(c))) return false;
    ++p_;
    return true;
  }
  void expect(char c) {
    if (!take(c)) fail();
  }

  // After an object's or array's opening bracket: true while another
  // member or element follows, whose comma it takes.
  // Once failed, the cursor is at the end: nothing more follows.
  bool more(char close, bool& first) {
    if (std::exchange(first, false)) return !take(close);
    if (take(',')) return true;
    expect(close);
    return false;
  }

  // A string that is one of `names`, as its index; -1 for any other.
  template <std::size_t N>
  int word(const Name (&names)[N]) {
    if (!take('"')) return failed_word();
    const int slot = name_at(names, N);
    if (slot == N) return failed_word();
    p_ += names[slot].size + 1;
    return slot;
  }
  // A member's name, as its index in `names`, and the colon after it.
  template <std::size_t N>
  int key(const Name (&names)[N]) {
    const int slot = word(names);
    expect(':');
    return failed_ ? -1 : slot;
  }

  // A string of printable ASCII without escapes: it reads as its bytes.
  std::string_view text() {
    if (!take('"')) return failed_text();
    const char* start = p_;
    for (; p_ != end_ && *p_ != '"'; ++p_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c == '\\' || c >= 0x80) return failed_text();
    }
    if (p_ == end_) return failed_text();
    return {start, static_cast<std::size_t>(p_++ - start)};
  }

  // A number as JSON writes it, of at most 15 digits and an exponent
  // within 22 either way once the point is taken in; not minus zero.
  double number() {
    skip_space();
    const char* s = p_;
    const bool negative = s != end_ && *s == '-';
    s += negative;
    const char* whole = s;
    std::uint64_t digits = 0;
    for (; s != end_ && is_digit(*s); ++s) digits = digits * 10 + static_cast<unsigned>(*s - '0');
    if (s == whole || (*whole == '0' && s - whole > 1)) return failed_number();  // a leading zero stands alone
    long count = s - whole;
    int exponent = 0;
    if (s != end_ && *s == '.') {
      const char* fraction = ++s;
      for (; s != end_ && is_digit(*s); ++s) digits = digits * 10 + static_cast<unsigned>(*s - '0');
      if (s == fraction) return failed_number();
      count += s - fraction;
      exponent = -static_cast<int>(s - fraction);
    }
    if (s != end_ && (*s == 'e' || *s == 'E')) {
      ++s;
      const bool down = s != end_ && *s == '-';
      if (s != end_ && (*s == '-' || *s == '+')) ++s;
      const char* power = s;
      int e = 0;
      for (; s != end_ && is_digit(*s) && s - power < 3; ++s) e = e * 10 + (*s - '0');
      if (s == power || (s != end_ && is_digit(*s))) return failed_number();
      exponent += down ? -e : e;
    }
    if (count > MAX_DIGITS || exponent < -MAX_EXPONENT || exponent > MAX_EXPONENT || (negative && digits == 0))
      return failed_number();
    p_ = s;
    const auto mantissa = static_cast<double>(digits);
    const double value = exponent < 0 ? mantissa / EXACT_POWERS_OF_TEN[-exponent]
                                      : mantissa * EXACT_POWERS_OF_TEN[exponent];
    return negative ? -value : value;
  }

  // A span or node number as plain digits, from 1 (at most nine digits).
  int ordinal() {
    skip_space();
    const char* s = p_;
    if (s == end_ || *s < '1' || *s > '9') return failed_ordinal();
    int number = 0;
    for (; s != end_ && is_digit(*s) && s - p_ < 9; ++s) number = number * 10 + (*s - '0');
    if (s != end_ && (is_digit(*s) || *s == '.' || *s == 'e' || *s == 'E')) return failed_ordinal();
    p_ = s;
    return number;
  }

 private:
  // Which of the names, with its closing quote, is next; `count` for none.
  // The document's padding makes a word past its end readable; it counts
  // only as far as the document goes.
  int name_at(const Name* names, int count) const {
    const std::uint64_t word = load_word(p_);
    const std::uint64_t quotes = has_zero_byte(word ^ repeated('"'));
    if (quotes) {  // a short name: the quote is among the first eight bytes
      const int n = std::countr_zero(quotes) / 8;
      if (end_ - p_ <= n) return count;
      const std::uint64_t key = short_key_of(word & ~(~std::uint64_t{0} << (8 * n)), n);
      for (int slot = 0; slot < count; ++slot)
        if (names[slot].short_key == key) return slot;
      return count;
    }
    for (int slot = 0; slot < count; ++slot)
      if (names[slot].size >= 8 && is_at(names[slot])) return slot;
    return count;
  }
  bool is_at(const Name& name) const {
    const std::size_t n = name.size;
    if (static_cast<std::size_t>(end_ - p_) <= n || p_[n] != '"') return false;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (load_word(p_ + i) != name.words[i / 8]) return false;
    const std::size_t rest = n - i;
    return rest == 0 || (load_word(p_ + i) & ~(~std::uint64_t{0} << (8 * rest))) == name.words[i / 8];
  }

  void skip_space() {
    while (p_ != end_ && is_space(*p_)) ++p_;
  }
  int failed_word() {
    fail();
    return -1;
  }
  std::string_view failed_text() {
    fail();
    return {};
  }
  double failed_number() {
    fail();
    return 0;
  }
  int failed_ordinal() {
    fail();
    return 0;
  }

  const char* p_;
  const char* end_;
  bool failed_ = false;
};

constexpr unsigned bit(int slot) { return 1u << slot; }

// Calls read(slot) on each member of the object at the cursor, by the
// index of its name in `names`; a name not among them or given twice
// fails. The set of members given, bit i for names[i].
template <std::size_t N, class Read>
unsigned members(Cursor& in, const Name (&names)[N], Read read) {
  unsigned given = 0;
  in.expect('{');
  for (bool first = true; in.more('}', first);) {
    const int slot = in.key(names);
    if (slot < 0 || (given & bit(slot))) {
      in.fail();
      break;
    }
    given |= bit(slot);
    read(slot);
  }
  return given;
}

template <class Read>
void elements(Cursor& in, Read read) {
  in.expect('[');
  for (bool first = true; in.more(']', first);) read();
}

void span_of(Cursor& in, engine::Span& out) {
  static constexpr Name names[] = {"length", "EI", "E", "I", "foundation"};
  enum { LENGTH, EI, E, I, FOUNDATION };
  double value[std::size(names)] = {};
  const unsigned given = members(in, names, [&](int slot) { value[slot] = in.number(); });
  out.length = value[LENGTH];
  out.EI = value[EI];
  out.foundation = value[FOUNDATION];
  if (!(given & bit(LENGTH))) in.fail();
  if (given & bit(EI)) {
    if (given & (bit(E) | bit(I))) in.fail();
  } else {
    out.EI = value[E] * value[I];
    if ((given & (bit(E) | bit(I))) != (bit(E) | bit(I)) || !std::isfinite(out.EI)) in.fail();
  }
}

engine::Support support_of(Cursor& in) {
  engine::Support out;
  if (in.next_is('"')) {
    static constexpr Name words[] = {"pin", "fixed", "guided", "free"};
    const int word = in.word(words);
    out.fix_deflection = word == 0 || word == 1;
    out.fix_rotation = word == 1 || word == 2;
    return out;
  }
  static constexpr Name names[] = {"spring", "rotational_spring"};
  double value[std::size(names)] = {};
  if (!members(in, names, [&](int slot) { value[slot] = in.number(); })) in.fail();
  out.spring = value[0];
  out.rotational_spring = value[1];
  return out;
}

bool in_a_span(engine::LoadType type) {
  using T = engine::LoadType;
  return type == T::udl || type == T::patch || type == T::point || type == T::couple;
}

// The load with its span or node number as written, counted from 1: the
// beam's size may come later in the document.
engine::Load load_of(Cursor& in) {
  static constexpr Name names[] = {"type", "span", "node", "w", "P", "M", "d", "from", "to", "at"};
  enum { TYPE, SPAN, NODE, W, P, M, D, FROM, TO, AT };
  static constexpr Name types[] = {"udl", "patch", "point", "couple", "settlement"};
  enum { UDL, PATCH, POINT, COUPLE, SETTLEMENT };
  int type = -1;
  double value[std::size(names)] = {};
  int ordinal[NODE + 1] = {};
  const unsigned given = members(in, names, [&](int slot) {
    if (slot == TYPE) type = in.word(types);
    else if (slot == SPAN || slot == NODE) ordinal[slot] = in.ordinal();
    else value[slot] = in.number();
  });
  using T = engine::LoadType;
  engine::Load out;
  unsigned allowed = 0, needed = 0;
  if (type == UDL) {
    out = {T::udl, ordinal[SPAN], value[W]};
    allowed = needed = bit(TYPE) | bit(SPAN) | bit(W);
  } else if (type == PATCH) {
    out = {T::patch, ordinal[SPAN], value[W], value[FROM], value[TO]};
    allowed = needed = bit(TYPE) | bit(SPAN) | bit(W) | bit(FROM) | bit(TO);
  } else if (type == POINT || type == COUPLE) {
    const bool point = type == POINT;
    const int amount = point ? P : M;
    const bool in_span = given & (bit(SPAN) | bit(AT));
    if (in_span) out = {point ? T::point : T::couple, ordinal[SPAN], value[amount], 0, 0, value[AT]};
    else out = {point ? T::node_point : T::node_couple, ordinal[NODE], value[amount]};
    allowed = bit(TYPE) | bit(SPAN) | bit(AT) | bit(NODE) | bit(amount);
    needed = bit(TYPE) | bit(amount) | (in_span ? bit(SPAN) | bit(AT) : bit(NODE));
    if (in_span && (given & bit(NODE))) in.fail();
  } else if (type == SETTLEMENT) {
    out = {T::settlement, ordinal[NODE], value[D]};
    allowed = needed = bit(TYPE) | bit(NODE) | bit(D);
  }
  if (!allowed || (given & ~allowed) || (given & needed) != needed) in.fail();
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

}  // namespace

bool read_plain_model(std::string_view json, engine::Model& model) {
  static constexpr Name names[] = {"$schema", "title",        "spans", "supports",       "loads",
                                               "cases",   "combinations", "at",    "points_per_span"};
  enum { SCHEMA, TITLE, SPANS, SUPPORTS, LOADS, CASES, COMBINATIONS, AT, POINTS_PER_SPAN };
  model.title.clear();
  model.spans.clear();
  model.supports.clear();
  model.loads.clear();
  model.cases.clear();
  model.combinations.clear();
  model.at.clear();
  double points = 10;
  Cursor in(json);
  const unsigned given = members(in, names, [&](int slot) {
    switch (slot) {
      case SCHEMA: in.text(); break;
      case TITLE: model.title = in.text(); break;
      case SPANS: elements(in, [&] { span_of(in, model.spans.emplace_back()); }); break;
      case SUPPORTS: elements(in, [&] { model.supports.push_back(support_of(in)); }); break;
      case LOADS: elements(in, [&] { model.loads.push_back(load_of(in)); }); break;
      case AT: elements(in, [&] { model.at.push_back(in.number()); }); break;
      case POINTS_PER_SPAN: points = in.number(); break;
      default: in.fail();  // the cases and their combinations are the checked reader's
    }
  });
  if (!in.finished() || (given & (bit(SPANS) | bit(SUPPORTS))) != (bit(SPANS) | bit(SUPPORTS))) return false;
  if (points != std::floor(points) || points < 0 || points > MAX_POINTS_PER_SPAN) return false;
  model.points_per_span = static_cast<int>(points);
  return number_loads_from_zero(model.loads, static_cast<int>(model.spans.size()));
}

}  // namespace travi
