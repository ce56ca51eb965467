/*
 * Runs the input pages, moving the beam's data between BeamData and the screen cells. show_page
 * picks a page; the page draws its layout, which yields the table of numbered fields, shows the
 * values entered before, lets field_loop edit until PgDn or PgUp, and reads the cells back into
 * the beam. The cells are the only copy of typed text, so each step reads them again. The table
 * also holds the exact number behind each shown value, and the progress counts in InputPages tell
 * which values exist to be shown.
 */
#include "mirdasco/pages.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/number_text.h"
#include "console/plain_text.h"
#include "console/screen.h"
#include "console/tones.h"
#include "console/typed_number.h"
#include "console/channels.h"
#include "console/open_fault.h"
#include "console/run_error.h"
#include "mirdasco/beam_file.h"
#include "mirdasco/start_up.h"

namespace mirdasco {
namespace {

const std::string YES_NO_REFUSAL = "Devi rispondere SI o NO";
const std::string VALUE_REFUSAL = "Valore non ammissibile ";

// The rows of a count: a count read from a file may be 0 or negative until
// page 2 has had it corrected.
int spans_of(const BeamData& beam) { return beam.span_count < 1 ? 0 : static_cast<int>(beam.span_count); }

// Drawing each kind of record; fields are only collected, painted later.
struct RecordDrawer {
  travi::Console& con;
  int rows;
  FieldTable& table;

  void operator()(const FieldList& list) const {
    table.fields.insert(table.fields.end(), list.fields.begin(), list.fields.end());
    // With a stride of 1 the ditto key takes the text of the field just before.
    table.row_stride = 1;
  }
  // Fields are added row by row, so column c of row j gets the number (j - 1) * columns + c, which
  // the page functions rely on.
  void operator()(const TableFields& fields) const {
    for (int j = 1; j <= rows; ++j) {
      for (const TableColumn& c : fields.columns) table.fields.push_back({fields.first_row + j - 1, c.column, c.width});
    }
    // A stride of one whole row makes the ditto key copy from the same column of the row above.
    table.row_stride = static_cast<int>(fields.columns.size());
  }
  void operator()(const Labels& labels) const {
    for (const Label& label : labels.labels) {
      travi::locate(con, label.row, label.column);
      travi::write_text(con, label.text, false);
    }
  }
  void operator()(const RowNumbers& numbers) const {
    for (int j = 1; j <= rows; ++j) {
      travi::locate(con, numbers.first_row + j - 1, numbers.column);
      travi::write_number(con, static_cast<float>(j), true);
    }
  }
  void operator()(const RowUnit& unit) const {
    for (int j = 1; j <= rows; ++j) {
      travi::locate(con, unit.first_row + j - 1, unit.column);
      travi::write_text(con, unit.text, false);
    }
  }
};

// Blanks fill up a short text so that nothing of an earlier value stays behind. A longer text is
// not cut, so callers must keep within the width.
void show_field(travi::Console& con, const FieldPlace& f, std::string text) {
  if (static_cast<int>(text.size()) < f.width) text.append(static_cast<std::size_t>(f.width) - text.size(), ' ');
  travi::set_colours(con, 0, 15);
  travi::locate(con, f.row, f.column);
  travi::write_text(con, text, true);
  travi::set_colours(con, 7, 0);
}

constexpr double REFUSAL_SECONDS = 0.5;
// A file's fault names the file and the reason: longer to read.
constexpr double FILE_FAULT_SECONDS = 2.5;

// Loading or saving the beam over a report would destroy one or the other.
const std::string DATA_IS_DESTINATION = "Il file dei dati \x8A quello dei risultati o dei diagrammi";

// Holds the program for the pause, then wipes the message. The two fixed refusals are 23
// characters long; a longer message is wiped over its own length.
void refuse(travi::Console& con, const std::string& message, double seconds = REFUSAL_SECONDS) {
  travi::locate(con, 25, 2);
  travi::write_text(con, message, false);
  travi::beep(con);
  travi::timed_pause(con, seconds);
  travi::locate(con, 25, 2);
  travi::write_text(con, std::string(std::max<std::size_t>(23, message.size()), ' '), false);
}

// Whether `name` is the file the results or the diagrams are written to.
bool is_destination(travi::Console& con, const std::string& name) {
  return travi::is_channel_file(con, RESULTS_CHANNEL, name) || travi::is_channel_file(con, DIAGRAM_CHANNEL, name);
}

// Case is ignored, but both cells must match: a lone "S" followed by a blank is refused.
bool yes_or_no(const std::string& text) {
  const std::string answer = travi::upper_case(text);
  return answer == "SI" || answer == "NO";
}

// A fractional count would leave the pages and the file without a whole
// number of rows, so it is refused like 0 or 17.
bool span_count_accepted(float value) { return value > 0 && value <= MAX_SPANS && value == std::floor(value); }

// Every field of pages 2 to 5 holds a number, but for the heading.
bool number_field(int page, int i) { return page >= 3 || (page == 2 && i != 3); }

// Moves p within 1 to field_count and returns 0 while the page goes on, or the step to another
// page. With 4 fields, Enter on field 4 gives 4 % 4 + 1 = 1, and Up on field 1 gives (4 - 2 + 1) %
// 4 + 1 = 4.
int next_page_step(int exit_code, int& p, int field_count) {
  switch (exit_code) {
    case EXIT_ENTER: p = p % field_count + 1; break;
    case EXIT_UP: p = (field_count - 2 + p) % field_count + 1; break;
    case EXIT_HOME: p = 1; break;
    case EXIT_PGDN: return +1;
    case EXIT_PGUP: return -1;
    default: break;  // refused: the same field again
  }
  return 0;
}

FieldTable start_page(travi::Console& con, int page, int unit_system, int rows) {
  FieldTable table = draw_layout(con, page_layout(page, unit_system), rows);
  // Painting comes after the labels, since the unit text of page 3 writes blanks in the normal
  // colours across the fields.
  paint_fields(con, table);
  return table;
}

// The maximum keeps a return to an earlier page from forgetting the later ones.
void mark_filled(PageProgress& progress, int page) { progress.pages_filled = std::max(progress.pages_filled, page); }

// An empty message means no fault; only then is the field number without meaning.
struct FileFault {
  int field = 0;  // of page 1, to edit again
  std::string message;
};

// Checks the names of page 1 and loads the stored beam when asked.
FileFault load_as_answered(travi::Console& con, InputPages& pages, BeamData& beam) {
  const PageAnswers& a = pages.answers;
  const bool load = a.load_answer == "SI";
  // Both names are checked before the file is read, so a name refused here leaves the beam as it
  // was.
  if (load && is_destination(con, a.load_file_name)) return {2, DATA_IS_DESTINATION};
  if (a.save_answer == "SI" && is_destination(con, a.save_file_name)) return {4, DATA_IS_DESTINATION};
  if (!load) return {};
  try {
    read_beam_file(con, a.load_file_name, beam);
  } catch (const travi::OpenError& fault) {
    // Only a failure to open leads back to the name in field 2; any other exception passes on to
    // the caller.
    return {2, travi::open_fault_message(fault)};
  }
  const int n = spans_of(beam);
  // A loaded beam counts as entered on all five pages. With 3 spans that is 3 rows of geometry, 3
  // of loads and 4 of moments, one for each support.
  pages.progress = {5, n, n, n + 1};
  return {};
}

// A name that cannot be used is said so, and edited again with the other
// answers kept on the screen.
int file_questions_page(travi::Console& con, InputPages& pages, BeamData& beam) {
  travi::clear_screen(con);
  const FieldTable table = start_page(con, 1, beam.unit_system, 0);
  for (int first_field = 1;;) {
    const int step = field_loop(con, pages.exit_keys, 1, table, first_field);
    PageAnswers& a = pages.answers;
    // Stored in capitals because load_as_answered compares with "SI" exactly.
    a.load_answer = travi::upper_case(read_field_text(con, table, 1));
    a.load_file_name = read_field_text(con, table, 2);
    a.save_answer = travi::upper_case(read_field_text(con, table, 3));
    a.save_file_name = read_field_text(con, table, 4);
    // Set back to 1, not raised: unless a beam is loaded next, page 2 comes up empty even if it
    // was filled before.
    pages.progress.pages_filled = 1;
    const FileFault fault = load_as_answered(con, pages, beam);
    if (fault.message.empty()) return step;
    refuse(con, fault.message, FILE_FAULT_SECONDS);
    first_field = fault.field;
  }
}

int general_data_page(travi::Console& con, InputPages& pages, BeamData& beam) {
  travi::clear_screen(con);
  FieldTable table = start_page(con, 2, beam.unit_system, 0);
  // Values must be shown before the field loop, which judges unchanged fields by the numbers the
  // table holds.
  if (pages.progress.pages_filled >= 2) {
    show_field_value(con, table, 1, beam.span_count);
    show_field_value(con, table, 2, beam.elastic_modulus);
    show_field_text(con, table, 3, beam.heading);
  }
  const int step = field_loop(con, pages.exit_keys, 2, table);
  beam.span_count = read_field_value(con, table, 1);
  beam.elastic_modulus = read_field_value(con, table, 2);
  beam.heading = read_field_text(con, table, 3);
  mark_filled(pages.progress, 2);
  return step;
}

int geometry_page(travi::Console& con, InputPages& pages, BeamData& beam) {
  const int n = spans_of(beam);
  travi::clear_screen(con);
  FieldTable table = start_page(con, 3, beam.unit_system, n);
  // Both limits count, as page 2 may have changed the number of spans. After 3 filled rows, 5
  // spans leave rows 4 and 5 empty, and 2 spans show just two.
  for (int j = 1; j <= n && j <= pages.progress.span_rows_filled; ++j) {
    // Row j owns the fields first + 1 to first + 5; row 2 has 6 to 10.
    const int first = (j - 1) * 5;
    show_field_value(con, table, first + 1, beam.span_length[j]);
    show_field_value(con, table, first + 2, beam.web_width[j]);
    show_field_value(con, table, first + 3, beam.total_height[j]);
    show_field_value(con, table, first + 4, beam.flange_overhang[j]);
    show_field_value(con, table, first + 5, beam.flange_thickness[j]);
  }
  const int step = field_loop(con, pages.exit_keys, 3, table);
  for (int j = 1; j <= n; ++j) {
    const int first = (j - 1) * 5;
    beam.span_length[j] = read_field_value(con, table, first + 1);
    beam.web_width[j] = read_field_value(con, table, first + 2);
    beam.total_height[j] = read_field_value(con, table, first + 3);
    beam.flange_overhang[j] = read_field_value(con, table, first + 4);
    beam.flange_thickness[j] = read_field_value(con, table, first + 5);
  }
  mark_filled(pages.progress, 3);
  // Not lowered when there are fewer spans now: the further rows are still in the beam and show
  // again if the count grows back.
  pages.progress.span_rows_filled = std::max(pages.progress.span_rows_filled, n);
  return step;
}

// Coming back from page 5 the screen is kept, so the moments stay beside
// the loads.
int load_page(travi::Console& con, InputPages& pages, BeamData& beam, int page_step) {
  const int n = spans_of(beam);
  // Coming forward, the screen of page 3 must go. Otherwise drawing the page again renews only its
  // own labels and fields.
  if (page_step == +1) travi::clear_screen(con);
  FieldTable table = start_page(con, 4, beam.unit_system, n);
  for (int j = 1; j <= n && j <= pages.progress.load_rows_filled; ++j)
    show_field_value(con, table, j, beam.span_load[j]);
  const int step = field_loop(con, pages.exit_keys, 4, table);
  for (int j = 1; j <= n; ++j) beam.span_load[j] = read_field_value(con, table, j);
  mark_filled(pages.progress, 4);
  pages.progress.load_rows_filled = std::max(pages.progress.load_rows_filled, n);
  return step;
}

// Drawn on the right half, beside the loads of page 4.
int moment_page(travi::Console& con, InputPages& pages, BeamData& beam) {
  // A beam of n spans rests on n + 1 supports, and each has its moment.
  const int supports = spans_of(beam) + 1;
  FieldTable table = start_page(con, 5, beam.unit_system, supports);
  for (int j = 1; j <= supports && j <= pages.progress.moment_rows_filled; ++j)
    show_field_value(con, table, j, beam.support_moment[j]);
  const int step = field_loop(con, pages.exit_keys, 5, table);
  for (int j = 1; j <= supports; ++j) beam.support_moment[j] = read_field_value(con, table, j);
  mark_filled(pages.progress, 5);
  pages.progress.moment_rows_filled = std::max(pages.progress.moment_rows_filled, supports);
  return step;
}

}  // namespace

FieldTable draw_layout(travi::Console& con, const std::vector<LayoutRecord>& records, int rows) {
  FieldTable table;
  // All records share one table. The row stride is that of the last field record, so a layout
  // should have a single one, as the five pages do.
  for (const LayoutRecord& record : records) std::visit(RecordDrawer{con, rows, table}, record);
  return table;
}

// Blanks every field, so values have to be shown after it. The colours go back to 7 on 0 for
// whatever is written next.
void paint_fields(travi::Console& con, const FieldTable& table) {
  travi::set_colours(con, 0, 15);
  for (const FieldPlace& f : table.fields) {
    for (int j = 0; j < f.width; ++j) {
      travi::locate(con, f.row, f.column + j);
      travi::write_text(con, " ", true);
    }
  }
  travi::set_colours(con, 7, 0);
}

// Gives the number only while the cells still read as they did when it was shown. One changed
// character drops it, and typing the same text again brings it back.
std::optional<float> FieldTable::held_value(int i, const std::string& text) const {
  const auto found = held.find(i);
  if (found == held.end() || found->second.text != text) return std::nullopt;
  return found->second.value;
}

void show_field_value(travi::Console& con, FieldTable& table, int i, float value) {
  const FieldPlace& f = table.field(i);
  std::string text = travi::number_text_within(value, f.width);
  // A number too long for the field shows as stars. Left untouched, they still stand for the exact
  // value, which is held below.
  if (text.empty()) text.assign(static_cast<std::size_t>(f.width), '*');
  show_field(con, f, text);
  // The text is read back from the cells, because that is what later comparisons see, padding
  // included.
  table.held[i] = HeldValue{read_field_text(con, table, i), value};
}

void show_field_text(travi::Console& con, const FieldTable& table, int i, const std::string& text) {
  show_field(con, table.field(i), text);
}

// The result has exactly the width of the field, trailing blanks included. The ditto key depends
// on this, as it copies only a text as long as the field.
std::string read_field_text(travi::Console& con, const FieldTable& table, int i) {
  const FieldPlace& f = table.field(i);
  std::string text;
  for (int j = 0; j < f.width; ++j) text += static_cast<char>(travi::read_cell(con, f.row, f.column + j));
  return text;
}

// An untouched field returns the number that was shown, not its possibly shortened text, so paging
// through does not change the beam.
float read_field_value(travi::Console& con, const FieldTable& table, int i) {
  const std::string text = read_field_text(con, table, i);
  return table.held_value(i, text).value_or(travi::leading_number(text));
}

// Returns the message to show, or an empty string when the field is accepted. A held number skips
// the check of the typed text, since its cells may be stars, but must still be in range.
std::string field_refusal(int page, int i, const std::string& text, std::optional<float> held) {
  if (number_field(page, i) && !held) {
    if (std::string refusal = travi::typed_number_refusal(text); !refusal.empty()) return refusal;
  }
  const float value = held.value_or(travi::leading_number(text));
  switch (page) {
    case 1:
      // File names are not judged here but when the whole page is left.
      return (i == 1 || i == 3) && !yes_or_no(text) ? YES_NO_REFUSAL : "";
    case 2: {
      if (i == 1) return span_count_accepted(value) ? "" : VALUE_REFUSAL;
      if (i == 2) return value > 0 ? "" : VALUE_REFUSAL;
      return "";
    }
    case 3: {
      // Fields are numbered across the rows: field 8 gives (8 - 1) % 5 + 1 = 3, the height H1 of
      // row 2. Length, B1 and H1 must be above 0, while B2 and H2 may be 0.
      const int column = (i - 1) % 5 + 1;
      const bool accepted = column <= 3 ? value > 0 : value >= 0;
      return accepted ? "" : VALUE_REFUSAL;
    }
    default:
      // Loads and moments may have either sign or be 0; being a number is enough.
      return "";
  }
}

// Edits field after field until an accepted one is left with PgDn or PgUp, and returns +1 or -1.
// The table must have at least one field. A refused field keeps the user on it whichever key ended
// the editing.
int field_loop(travi::Console& con, const ExitKeys& exit_keys, int page, const FieldTable& table, int first_field) {
  const int n = table.field_count();
  const int k = table.row_stride;
  int p = first_field;
  int page_step = 0;
  while (page_step == 0) {
    // The same column one row up, the last row for the first.
    const int q = (n - k - 1 + p) % n + 1;
    // With 15 fields in rows of 5, field 7 takes its ditto from (15 - 5 - 1 + 7) % 15 + 1 = 2, and
    // field 2 from 12 in the last row. Read anew each time, as the source may just have been
    // edited.
    const std::string ditto_text = read_field_text(con, table, q);
    const FieldPlace& f = table.field(p);
    int exit_code = edit_field(con, exit_keys, f.row, f.column, f.width, ditto_text);
    const std::string text = read_field_text(con, table, p);
    const std::string refusal = field_refusal(page, p, text, table.held_value(p, text));
    if (!refusal.empty()) {
      refuse(con, refusal);
      // 0 is no exit code, so next_page_step changes neither the field nor the page.
      exit_code = 0;
    }
    page_step = next_page_step(exit_code, p, n);
  }
  return page_step;
}

// Rebuilds page 1 with the stored answers and has only the save name edited, until it is not the
// file of the results or the diagrams. The rest of the page stays as answered.
void ask_save_name_again(travi::Console& con, InputPages& pages, const std::string& message) {
  travi::clear_screen(con);
  // The unit system given here has no effect, as page 1 shows no units.
  const FieldTable table = start_page(con, 1, 2, 0);
  const PageAnswers& a = pages.answers;
  const std::string answers[] = {a.load_answer, a.load_file_name, a.save_answer, a.save_file_name};
  for (int i = 1; i <= 4; ++i) show_field_text(con, table, i, answers[i - 1]);
  refuse(con, message, FILE_FAULT_SECONDS);
  const FieldPlace& f = table.field(4);
  for (;;) {
    // The exit code is not used: any exit key confirms the name. The ditto text comes from field
    // 3, two characters against the ten of the name, so the ditto key is refused.
    edit_field(con, pages.exit_keys, f.row, f.column, f.width, read_field_text(con, table, 3));
    pages.answers.save_file_name = read_field_text(con, table, 4);
    if (!is_destination(con, pages.answers.save_file_name)) return;
    refuse(con, DATA_IS_DESTINATION, FILE_FAULT_SECONDS);
  }
}

// Passes on the step with which the page was left, +1 or -1. The step given in matters to page 4
// alone, which decides by it whether to clear the screen.
int show_page(travi::Console& con, InputPages& pages, BeamData& beam, int page, int page_step) {
  switch (page) {
    case 1: return file_questions_page(con, pages, beam);
    case 2: return general_data_page(con, pages, beam);
    case 3: return geometry_page(con, pages, beam);
    case 4: return load_page(con, pages, beam, page_step);
    default: return moment_page(con, pages, beam);
  }
}

}  // namespace mirdasco
