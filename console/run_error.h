// The one failure that ends a run: a channel or file fault. Thrown where it
// is found, caught by run_program, which reports it and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace travi {

class RunError : public std::runtime_error {
 public:
  // `fault` says what went wrong ("file not found"), `file` names the file
  // or device ("beam.dat", "PRN"); either may be empty.
  RunError(std::string fault, std::string file)
      : std::runtime_error(file.empty() ? fault : fault + ": " + file),
        fault_(std::move(fault)), file_(std::move(file)) {}
  const std::string& fault() const { return fault_; }
  const std::string& file() const { return file_; }

 private:
  std::string fault_;
  std::string file_;
};

}  // namespace travi
