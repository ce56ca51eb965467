/*
 * Supplies the contents of the input pages as plain data; nothing is drawn here. The order of the
 * fields in a list matters, because the page code numbers them from 1 in that order and reads and
 * checks them by number. Only the unit labels depend on the unit system.
 */
#include "mirdasco/page_layouts.h"

#include <stdexcept>

namespace mirdasco {
namespace {

std::vector<LayoutRecord> file_questions_page() {
  return {
      FieldList{{{2, 51, 2}, {4, 51, 10}, {8, 51, 2}, {10, 51, 10}}},
      Labels{{{2, 2, "vuoi modificare valori memorizzati ?  (SI o NO)"},
              {4, 2, "se SI :   in quale file ?"},
              {8, 2, "vuoi memorizzare i dati sul disco ?   (SI o NO)"},
              {10, 2, "se SI :   in quale file ?"},
              {25, 76, "pag.1"}}},
  };
}

std::vector<LayoutRecord> general_data_page(bool technical) {
  return {
      FieldList{{{2, 26, 2}, {5, 26, 7}, {10, 16, 60}}},
      Labels{{{2, 2, "numero di campate"},
              {5, 2, "modulo di elasticita'"},
              {10, 2, "intestazione"},
              {25, 76, "pag.2"}}},
      Labels{{{5, 34, technical ? "kg/cm2" : "N/mm2"}}},
  };
}

// The five columns give each row its fields 1 to 5. One text carries all five units of a row, and
// its blanks run across the fields between them.
std::vector<LayoutRecord> geometry_page() {
  return {
      TableFields{5, {{15, 7}, {32, 5}, {45, 5}, {58, 5}, {71, 5}}},
      Labels{{{1, 26, "D A T I   G E O M E T R I C I"},
              {3, 2, "campata"},
              {3, 16, "luce"},
              {3, 33, "B1"},
              {3, 46, "H1"},
              {3, 59, "B2"},
              {3, 72, "H2"},
              {25, 76, "pag.3"}}},
      RowUnit{5, 23, "m              cm           cm           cm           cm"},
      RowNumbers{5, 5},
  };
}

std::vector<LayoutRecord> load_page(bool technical) {
  return {
      TableFields{6, {{16, 6}}},
      Labels{{{1, 33, "C A R I C H I"},
              {3, 2, "campata"},
              {3, 14, "carico uniforme"},
              {25, 35, "pag.4"},
              {4, 12, "+ se verso il basso"}}},
      RowNumbers{6, 5},
      RowUnit{6, 23, technical ? "t/m" : "kN/m"},
  };
}

// Everything here lies from column 42 on and the rows start at 6 as on the load page, so both can
// stand side by side.
std::vector<LayoutRecord> moment_page(bool technical) {
  return {
      TableFields{6, {{57, 6}}},
      Labels{{{3, 42, "appoggio"},
              {3, 52, "momento concentrato"},
              {25, 75, "pag.5"},
              {4, 56, "+ se orario"}}},
      RowNumbers{6, 46},
      RowUnit{6, 64, technical ? "tm" : "kNm"},
  };
}

}  // namespace

std::vector<LayoutRecord> page_layout(int page, int unit_system) {
  const bool technical = unit_system == 1;
  switch (page) {
    case 1: return file_questions_page();
    case 2: return general_data_page(technical);
    case 3: return geometry_page();
    case 4: return load_page(technical);
    case 5: return moment_page(technical);
  }
  // An empty list instead would give a table without fields, and the field loop takes remainders
  // by the field count.
  throw std::out_of_range("no input page " + std::to_string(page));
}

}  // namespace mirdasco
