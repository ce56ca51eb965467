// The quick reader of a model document written plainly, as programs write
// the lines of a sweep: a strict subset of JSON read in one pass with no
// parse tree. It never refuses a document with a message: it either reads
// the model, or declines and leaves the document to ModelReader's checked
// reader, whose messages, JSON pointers and order of faults are the only
// ones a user sees.
//
// It takes a document only when the checked reader reads it to the very
// same model (every number to the bit): every byte is read and checked
// against the JSON grammar, nothing may follow the document but
// whitespace, and it declines whatever it is not sure of, besides every
// fault: a string with an escape or a byte outside printable ASCII, a
// number it cannot read exactly (more than 15 digits, an exponent beyond
// 22, minus zero), a span or node number that is not plain digits, a
// member given twice, "cases" and "combinations".
#pragma once

#include <string_view>

#include "engine/model.h"

namespace travi {

// True when `json`, followed by JSON_PADDING readable bytes, was read
// into `model`; false leaves `model` in no particular state.
bool read_plain_model(std::string_view json, engine::Model& model);

}  // namespace travi
