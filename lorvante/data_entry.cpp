#include "lorvante/data_entry.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "console/channels.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/open_fault.h"
#include "console/picture.h"
#include "console/plain_text.h"
#include "console/screen.h"
#include "console/typed_number.h"
#include "lorvante/beam_file.h"
#include "lorvante/forms.h"
#include "lorvante/masked_field.h"
#include "lorvante/number_field.h"
#include "lorvante/refusal.h"
#include "lorvante/soil_beam_data.h"

namespace lorvante {

namespace {

constexpr int DATA_CHANNEL = 1;

// Page keys by index: 1 next page, 2 previous page. With PagPrec at F8
// and PagSucc at F9 a page ends with ENDED_BY_PGUP (the first key placed)
// for PgUp and 2 for PgDn.
const std::vector<PageKey> PAGE_KEYS = {{travi::KEY_PGDN, "PagSucc"}, {travi::KEY_PGUP, "PagPrec"}};
constexpr std::array<int, 7> FIRST_PAGE_SLOTS = {0, 0, 0, 0, 0, 1, 0};  // F4..F10
constexpr std::array<int, 7> PAGE_SLOTS = {0, 0, 0, 0, 2, 1, 0};        // F4..F10
constexpr std::array<int, 4> GRID_SLOTS = {0, 2, 1, 0};                 // F7..F10
constexpr int ENDED_BY_PGUP = 1;

enum class Move { back, forward, stay };

Move move_of(int end_result) { return end_result == ENDED_BY_PGUP ? Move::back : Move::forward; }

struct Entry {
  int unit_system;
  std::string& data_file_name;
  SoilBeamData beam;
  std::string answer;         // page 1, upper case
  std::string old_file_name;  // page 1, as typed
  bool count_refused = false;  // page 2 is shown again at its count field
  int files_field = 1;         // page 1 starts here: 2 after an old file that would not open
  int n() const { return static_cast<int>(beam.column_count); }
  bool technical() const { return unit_system == 1; }
};

void write_at(travi::Console& con, int row, int column, const std::string& text) {
  travi::locate(con, row, column);
  travi::write_text(con, text, true);
}

void start_page(travi::Console& con) {
  travi::clear_screen(con);
  travi::set_colours(con, 7, 0);
}

void write_tag(travi::Console& con, int page) { write_at(con, 20, 68, "pag." + std::to_string(page)); }

// A numeric value on a page and the place of its field.
struct NumberField {
  float* value;
  FormField place;
};

std::vector<FormField> places(const std::vector<NumberField>& fields) {
  std::vector<FormField> result;
  for (const NumberField& f : fields) result.push_back(f.place);
  return result;
}

// Only the fields whose text the user changed are taken back: a value
// whose text had to be cut or starred keeps its full value otherwise.
void take_back(const std::vector<float*>& values, const std::vector<std::string>& before,
               const std::vector<std::string>& after) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (after[i] != before[i]) *values[i] = travi::leading_number(after[i]);
}

int edit_numbers(travi::Console& con, const std::vector<NumberField>& fields, int first_field = 1) {
  std::vector<std::string> texts;
  std::vector<float*> values;
  for (const NumberField& f : fields) {
    texts.push_back(number_field_text(*f.value, static_cast<float>(f.place.width)));
    values.push_back(f.value);
  }
  const std::vector<std::string> before = texts;
  const FormResult result =
      edit_form(con, PAGE_KEYS, PAGE_SLOTS, places(fields), texts, first_field, travi::typed_number_refusal);
  if (result.changed) take_back(values, before, texts);
  return result.end_result;
}

const FormField ANSWER_FIELD{5, 60, 2};
const FormField OLD_FILE_FIELD{8, 60, 10};
const FormField DATA_FILE_FIELD{10, 60, 10};

void draw_files_page(travi::Console& con) {
  start_page(con);
  write_at(con, 3, 21, "INDICAZIONI SUI FILES");
  write_at(con, 5, 7, "vuoi modificare valori gi\x85 memorizzati? (SI o NO)");
  write_at(con, 8, 7, "se SI   in quale file?");
  write_at(con, 10, 7, "in quale file vuoi memorizzare i nuovi valori?");
  write_tag(con, 1);
}

void show_files_page(travi::Console& con, Entry& e) {
  draw_files_page(con);
  std::vector<std::string> texts = {e.answer, e.old_file_name, e.data_file_name};
  const FormResult result = edit_form(con, PAGE_KEYS, FIRST_PAGE_SLOTS, {ANSWER_FIELD, OLD_FILE_FIELD, DATA_FILE_FIELD},
                                      texts, e.files_field);
  if (!result.changed) return;
  e.answer = travi::upper_case(texts[0]);
  e.old_file_name = texts[1];
  e.data_file_name = texts[2];
}

// After the data file would not open: page 1 again, `message` on its
// bottom row, and only the name to change. Leaving it writes again; the
// stored beam is not read back over the pages.
void ask_data_file_name_again(travi::Console& con, Entry& e, const std::string& message) {
  draw_files_page(con);
  travi::set_colours(con, FIELD_FOREGROUND, FIELD_BACKGROUND);
  for (const auto& [field, text] : {std::pair{ANSWER_FIELD, e.answer}, std::pair{OLD_FILE_FIELD, e.old_file_name}}) {
    std::string shown = text;
    fit_field(shown, field.width);
    travi::locate(con, field.row, field.column);
    travi::write_text(con, shown, false);
  }
  show_refusal(con, message);
  std::vector<std::string> texts = {e.data_file_name};
  if (edit_form(con, PAGE_KEYS, FIRST_PAGE_SLOTS, {DATA_FILE_FIELD}, texts).changed) e.data_file_name = texts[0];
}

// False, after saying why, when the old file would not open.
bool load_old_file(travi::Console& con, Entry& e) {
  const std::string refusal = travi::open_or_say_why(con, DATA_CHANNEL, travi::without_trailing_blanks(e.old_file_name), travi::Direction::input);
  if (!refusal.empty()) {
    show_refusal(con, refusal);
    return false;
  }
  e.beam = read_beam_data(con, DATA_CHANNEL, e.unit_system);
  travi::close_channel(con, DATA_CHANNEL);
  return true;
}

bool whole_column_count(float count) {
  return count >= 1 && count <= MAX_COLUMNS && count == static_cast<float>(static_cast<int>(count));
}

// Pages 3 to 5 size their lists by the count, so page 2 is not left
// forwards until it is one the lists can hold.
void refuse_column_count(travi::Console& con) {
  show_refusal(con, "NUMERO DI PILASTRI: un numero intero da 1 a 15");
}

Move show_geometry_page(travi::Console& con, Entry& e) {
  start_page(con);
  write_at(con, 3, 17, "DATI GEOMETRICI ED ELASTICI");
  struct Row {
    int row;
    const char* label;
    const char* technical;
    const char* international;
  };
  const Row rows[] = {{6, "BASE", "m", "m"},
                      {8, "INERZIA", "m^4", "m^4"},
                      {10, "MODULO ELASTICO", "kg cm-\xFD", "N mm-\xFD"},
                      {12, "COSTANTE DI SOTTOFONDO", "kg cm-3", "N cm-3"},
                      {14, "NUMERO DI PILASTRI", "", ""}};
  for (const Row& r : rows) {
    write_at(con, r.row, 7, r.label);
    const std::string unit = e.technical() ? r.technical : r.international;
    if (!unit.empty()) write_at(con, r.row, 42, unit);
  }
  write_tag(con, 2);
  SoilBeamData& b = e.beam;
  // After a refused count the user goes on where the fault is.
  const int first_field = e.count_refused ? 5 : 1;
  const Move move = move_of(edit_numbers(con,
                                         {{&b.base_width, {6, 33, 8}},
                                          {&b.inertia, {8, 33, 8}},
                                          {&b.elastic_modulus, {10, 33, 8}},
                                          {&b.subgrade_constant, {12, 33, 8}},
                                          {&b.column_count, {14, 33, 2}}},
                                         first_field));
  e.count_refused = move == Move::forward && !whole_column_count(b.column_count);
  if (e.count_refused) {
    refuse_column_count(con);
    return Move::stay;
  }
  return move;
}

Move show_numbering_page(travi::Console& con, Entry& e) {
  start_page(con);
  write_at(con, 3, 17, "NUMERAZIONE DEI PILASTRI");
  write_at(con, 5, 7, "numero pilastro");
  write_tag(con, 3);
  std::vector<NumberField> fields;
  for (int i = 1; i <= e.n(); ++i) fields.push_back({&e.beam.column_number[i], {i + 6, 7, 3}});
  return move_of(edit_numbers(con, fields));
}

Move show_spans_page(travi::Console& con, Entry& e) {
  start_page(con);
  const int n = e.n();
  write_at(con, 3, 17, "LUCI CAMPATE");
  write_at(con, 5, 7, "sbalzo sinistro        m");
  for (int i = 1; i <= n - 1; ++i)
    write_at(con, 5 + i, 7,
             travi::format_with_picture("campata ## -##         m",
                                        {e.beam.column_number[i], e.beam.column_number[i + 1]}));
  write_at(con, n + 5, 7, "sbalzo destro          m");
  write_tag(con, 4);
  std::vector<NumberField> fields;
  for (int i = 1; i <= n + 1; ++i) fields.push_back({&e.beam.segment_length[i - 1], {i + 4, 24, 5}});
  return move_of(edit_numbers(con, fields));
}

// The uniform load alone, before the grid; returns the key that ended it
// (ENDED_BY_PGUP, 2 Enter, 3 PgDn).
int edit_uniform_load(travi::Console& con, Entry& e) {
  write_at(con, 1, 11, "Carico distribuito");
  write_at(con, 1, 36, e.technical() ? "t/m" : "kN/m");
  std::string text = number_field_text(e.beam.uniform_load, 5);
  const std::string before = text;
  int end = 0;
  std::string refusal;
  do {
    end = edit_masked_field(con, TEXT_FIELD, {travi::KEY_PGUP, travi::KEY_ENTER, travi::KEY_PGDN}, 1, 30, 5, "", text);
    refusal = travi::typed_number_refusal(text);
    if (!refusal.empty()) show_refusal(con, refusal);
  } while (!refusal.empty());
  take_back({&e.beam.uniform_load}, {before}, {text});
  travi::set_colours(con, 7, 0);
  travi::locate(con, 1, 30);
  travi::write_text(con, number_field_text(e.beam.uniform_load, 5), false);
  return end;
}

void draw_loads_heading(travi::Console& con, Entry& e) {
  for (int i = 1; i <= e.n(); ++i) {
    travi::locate(con, i + 6, 13);
    travi::write_number(con, e.beam.column_number[i], true);
  }
  write_at(con, 3, 17, "FORZE E MOMENTI CONCENTRATI");
  const std::string unit = e.technical() ? " (t" : "(kN";
  write_at(con, 5, 11,
           travi::format_with_picture("pilastro           forza\\ \\)         coppia\\ \\m)", {unit, unit}));
  write_tag(con, 5);
}

Move edit_loads_grid(travi::Console& con, Entry& e) {
  std::vector<int> screen_rows;
  std::vector<std::vector<std::string>> texts;
  for (int i = 1; i <= e.n(); ++i) {
    screen_rows.push_back(i + 6);
    texts.push_back({number_field_text(e.beam.column_force[i], 7), number_field_text(e.beam.column_couple[i], 7)});
  }
  const auto before = texts;
  const FormResult result = edit_grid(con, 1222, PAGE_KEYS, GRID_SLOTS, screen_rows, {31, 50}, {7, 7}, texts,
                                      travi::typed_number_refusal);
  if (result.changed) {
    for (int i = 1; i <= e.n(); ++i)
      take_back({&e.beam.column_force[i], &e.beam.column_couple[i]}, before[i - 1], texts[i - 1]);
  }
  return move_of(result.end_result);
}

Move show_loads_page(travi::Console& con, Entry& e) {
  start_page(con);
  if (edit_uniform_load(con, e) == ENDED_BY_PGUP) return Move::back;
  draw_loads_heading(con, e);
  return edit_loads_grid(con, e);
}

// The message that says why the data file would not open, or "" once it
// is written.
std::string write_data_file(travi::Console& con, Entry& e) {
  const std::string name = travi::without_trailing_blanks(e.data_file_name);
  if (std::string refusal = travi::open_or_say_why(con, DATA_CHANNEL, name, travi::Direction::replace); !refusal.empty()) return refusal;
  write_beam_data(con, DATA_CHANNEL, e.beam);
  travi::close_channel(con, DATA_CHANNEL);
  e.data_file_name = name;
  return "";
}

// The page keys and the legend's keys were put on F1 to F10 for the forms;
// left there, F1 would type their codes into the next prompt.
void clear_function_keys(travi::Console& con) {
  for (int k = 1; k <= 10; ++k) travi::assign_function_key(con, k, "");
}

int next_page(int page, Move move) {
  switch (move) {
    case Move::back: return page - 1;
    case Move::forward: return page + 1;
    case Move::stay: break;
  }
  return page;
}

}  // namespace

void enter_beam_data(travi::Console& con, int unit_system, std::string& data_file_name) {
  Entry e{unit_system, data_file_name, SoilBeamData{}, "", ""};
  int page = 1;
  while (page != 6) {
    switch (page) {
      case 1:
        show_files_page(con, e);
        // Every time page 1 is left with SI the stored beam replaces the
        // edits; an old file that would not open is asked for again.
        if (e.answer == "SI" && !load_old_file(con, e)) {
          e.files_field = 2;
          break;
        }
        e.files_field = 1;
        page = 2;
        break;
      case 2: page = next_page(page, show_geometry_page(con, e)); break;
      case 3: page = next_page(page, show_numbering_page(con, e)); break;
      case 4: page = next_page(page, show_spans_page(con, e)); break;
      default: page = next_page(page, show_loads_page(con, e)); break;
    }
  }
  // A name that would not open is asked for again: the beam typed stays.
  for (std::string refusal; !(refusal = write_data_file(con, e)).empty();) ask_data_file_name_again(con, e, refusal);
  clear_function_keys(con);
}

}  // namespace lorvante
