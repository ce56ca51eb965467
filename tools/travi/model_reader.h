// The model document (JSON) read into an engine::Model. A document that
// is not a sound model is refused with engine::ModelError, naming the
// place by its JSON pointer (array elements counted from 0, as pointers
// count them) and the fault in words.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model.h"
#include "engine/model_error.h"

namespace travi {

// The bytes that must be readable past the end of a document handed to
// ModelReader::read_padded; what they hold is not read.
inline constexpr std::size_t JSON_PADDING = 64;

// A text refused because it is not JSON, named by the line and column
// where it stops being JSON: "line 3, column 17: not a JSON document:
// expected ',' or '}'".
class JsonSyntaxError : public engine::ModelError {
 public:
  JsonSyntaxError(long line, long column, const std::string& fault);
  // The refusal without the line, for a stream whose errors name the line.
  const std::string& within_line() const { return within_line_; }

 private:
  static std::string in_line(long column, const std::string& fault);
  std::string within_line_;
};

// Holds the parser's buffers between documents, so that a stream of models
// allocates only while its documents grow.
class ModelReader {
 public:
  ModelReader();
  ~ModelReader();
  ModelReader(const ModelReader&) = delete;
  ModelReader& operator=(const ModelReader&) = delete;

  // Reads `json` into `model`, reusing the model's lists: by the quick
  // path (quick_model_reader.h) where it can, otherwise by the checked
  // reader, which gives every refusal.
  void read(std::string_view json, engine::Model& model);
  // The same for a document followed by JSON_PADDING readable bytes,
  // without copying it.
  void read_padded(std::string_view json, engine::Model& model);
  // The checked reader alone, which reads every model and names every
  // fault. The quick path is held to it.
  void read_checked(std::string_view json, engine::Model& model);

 private:
  void read_checked_padded(std::string_view json, engine::Model& model);

  struct Parser;
  std::unique_ptr<Parser> parser_;
};

// The largest points_per_span a document may ask for: it bounds the size
// of a result whatever the document says.
inline constexpr int MAX_POINTS_PER_SPAN = 10000;

}  // namespace travi
