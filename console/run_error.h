// The one failure that ends a run: a channel or file fault. Thrown where it
// is found, caught by run_program, which reports it and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace travi {

class RunError : public std::runtime_error {
 public:
  // `fault` says what went wrong ("file not found"), `file` names the file
  // or device ("beam.dat", "PRN"); either may be empty. `error_number` is
  // the system's errno when the fault is the system's, else 0.
  RunError(std::string fault, std::string file, int error_number = 0)
      : std::runtime_error(file.empty() ? fault : fault + ": " + file),
        fault_(std::move(fault)), file_(std::move(file)), error_number_(error_number) {}
  const std::string& fault() const { return fault_; }
  const std::string& file() const { return file_; }
  int error_number() const { return error_number_; }

 private:
  std::string fault_;
  std::string file_;
  int error_number_;
};

// A channel that could not be opened: its name is missing, names no file,
// a folder, a file without permission, or a printer that is not there.
// Nothing was written. Where the programs ask for a name they catch it and
// ask again; anywhere else it ends the run like any RunError.
class OpenError : public RunError {
 public:
  using RunError::RunError;
};

}  // namespace travi
