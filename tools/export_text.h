// Texts of the CSV and JSON exports: numbers that read back to the very
// float the solver computed, and a small JSON writer.
#pragma once

#include <string>
#include <vector>

namespace travi {

// The shortest text that reads back as `value` (what the solver holds, not
// the rounded report figure).
std::string exact_number(double value);
std::string exact_number(float value);

// A CSV field: quoted when it holds a comma, a quote or a line end. Code
// page 437 texts become UTF-8.
std::string csv_text(const std::string& cp437);

// One CSV line, LF-ended.
std::string csv_line(const std::vector<std::string>& fields);

// A JSON document built in order: objects and arrays nest, commas and
// indentation come by themselves. Keys are plain ASCII; string values are
// code page 437 and become UTF-8.
class JsonWriter {
 public:
  JsonWriter& begin_object(const std::string& key = "");
  JsonWriter& end_object();
  JsonWriter& begin_array(const std::string& key = "");
  JsonWriter& end_array();
  JsonWriter& number(const std::string& key, double value);
  JsonWriter& number(const std::string& key, float value);
  JsonWriter& number(const std::string& key, int value);
  JsonWriter& text(const std::string& key, const std::string& cp437);
  JsonWriter& boolean(const std::string& key, bool value);
  // The document, LF-ended, once every object and array is closed.
  std::string str() const { return out_ + "\n"; }

 private:
  void item(const std::string& key);
  std::string out_;
  std::vector<int> counts_;  // items so far in each open object or array
};

}  // namespace travi
