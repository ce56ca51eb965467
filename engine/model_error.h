#pragma once
// A model the engine refuses: where (a JSON pointer into the model document,
// such as "/loads/3/at") and what is wrong, in words a user reads.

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

}  // namespace engine
