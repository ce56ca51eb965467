// The layout records of the five input pages: where every field and label
// goes, read in order when a page is drawn.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace mirdasco {

struct FieldPlace {
  int row;
  int column;
  int width;
};

// Fields at fixed places (pages 1 and 2).
struct FieldList {
  std::vector<FieldPlace> fields;
};

struct TableColumn {
  int column;
  int width;
};

// One row of fields per span (or support) from `first_row` down; the
// number of rows comes from the beam.
struct TableFields {
  int first_row;
  std::vector<TableColumn> columns;
};

struct Label {
  int row;
  int column;
  std::string text;
};

struct Labels {
  std::vector<Label> labels;
};

// The numbers 1 to r down a column, one a row.
struct RowNumbers {
  int first_row;
  int column;
};

// The same text on every table row.
struct RowUnit {
  int first_row;
  int column;
  std::string text;
};

using LayoutRecord = std::variant<FieldList, TableFields, Labels, RowNumbers, RowUnit>;

// The records of page 1 to 5, with the unit labels of `unit_system`
// (1 technical, any other value international).
std::vector<LayoutRecord> page_layout(int page, int unit_system);

}  // namespace mirdasco
