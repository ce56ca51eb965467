// A compact JSON writer that appends to one buffer: the stream reuses the
// buffer from model to model, so writing a result allocates nothing once
// the buffer has grown. Commas come by themselves; keys are plain ASCII.
// While the writer lives the buffer holds room beyond the text; the text
// is exactly what was written once the writer is gone.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace travi {

class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out), end_(out.size()) { out_.resize(out_.capacity()); }
  ~JsonOut() { out_.resize(end_); }
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  JsonOut& begin_object();
  JsonOut& end_object();
  JsonOut& begin_array();
  JsonOut& end_array();
  JsonOut& key(std::string_view name);
  // The shortest text that reads back as `value`. JSON has no text for an
  // infinity or a NaN: those throw std::domain_error.
  JsonOut& number(double value);
  JsonOut& integer(long value);
  // UTF-8 text, escaped where JSON requires it.
  JsonOut& text(std::string_view value);

  JsonOut& field(std::string_view name, double value) { return key(name).number(value); }
  JsonOut& field_integer(std::string_view name, long value) { return key(name).integer(value); }
  JsonOut& field_text(std::string_view name, std::string_view value) { return key(name).text(value); }

 private:
  void separate();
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
  std::size_t end_;  // of the text written so far
  bool first_ = true;      // nothing yet in the innermost container
  bool after_key_ = false; // a value follows its key without a comma
};

// `value` appended to `out` as its shortest round-trip text; throws
// std::domain_error when it is not finite.
void append_number(std::string& out, double value);

}  // namespace travi
