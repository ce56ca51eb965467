#pragma once
// A model the engine refuses: where (a JSON pointer into the model document,
// such as "/loads/3/at") and what is wrong, in words a user reads.

#include <charconv>
#include <stdexcept>
#include <string>

namespace engine {

class ModelError : public std::runtime_error {
 public:
  ModelError(std::string pointer, const std::string& fault)
      : std::runtime_error(pointer.empty() ? fault : pointer + ": " + fault), pointer_(std::move(pointer)) {}
  const std::string& pointer() const { return pointer_; }

 private:
  std::string pointer_;
};

// A number in a message as the shortest text that reads back to it, so
// that a value just past a limit (5.0000001) is not shown as the limit.
inline std::string message_number(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace engine
