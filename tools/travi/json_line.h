// The compact JSON of one result line of a stream, written with no more
// bookkeeping than the text needs: a cursor into the stream's output
// block, one check for room per member or object (its longest text is
// known when compiling), keys with their quotes and colon stored as one
// constant, and one flag for the comma. It writes what JsonOut writes in
// its compact layout (the results' writers are the same template for
// both), some 300 numbers and their keys for every model of a stream.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "tools/travi/json_number.h"
#include "tools/travi/json_out.h"

namespace travi {

// A line of results repeats a third of its numbers within a few dozen (an
// extreme at a span's end has the end's abscissa and value, a node's
// abscissa comes back in the extremes of both its spans): where each of
// the last numbers was written, by its bits, so that its text is copied
// again rather than made again. Kept by the stream from line to line;
// an entry counts for the line it was written in only.
class JsonLineMemo {
 public:
  static constexpr int BITS = 8;
  // Where a text is and for which line, in one word: its place in the
  // block above the line's generation (0 for none) and its size (below 32
  // bytes). The place has 47 bits, all that a user's address has on
  // x86-64: the block is in memory, so every place in it fits.
  static constexpr int SIZE_BITS = 5, GENERATION_BITS = 12, PLACE_SHIFT = SIZE_BITS + GENERATION_BITS;
  static_assert(64 - PLACE_SHIFT >= 47);
  static constexpr std::uint64_t SIZE_MASK = (std::uint64_t{1} << SIZE_BITS) - 1;
  static constexpr std::uint64_t GENERATION_MASK = ((std::uint64_t{1} << PLACE_SHIFT) - 1) & ~SIZE_MASK;
  struct Entry {
    std::uint64_t bits;
    std::uint64_t place;
  };

  // The generation of a new line, shifted into its place in an entry
  // (never 0: once the count wraps, every 4,095 lines, the entries are
  // cleared and it starts again).
  std::uint64_t next_generation() {
    if (++generation_ == std::uint64_t{1} << GENERATION_BITS) {
      std::memset(entries_, 0, sizeof entries_);
      generation_ = 1;
    }
    return generation_ << SIZE_BITS;
  }
  Entry& entry(std::uint64_t bits) { return entries_[(bits * 0x9e3779b97f4a7c15u) >> (64 - BITS)]; }

 private:
  std::uint64_t generation_ = 0;
  Entry entries_[1 << BITS] = {};
};

// The steps of a line's writer, the same for one that checks for room at
// each (JsonLine) and one inside room taken for a part of the line at once
// (JsonLineInRoom); `Writer` is the one.
template <class Writer>
class JsonLineSteps {
 public:
  [[gnu::always_inline]] Writer& begin_object() { return open('{'); }
  [[gnu::always_inline]] Writer& begin_object_of_containers() { return open('{'); }
  [[gnu::always_inline]] Writer& end_object() { return close('}'); }
  [[gnu::always_inline]] Writer& begin_array() { return open('['); }
  [[gnu::always_inline]] Writer& end_array() { return close(']'); }
  [[gnu::always_inline]] Writer& number(double value) {
    writer().room(NUMBER_ROOM + 1);
    separate();
    at_ = put_number(at_, value);
    return writer();
  }
  // "name": and the value that follows it, without a comma.
  template <std::size_t N>
  [[gnu::always_inline]] Writer& key(const char (&name)[N]) {
    writer().room(N + 3 + KEY_SLACK);
    at_ = separated_key(name);
    first_ = true;
    return writer();
  }
  template <std::size_t N>
  [[gnu::always_inline]] Writer& field(const char (&name)[N], double value) {
    writer().room(N + 3 + NUMBER_ROOM);
    at_ = put_number(separated_key(name), value);
    return writer();
  }
  template <std::size_t N>
  [[gnu::always_inline]] Writer& field_integer(const char (&name)[N], long value) {
    writer().room(N + 3 + NUMBER_ROOM);
    at_ = put_integer(separated_key(name), value);
    return writer();
  }
  template <std::size_t N>
  [[gnu::always_inline]] Writer& field_text(const char (&name)[N], std::string_view value) {
    writer().room(N + 3 + KEY_SLACK + json_string_room(value));
    at_ = write_json_string(separated_key(name), value);
    return writer();
  }
  // {"x":1.5,"M":-2}: names and values in turn, each value a double or,
  // for a whole number such as a node's, a long.
  template <class... Members>
  [[gnu::always_inline]] Writer& object(const Members&... members) {
    writer().room(members_room(members...));
    separate();
    at_ = put_members<'{'>(at_, members...);
    *at_++ = '}';
    return writer();
  }
  // "name":{...}, the same object as a member, with one check for room.
  template <std::size_t N, class... Members>
  [[gnu::always_inline]] Writer& object_member(const char (&name)[N], const Members&... members) {
    writer().room(N + 3 + members_room(members...));
    at_ = put_members<'{'>(separated_key(name), members...);
    *at_++ = '}';
    return writer();
  }

 protected:
  JsonLineSteps(char* base, char* at, bool first, JsonLineMemo& memo, std::uint64_t generation)
      : memo_(memo), generation_(generation), base_(base), at_(at), first_(first) {}
  JsonLineSteps(const JsonLineSteps&) = delete;
  JsonLineSteps& operator=(const JsonLineSteps&) = delete;

  [[gnu::always_inline]] Writer& writer() { return static_cast<Writer&>(*this); }

  [[gnu::always_inline]] void separate() {
    if (!first_) *at_++ = ',';
    first_ = false;
  }
  [[gnu::always_inline]] Writer& open(char bracket) {
    writer().room(2);
    separate();
    *at_++ = bracket;
    first_ = true;
    return writer();
  }
  [[gnu::always_inline]] Writer& close(char bracket) {
    writer().room(1);
    *at_++ = bracket;
    first_ = false;
    return writer();
  }
  // Keys are constants, each with what comes before it (a comma, a brace
  // or nothing), stored a word at a time (the compiler makes each word a
  // constant: one or two stores for most keys, where the quotes, the
  // colon and the name's pieces took a store each), up to this many bytes
  // past their end.
  static constexpr std::size_t KEY_SLACK = 7;
  // Byte `i` of `before` (none if 0), "name" and ':'.
  template <char before, std::size_t N>
  [[gnu::always_inline]] static constexpr unsigned char key_byte(const char (&name)[N], std::size_t i) {
    if (before != 0) {
      if (i == 0) return before;
      --i;
    }
    if (i == 0 || i == N) return '"';
    if (i < N) return static_cast<unsigned char>(name[i - 1]);
    return i == N + 1 ? ':' : 0;
  }
  // The eight bytes from byte 8 * word on, the first in the lowest byte.
  template <char before, std::size_t N>
  [[gnu::always_inline]] static std::uint64_t key_word(const char (&name)[N], std::size_t word) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) bytes |= std::uint64_t{key_byte<before>(name, 8 * word + i)} << 8 * i;
    return bytes;
  }
  [[gnu::always_inline]] static void store_word(char* at, std::uint64_t word) { std::memcpy(at, &word, 8); }
  template <char before, std::size_t N, std::size_t... Words>
  [[gnu::always_inline]] static void store_key(char* at, const char (&name)[N], std::index_sequence<Words...>) {
    (store_word(at + 8 * Words, key_word<before>(name, Words)), ...);
  }
  // `before`, "name": at `at`; returns its end.
  template <char before = 0, std::size_t N>
  [[gnu::always_inline]] static char* put_key(char* at, const char (&name)[N]) {
    constexpr std::size_t size = (before != 0) + N + 2;
    store_key<before>(at, name, std::make_index_sequence<(size + 7) / 8>{});
    return at + size;
  }
  // The key after a comma unless it is the first in its container (which
  // the compiler knows at almost every key).
  template <std::size_t N>
  [[gnu::always_inline]] char* separated_key(const char (&name)[N]) {
    char* const end = first_ ? put_key(at_, name) : put_key<','>(at_, name);
    first_ = false;
    return end;
  }
  static constexpr std::size_t members_room() { return 2; }
  template <std::size_t N, class Value, class... Rest>
  static constexpr std::size_t members_room(const char (&)[N], const Value&, const Rest&... rest) {
    return N + 3 + NUMBER_ROOM + members_room(rest...);
  }
  template <char before>
  [[gnu::always_inline]] char* put_members(char* at) {
    return at;
  }
  template <char before, std::size_t N, class... Rest>
  [[gnu::always_inline]] char* put_members(char* at, const char (&name)[N], double value, const Rest&... rest) {
    return put_members<','>(put_number(put_key<before>(at, name), value), rest...);
  }
  template <char before, std::size_t N, class... Rest>
  [[gnu::always_inline]] char* put_members(char* at, const char (&name)[N], Fresh value, const Rest&... rest) {
    return put_members<','>(put_fresh(put_key<before>(at, name), value.value), rest...);
  }
  template <char before, std::size_t N, class... Rest>
  [[gnu::always_inline]] char* put_members(char* at, const char (&name)[N], long value, const Rest&... rest) {
    return put_members<','>(put_integer(put_key<before>(at, name), value), rest...);
  }
  // Node and span numbers below 100 in one store of two bytes from the
  // table of digit pairs: for one digit the second of its pair and a byte
  // past the text.
  [[gnu::always_inline]] static char* put_integer(char* at, long value) {
    const auto small = static_cast<unsigned long>(value);
    if (small < 100) {
      const bool one = small < 10;
      std::memcpy(at, DIGIT_PAIRS + 2 * small + one, 2);
      return at + 2 - one;
    }
    return write_integer(at, value);
  }
  // A fresh number made, but a zero (a held rotation, a pin's moment: a
  // third of them) told apart at once.
  [[gnu::always_inline]] static char* put_fresh(char* at, double value) {
    if (std::bit_cast<std::uint64_t>(value) << 1 == 0) {
      *at = '0';
      return at + 1;
    }
    return write_number(at, value);
  }
  // The text of `value`, copied from where the same bits were written
  // earlier in the line (never those of an infinity or a NaN), or made.
  [[gnu::always_inline]] char* put_number(char* at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    JsonLineMemo::Entry& kept = memo_.entry(bits);
    char* const base = base_;
    if (kept.bits == bits && (kept.place & JsonLineMemo::GENERATION_MASK) == generation_) {
      // Its text and what follows it, all within the block: read whole
      // before it is stored, as the two may overlap.
      char text[NUMBER_ROOM];
      std::memcpy(text, base + (kept.place >> JsonLineMemo::PLACE_SHIFT), NUMBER_ROOM);
      std::memcpy(at, text, NUMBER_ROOM);
      return at + (kept.place & JsonLineMemo::SIZE_MASK);
    }
    char* const end = write_number(at, value);
    kept = {bits, static_cast<std::uint64_t>(at - base) << JsonLineMemo::PLACE_SHIFT | generation_ |
                      static_cast<std::uint64_t>(end - at)};
    return end;
  }

  JsonLineMemo& memo_;
  const std::uint64_t generation_;  // shifted into its place in an entry
  char* base_;  // the buffer's text
  char* at_;
  bool first_;  // nothing yet in the innermost container
};

class JsonLineInRoom;

class JsonLine : public JsonLineSteps<JsonLine> {
 public:
  // Into `buffer`, of which the first `end` bytes are text and the rest
  // room, kept as it is; `end` follows the text once the writer is gone.
  JsonLine(std::string& buffer, std::size_t& end, JsonLineMemo& memo)
      : JsonLineSteps(nullptr, nullptr, true, memo, memo.next_generation()), buffer_(buffer), end_(end) {
    if (buffer_.size() < end_ + ROOM) buffer_.resize(end_ + ROOM);
    base_ = buffer_.data();
    at_ = base_ + end_;
    limit_ = base_ + buffer_.size();
  }
  ~JsonLine() { end_ = static_cast<std::size_t>(at_ - base_); }

  // `write(json)` for a part of the line of fixed members (a span's before
  // its points), with one check for room for all of them: `most`, at least
  // the room their steps take, added up (which the compiler adds up too:
  // more, found at the part's first run, stops the program).
  template <class Write>
  [[gnu::always_inline]] JsonLine& in_room(std::size_t most, Write&& write);

 private:
  friend class JsonLineSteps<JsonLine>;
  friend class JsonLineInRoom;
  static constexpr std::size_t ROOM = 4096;  // bytes of room taken at a time

  // `size` bytes of room at the cursor. The writer's own address is taken
  // nowhere (its steps are inlined into the results' writers, the growth
  // is handed its parts), so its cursor and flag stay in registers.
  [[gnu::always_inline]] void room(std::size_t size) {
    if (static_cast<std::size_t>(limit_ - at_) < size) [[unlikely]] {
      const std::size_t at = static_cast<std::size_t>(at_ - base_);
      base_ = grow(buffer_, at + size);
      at_ = base_ + at;
      limit_ = base_ + buffer_.size();
    }
  }
  // `buffer` resized to hold at least `size` bytes; returns its text.
  static char* grow(std::string& buffer, std::size_t size);

  std::string& buffer_;
  std::size_t& end_;
  char* limit_;
};

// A JsonLine's steps within room taken for them.
class JsonLineInRoom : public JsonLineSteps<JsonLineInRoom> {
 private:
  friend class JsonLineSteps<JsonLineInRoom>;
  friend class JsonLine;
  explicit JsonLineInRoom(const JsonLine& line)
      : JsonLineSteps(line.base_, line.at_, line.first_, line.memo_, line.generation_) {}
  // The room a step takes, counted.
  [[gnu::always_inline]] void room(std::size_t size) { taken_ += size; }
  std::size_t taken_ = 0;
};

template <class Write>
[[gnu::always_inline]] inline JsonLine& JsonLine::in_room(std::size_t most, Write&& write) {
  room(most);
  JsonLineInRoom part(*this);
  write(part);
  if (part.taken_ > most) [[unlikely]] std::abort();
  at_ = part.at_;
  first_ = part.first_;
  return *this;
}

}  // namespace travi
