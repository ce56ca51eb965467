// The results of a model as one JSON object, spans and nodes
// numbered from 1 as in the model document.
#pragma once

#include <string>
#include <vector>

#include "engine/envelope.h"
#include "engine/model.h"
#include "engine/results.h"
#include "tools/travi/json_line.h"
#include "tools/travi/json_out.h"

namespace travi {

// What a model with cases gives besides the results of its own loads:
// each case solved alone, and the envelope of each combination.
struct CaseResults {
  std::vector<engine::Results> cases;  // in the model's order
  engine::Envelopes envelopes;
};

// The model must have passed engine::check_model.
CaseResults solve_cases(const engine::Model& model);

// Appends the results of `model` to `out`, compact without a line end or
// laid out for a reader, with "cases" and "combinations" when `cases` is
// given. With a sink, the text goes there as it is written, a block at a
// time, and `out` keeps the rest. Throws std::domain_error for a result
// that is not a finite number.
void append_results_json(std::string& out, const engine::Model& model, const engine::Results& results,
                         const CaseResults* cases = nullptr, JsonLayout layout = JsonLayout::compact,
                         JsonSink sink = {});

// The same through a writer already made.
void write_results_json(JsonOut& json, const engine::Model& model, const engine::Results& results,
                        const CaseResults* cases);

// engine::solve, then the results with the cases of a model that has them.
void write_solved_json(JsonOut& json, const engine::Model& model);
// The same as one compact line into a stream's block, of which the first
// `end` bytes are text and the rest room kept as it is (JsonOut(block,
// end)), through the stream's memo of numbers written.
void write_results_line(std::string& block, std::size_t& end, JsonLineMemo& memo, const engine::Model& model,
                        const engine::Results& results);
void write_solved_line(std::string& block, std::size_t& end, JsonLineMemo& memo, const engine::Model& model);
void append_solved_json(std::string& out, const engine::Model& model, JsonLayout layout = JsonLayout::compact,
                        JsonSink sink = {});

}  // namespace travi
