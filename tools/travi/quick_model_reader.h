// The quick path of the model reader: simdjson's On-Demand walk straight
// into the model, with no parse tree. It never refuses a document with a
// message: it either reads the model, or declines and leaves the document
// to ModelReader's checked reader, whose messages, JSON pointers and order
// of faults are the only ones a user sees.
//
// It takes a document only when the checked reader reads it to the very
// same model: every value is read by a typed access (so the parser checks
// each one; none is skipped unchecked), nothing may follow the document,
// numbers come from the parser's own number reading, as the checked
// reader's do. It declines on every fault and on whatever it is not sure
// of: a name or word written with an escape, a span or node number that is
// not a whole number in the document's own integer form, a member given
// twice, "cases" and "combinations".
#pragma once

#include <memory>
#include <string_view>

#include "engine/model.h"

namespace travi {

class QuickModelReader {
 public:
  QuickModelReader();
  ~QuickModelReader();
  QuickModelReader(const QuickModelReader&) = delete;
  QuickModelReader& operator=(const QuickModelReader&) = delete;

  // True when `json`, followed by JSON_PADDING readable bytes, was read
  // into `model`; false leaves `model` in no particular state.
  bool read_padded(std::string_view json, engine::Model& model);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

}  // namespace travi
