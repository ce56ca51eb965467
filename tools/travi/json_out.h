// A JSON writer that appends to one buffer: the stream reuses the buffer
// from model to model, so writing a result allocates nothing once the
// buffer has grown. Commas come by themselves; keys are plain ASCII.
//
// The text is compact (no blanks), or laid out for a reader as it is
// written: a container that holds containers opens one line per member,
// indented by two blanks; a container of plain values stays on one line,
// members separated by ", "; ": " after a key; a line end after the
// outermost container. So a span, a load or a point reads as one line, as
// in the model document's examples. Whether a container holds one is known
// only when one opens inside it: the members it had on one line are then
// laid out again one a line (a few short members at most, as the writers
// put plain members first).
//
// While the writer lives the buffer holds some room beyond the text, taken
// a few kilobytes at a time (std::string zero-fills what it grows into, so
// room up to the whole capacity, as large as the stream's output block,
// would cost a fill of it for every result); the text is exactly what was
// written once the writer is gone.
//
// A long text (an envelope's, near a megabyte) may go out as it is written:
// given a sink, the writer hands it the text so far whenever that reaches
// a block as a container closes (no layout will touch it again then), and
// keeps writing into the same few pages. What was not
// handed out is in the buffer once the writer is gone.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/travi/json_number.h"

namespace travi {

enum class JsonLayout { compact, for_reader };

// A number of an object() that seldom comes back within a text (a
// rotation, a reaction): a stream's line writes it without looking for an
// earlier text of it, nor noting its own.
struct Fresh {
  double value;
};

// A text followed in memory by at least PADDING more bytes that may be
// read (not written out), so that it is copied in a few fixed-size moves.
struct PaddedText {
  static constexpr std::size_t PADDING = 15;
  std::string_view text;
};

// Takes a block of finished text; may throw (a write that fails).
using JsonSink = std::function<void(std::string_view)>;

class JsonOut {
 public:
  explicit JsonOut(std::string& out, JsonLayout layout = JsonLayout::compact, JsonSink sink = {})
      : out_(out), end_(out.size()), for_reader_(layout == JsonLayout::for_reader), sink_(std::move(sink)) {
    // With a sink the buffer never grows past a block and a little: taken
    // at once, not doubled (and its pages touched again) on the way.
    if (sinks_) out_.reserve(end_ + SINK_BLOCK + 4 * ROOM);
    out_.resize(end_ + ROOM);
  }
  // Into `buffer`, of which the first `end` bytes are text and the rest
  // room, kept as it is (not zero-filled again and again, as a string
  // resized for every result is): `end` follows the text.
  JsonOut(std::string& buffer, std::size_t& end)
      : out_(buffer), end_(end), for_reader_(false), kept_end_(&end) {
    if (out_.size() < end_ + ROOM) out_.resize(end_ + ROOM);
  }
  ~JsonOut() {
    if (kept_end_) *kept_end_ = end_;
    else out_.resize(end_);
  }
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // The small steps are written here, in the header, so that writing a
  // result compiles into straight stores: a stream writes some 300 numbers
  // and their keys for every model.
  JsonOut& begin_object() { return open('{'); }
  // An object whose writer knows it will hold a container (and so at least
  // one member): laid out one member a line from the start, as it would be
  // once that container opened, without laying its first members out again.
  JsonOut& begin_object_of_containers() {
    if (!for_reader_) return open('{');
    separate();
    if (one_line_) break_lines();
    put('{');
    ++depth_;
    one_line_ = false;
    new_line(depth_);
    first_ = true;
    return *this;
  }
  JsonOut& end_object() { return close('}'); }
  JsonOut& begin_array() { return open('['); }
  JsonOut& end_array() { return close(']'); }
  // A key known when compiling ("M_left"), copied in one fixed-size move.
  template <std::size_t N>
  JsonOut& key(const char (&name)[N]) {
    put_key(name, N - 1);
    return *this;
  }
  JsonOut& key(std::string_view name) {
    put_key(name.data(), name.size());
    return *this;
  }
  // A key of any UTF-8 text (a load case's name), escaped as text() is.
  JsonOut& key_text(std::string_view name) {
    text(name);
    put(':');
    if (for_reader_) put(' ');
    after_key_ = true;
    return *this;
  }
  // The shortest text that reads back as `value`. JSON has no text for an
  // infinity or a NaN: those throw std::domain_error.
  JsonOut& number(double value) {
    separate();
    char* const at = room(NUMBER_ROOM);
    end_ += static_cast<std::size_t>(put_number(at, value) - at);
    return *this;
  }
  JsonOut& integer(long value) {
    separate();
    char* const at = room(NUMBER_ROOM);
    end_ += static_cast<std::size_t>(put_integer(at, value) - at);
    return *this;
  }
  // An array of integers (the span numbers of an envelope's pattern), on
  // one line: written in one go, with none of the bookkeeping of members
  // that a container opening inside it would lay out again.
  JsonOut& integers(std::span<const int> values) {
    open('[');
    const std::size_t separator = for_reader_ ? 2 : 1;
    // Room for all at once: the text goes through a local pointer, which
    // the compiler keeps in a register (a store through a char pointer
    // could change any member it would otherwise read again).
    char* const start = room(values.size() * (separator + NUMBER_ROOM));
    char* at = start;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) at[0] = ',', at[1] = ' ', at += separator;
      at = put_integer(at, values[i]);
    }
    end_ += static_cast<std::size_t>(at - start);
    return close(']');
  }
  // An object of plain numbers on one line, {"x": 1.5, "M": -2} (no
  // blanks when compact), in one step: its names and values in turn, each
  // value a double or, for a whole number such as a node's, a long. The
  // points of the results and their extremes, some 300 in a stream's line.
  template <class... Members>
  JsonOut& object(const Members&... members) {
    separate();
    if (for_reader_ && one_line_) break_lines();
    char* const at = room(members_room(members...));
    char* end = put_members(at, "{", members...);
    *end++ = '}';
    if (for_reader_ && depth_ == 0) *end++ = '\n';
    end_ += static_cast<std::size_t>(end - at);
    one_line_ = false;  // the container around holds this one
    first_ = false;
    return *this;
  }
  // `write(json)` for a part of fixed members: JsonLine takes its room at
  // once; this writer takes room as it goes.
  template <class Write>
  JsonOut& in_room(std::size_t, Write&& write) {
    write(*this);
    return *this;
  }
  // "name": and that object.
  template <std::size_t N, class... Members>
  JsonOut& object_member(const char (&name)[N], const Members&... members) {
    return key(name).object(members...);
  }
  // An object of plain members in one step, laid out for a reader as an
  // object that holds containers is, one member a line: its names and
  // values in turn, each value a double or the text of a one-line array
  // made with this layout's separator (padded) (an envelope's bound with the
  // patterns that give it, some 2,700 in a document of sixteen spans).
  // Compact, it is the text object() writes.
  template <class... Members>
  JsonOut& object_of_lines(const Members&... members) {
    separate();
    if (for_reader_ && one_line_) break_lines();
    const std::size_t indent = for_reader_ ? 2 * (depth_ + 1) : 0;
    char* const at = room(lines_room(indent, members...));
    char* end = put_lines(at, '{', indent, members...);
    if (for_reader_) end = line_at(end, indent - 2);
    *end++ = '}';
    if (for_reader_ && depth_ == 0) *end++ = '\n';
    end_ += static_cast<std::size_t>(end - at);
    one_line_ = false;  // the container around holds this one
    first_ = false;
    if (sinks_ && end_ >= SINK_BLOCK) [[unlikely]] spill();
    return *this;
  }
  // A one-line array of plain values whose text, brackets and all, was
  // made with this layout's separator (", " for a reader, else ","): one
  // that comes back often, kept by its writer.
  JsonOut& array_text(std::string_view text) {
    separate();
    if (for_reader_ && one_line_) break_lines();
    put(text);
    one_line_ = false;  // the container around holds this one
    first_ = false;
    return *this;
  }
  bool for_reader() const { return for_reader_; }
  // UTF-8 text, escaped where JSON requires it.
  JsonOut& text(std::string_view value);

  // A member written in one step: one separator, one check for room.
  template <std::size_t N>
  JsonOut& field(const char (&name)[N], double value) {
    separate();
    char* const at = room(N + 3 + NUMBER_ROOM);
    end_ += static_cast<std::size_t>(put_number(key_at(at, name, N - 1), value) - at);
    return *this;
  }
  template <std::size_t N>
  JsonOut& field_integer(const char (&name)[N], long value) {
    separate();
    char* const at = room(N + 3 + NUMBER_ROOM);
    end_ += static_cast<std::size_t>(put_integer(key_at(at, name, N - 1), value) - at);
    return *this;
  }
  template <std::size_t N>
  JsonOut& field_text(const char (&name)[N], std::string_view value) {
    return key(name).text(value);
  }

 private:
  static constexpr std::size_t ROOM = 4096;  // bytes of room taken at a time
  static constexpr std::size_t SINK_BLOCK = 1 << 15;  // handed to the sink at once, at least

  [[gnu::always_inline]] void put_key(const char* name, std::size_t size) {
    separate();
    char* const at = room(size + 4);
    end_ += static_cast<std::size_t>(key_at(at, name, size) - at);
    after_key_ = true;
  }
  // "name": at `at` (a blank after the colon for a reader); returns its end.
  [[gnu::always_inline]] char* key_at(char* at, const char* name, std::size_t size) const {
    at[0] = '"';
    std::memcpy(at + 1, name, size);
    at[size + 1] = '"';
    at[size + 2] = ':';
    at[size + 3] = ' ';
    return at + size + 3 + for_reader_;
  }
  static char* put_number(char* at, double value) { return write_number(at, value); }
  // The steps of object(): room for every member, and the members after
  // their separators ("{" before the first).
  static constexpr std::size_t members_room() { return 3; }
  template <std::size_t N, class Value, class... Rest>
  static constexpr std::size_t members_room(const char (&)[N], const Value&, const Rest&... rest) {
    return N + 5 + NUMBER_ROOM + members_room(rest...);
  }
  char* put_members(char* at, const char*) { return at; }
  template <std::size_t N, class... Rest>
  char* put_members(char* at, const char* separator, const char (&name)[N], double value, const Rest&... rest) {
    at = put_number(key_at(put_separator(at, separator), name, N - 1), value);
    return put_members(at, ",", rest...);
  }
  template <std::size_t N, class... Rest>
  char* put_members(char* at, const char* separator, const char (&name)[N], Fresh value, const Rest&... rest) {
    return put_members(at, separator, name, value.value, rest...);
  }
  template <std::size_t N, class... Rest>
  char* put_members(char* at, const char* separator, const char (&name)[N], long value, const Rest&... rest) {
    at = put_integer(key_at(put_separator(at, separator), name, N - 1), value);
    return put_members(at, ",", rest...);
  }
  // The steps of object_of_lines(): room for every member on a line of
  // its own, and the members after their separators and line ends.
  static constexpr std::size_t BLANKS_AT_ONCE = 32;
  static std::size_t line_room(std::size_t indent) { return 1 + std::max(indent, BLANKS_AT_ONCE); }
  static std::size_t lines_room(std::size_t indent) { return line_room(indent) + 3; }
  template <std::size_t N, class... Rest>
  static std::size_t lines_room(std::size_t indent, const char (&)[N], double, const Rest&... rest) {
    return 1 + line_room(indent) + N + 3 + NUMBER_ROOM + lines_room(indent, rest...);
  }
  template <std::size_t N, class... Rest>
  static std::size_t lines_room(std::size_t indent, const char (&)[N], PaddedText text, const Rest&... rest) {
    return 1 + line_room(indent) + N + 3 + text.text.size() + PaddedText::PADDING + lines_room(indent, rest...);
  }
  // A line end and `indent` blanks at `at` (a few levels in one fixed-size
  // move); returns their end.
  [[gnu::always_inline]] static char* line_at(char* at, std::size_t indent) {
    static constexpr char BLANKS[BLANKS_AT_ONCE + 1] = "                                ";
    at[0] = '\n';
    if (indent <= BLANKS_AT_ONCE) std::memcpy(at + 1, BLANKS, BLANKS_AT_ONCE);
    else std::memset(at + 1, ' ', indent);
    return at + 1 + indent;
  }
  char* put_lines(char* at, char, std::size_t) { return at; }
  template <std::size_t N, class... Rest>
  [[gnu::always_inline]] char* put_lines(char* at, char separator, std::size_t indent, const char (&name)[N],
                                         double value, const Rest&... rest) {
    at = put_number(key_at(line_start(at, separator, indent), name, N - 1), value);
    return put_lines(at, ',', indent, rest...);
  }
  template <std::size_t N, class... Rest>
  [[gnu::always_inline]] char* put_lines(char* at, char separator, std::size_t indent, const char (&name)[N],
                                         PaddedText text, const Rest&... rest) {
    at = key_at(line_start(at, separator, indent), name, N - 1);
    for (std::size_t i = 0; i < text.text.size(); i += 16) std::memcpy(at + i, text.text.data() + i, 16);
    return put_lines(at + text.text.size(), ',', indent, rest...);
  }
  char* line_start(char* at, char separator, std::size_t indent) const {
    *at++ = separator;
    return for_reader_ ? line_at(at, indent) : at;
  }
  // "{" before the first member; "," and for a reader a blank before others.
  char* put_separator(char* at, const char* separator) const {
    *at++ = *separator;
    if (*separator == ',' && for_reader_) *at++ = ' ';
    return at;
  }
  static char* put_integer(char* at, long value) {
    if (value >= 0 && value < 10) {  // span and node numbers in one or two stores
      at[0] = static_cast<char>('0' + value);
      return at + 1;
    }
    if (value >= 10 && value < 100) {
      at[0] = static_cast<char>('0' + value / 10);
      at[1] = static_cast<char>('0' + value % 10);
      return at + 2;
    }
    return write_integer(at, value);
  }
  void separate() {
    if (after_key_) {
      after_key_ = false;
    } else {
      if (!first_) {
        if (!for_reader_) put(',');
        else if (one_line_) separate_on_line();
        else line_break();
      }
      first_ = false;
    }
  }
  JsonOut& open(char bracket) {
    separate();
    // For a reader: a container that opens inside one still on one line
    // breaks that one; the new one is tried on one line.
    if (for_reader_ && one_line_) break_lines();
    put(bracket);
    if (for_reader_) {
      ++depth_;
      one_line_ = true;
      line_start_ = end_;
      separators_ = 0;
    }
    first_ = true;
    return *this;
  }
  JsonOut& close(char bracket) {
    if (for_reader_) {
      if (!one_line_) new_line(depth_ - 1);
      one_line_ = false;  // the container around, if any, holds this one
      --depth_;
    }
    put(bracket);
    if (for_reader_ && depth_ == 0) put('\n');
    first_ = false;
    if (sinks_ && end_ >= SINK_BLOCK) [[unlikely]] spill();
    return *this;
  }
  // The layout for a reader: the innermost open container is the only one
  // that may still be on one line, as those around it hold it.
  void separate_on_line() {
    if (separators_ < KEPT_SEPARATORS) kept_separators_[separators_] = end_;
    ++separators_;
    put(", ");
  }
  void line_break();
  void break_lines();
  void new_line(std::size_t depth);
  // `size` bytes of room at the end of the text.
  char* room(std::size_t size) {
    if (end_ + size > out_.size()) grow(size);
    return out_.data() + end_;
  }
  void grow(std::size_t size);
  void spill();
  void put(char c) { *room(1) = c; ++end_; }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    end_ += text.size();
  }
  std::string& out_;
  std::size_t end_;         // of the text written so far
  bool first_ = true;       // nothing yet in the innermost container
  bool after_key_ = false;  // a value follows its key without a comma
  const bool for_reader_;
  // Laid out for a reader: the containers open, whether the innermost is
  // on one line so far, where its text starts, the count of its ", " and
  // where the first few of them are (a container broken later has few
  // members before its first container; a list of many is searched).
  static constexpr std::size_t KEPT_SEPARATORS = 8;
  std::size_t depth_ = 0;
  bool one_line_ = false;
  std::size_t line_start_ = 0;
  std::size_t separators_ = 0;
  std::size_t kept_separators_[KEPT_SEPARATORS];
  std::vector<std::size_t> found_separators_;  // kept for their room
  const JsonSink sink_;
  const bool sinks_ = static_cast<bool>(sink_);
  std::size_t* const kept_end_ = nullptr;
};

// The most room write_json_string takes for `value`.
constexpr std::size_t json_string_room(std::string_view value) { return 6 * value.size() + 2; }
// `value` (UTF-8) at `at` as a JSON string, quoted and escaped where JSON
// requires it; returns its end.
char* write_json_string(char* at, std::string_view value);

// `value` appended to `out` as its shortest round-trip text; throws
// std::domain_error when it is not finite.
void append_number(std::string& out, double value);

}  // namespace travi
