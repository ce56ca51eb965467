// A compact JSON writer that appends to one buffer: the stream reuses the
// buffer from model to model, so writing a result allocates nothing once
// the buffer has grown. Commas come by themselves; keys are plain ASCII.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travi {

class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out) {}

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
  std::string& out_;
  bool first_ = true;      // nothing yet in the innermost container
  bool after_key_ = false; // a value follows its key without a comma
};

// `value` appended to `out` as its shortest round-trip text; throws
// std::domain_error when it is not finite.
void append_number(std::string& out, double value);

}  // namespace travi
