// What the calculation sheet says, before it is laid out on paper or in
// HTML: the title block and the tables of the model and of the results.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/model.h"
#include "engine/results.h"
#include "tools/travi/sheet.h"

namespace travi::sheet {

struct Column {
  std::string title;
  bool numeric = false;  // aligned on the decimal point
};

struct Table {
  std::string title;
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // one text a column; "" for none
};

struct Content {
  std::string title;
  std::vector<std::pair<std::string, std::string>> title_block;  // label, text
  std::vector<Table> model;
  std::vector<Table> results;
};

Content content_of(const engine::Model& model, const engine::Results& results, const SheetInfo& info);

// A result as the sheet writes it: six significant digits, so that the
// last bits of round-off the JSON keeps (44.999999999999986) read as the
// engineer means them (45). A checker compares the JSON's value rounded so.
std::string shown(double value);

// A numeric text cut where its decimal point is (or would be): "-12.5" is
// "-12" and ".5"; "3e-05" is "3" and "e-05".
std::pair<std::string, std::string> split_at_point(const std::string& number);

}  // namespace travi::sheet
