// A compact JSON writer that appends to one buffer: the stream reuses the
// buffer from model to model, so writing a result allocates nothing once
// the buffer has grown. Commas come by themselves; keys are plain ASCII.
// While the writer lives the buffer holds some room beyond the text, taken
// a few kilobytes at a time (std::string zero-fills what it grows into, so
// room up to the whole capacity, as large as the stream's output block,
// would cost a fill of it for every result); the text is exactly what was
// written once the writer is gone.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace travi {

class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out), end_(out.size()) { out_.resize(end_ + ROOM); }
  ~JsonOut() { out_.resize(end_); }
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // The small steps are written here, in the header, so that writing a
  // result compiles into straight stores: a stream writes some 300 numbers
  // and their keys for every model.
  JsonOut& begin_object() { return open('{'); }
  JsonOut& end_object() { return close('}'); }
  JsonOut& begin_array() { return open('['); }
  JsonOut& end_array() { return close(']'); }
  // A key known when compiling ("M_left"), copied in one fixed-size move.
  template <std::size_t N>
  JsonOut& key(const char (&name)[N]) {
    return key(std::string_view(name, N - 1));
  }
  JsonOut& key(std::string_view name) {
    separate();
    char* at = room(name.size() + 3);
    at[0] = '"';
    std::memcpy(at + 1, name.data(), name.size());
    at[name.size() + 1] = '"';
    at[name.size() + 2] = ':';
    end_ += name.size() + 3;
    after_key_ = true;
    return *this;
  }
  // A key of any UTF-8 text (a load case's name), escaped as text() is.
  JsonOut& key_text(std::string_view name) {
    text(name);
    put(':');
    after_key_ = true;
    return *this;
  }
  // The shortest text that reads back as `value`. JSON has no text for an
  // infinity or a NaN: those throw std::domain_error.
  JsonOut& number(double value);
  JsonOut& integer(long value);
  // UTF-8 text, escaped where JSON requires it.
  JsonOut& text(std::string_view value);

  template <std::size_t N>
  JsonOut& field(const char (&name)[N], double value) {
    return key(name).number(value);
  }
  template <std::size_t N>
  JsonOut& field_integer(const char (&name)[N], long value) {
    return key(name).integer(value);
  }
  template <std::size_t N>
  JsonOut& field_text(const char (&name)[N], std::string_view value) {
    return key(name).text(value);
  }

 private:
  static constexpr std::size_t ROOM = 4096;  // bytes of room taken at a time

  void separate() {
    if (after_key_) {
      after_key_ = false;
    } else {
      if (!first_) put(',');
      first_ = false;
    }
  }
  JsonOut& open(char bracket) {
    separate();
    put(bracket);
    first_ = true;
    return *this;
  }
  JsonOut& close(char bracket) {
    put(bracket);
    first_ = false;
    return *this;
  }
  // `size` bytes of room at the end of the text.
  char* room(std::size_t size) {
    if (end_ + size > out_.size()) grow(size);
    return out_.data() + end_;
  }
  void grow(std::size_t size);
  void put(char c) { *room(1) = c; ++end_; }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    end_ += text.size();
  }
  std::string& out_;
  std::size_t end_;         // of the text written so far
  bool first_ = true;       // nothing yet in the innermost container
  bool after_key_ = false;  // a value follows its key without a comma
};

// `value` appended to `out` as its shortest round-trip text; throws
// std::domain_error when it is not finite.
void append_number(std::string& out, double value);

}  // namespace travi
