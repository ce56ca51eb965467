/*
 * Turns a soil beam into the records of its data file and back, and asks for the two names a run
 * needs. Writer and reader walk one order: the section values with the column count, n column
 * numbers, n + 1 segment lengths, the subgrade constant with the uniform load, then n pairs of
 * force and couple. A change to one side needs the same change on the other. The prompts edit a
 * padded field until its check takes the name.
 */
#include "lorvante/beam_file.h"

#include <cmath>

#include "console/channels.h"
#include "console/console.h"
#include "console/number_text.h"
#include "console/plain_text.h"
#include "console/run_error.h"
#include "console/screen.h"
#include "console/units.h"
#include "lorvante/masked_field.h"
#include "lorvante/refusal.h"

namespace lorvante {

namespace {

// Drops a fraction, so it relies on a whole count within the lists; the reader has checked it by
// then, the writer takes it from its caller.
int group_size(float column_count) { return static_cast<int>(column_count); }

std::string channel_name(travi::Console& con, int channel) {
  const auto found = con.channels.open.find(channel);
  return found == con.channels.open.end() ? std::string() : found->second.name;
}

// Every list is sized for MAX_COLUMNS; a count outside 1..15 (or a
// fraction) would read past them or leave the groups ambiguous.
void check_column_count(travi::Console& con, int channel, float column_count) {
  // NaN fails the first comparison and is refused too; 2.5 passes the range but differs from its
  // floor, 2.
  if (column_count >= 1 && column_count <= MAX_COLUMNS && column_count == std::floor(column_count)) return;
  throw travi::RunError("column count " + travi::free_number_text(column_count, false) +
                            " is not a whole number from 1 to " + std::to_string(MAX_COLUMNS),
                        channel_name(con, channel));
}

}  // namespace

void write_beam_data(travi::Console& con, int channel, const SoilBeamData& beam) {
  travi::write_record(con, channel, {beam.base_width, beam.inertia, beam.elastic_modulus, beam.column_count});
  const int n = group_size(beam.column_count);
  for (int i = 1; i <= n; ++i) travi::write_record(con, channel, {beam.column_number[i]});
  // Starts at 0: index 0 is the left overhang, 1 to n - 1 are the spans, n is the right overhang.
  for (int i = 0; i <= n; ++i) travi::write_record(con, channel, {beam.segment_length[i]});
  travi::write_record(con, channel, {beam.subgrade_constant, beam.uniform_load});
  for (int i = 1; i <= n; ++i) travi::write_record(con, channel, {beam.column_force[i], beam.column_couple[i]});
}

SoilBeamData read_beam_data(travi::Console& con, int channel, int unit_system) {
  SoilBeamData beam;
  travi::read_items(con, channel, {&beam.base_width, &beam.inertia, &beam.elastic_modulus, &beam.column_count});
  // Must come before the loops, which take their bounds from this count.
  check_column_count(con, channel, beam.column_count);
  const int n = group_size(beam.column_count);
  for (int i = 1; i <= n; ++i) travi::read_items(con, channel, {&beam.column_number[i]});
  for (int i = 0; i <= n; ++i) travi::read_items(con, channel, {&beam.segment_length[i]});
  travi::read_items(con, channel, {&beam.subgrade_constant, &beam.uniform_load});
  for (int i = 1; i <= n; ++i) travi::read_items(con, channel, {&beam.column_force[i], &beam.column_couple[i]});
  // The file holds the values as entered, so the same 300000 becomes 3000000 in unit system 1 and
  // 300000000 in 2.
  beam.modulus_internal = travi::internal_modulus(beam.elastic_modulus, unit_system);
  beam.subgrade_internal = travi::internal_subgrade(beam.subgrade_constant);
  return beam;
}

std::string fit_to_width(const std::string& text, float width) {
  // The test keeps a negative width out of the cast, where the result would be undefined; 12.7
  // gives 12.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() > w) return text.substr(0, w);
  return text + std::string(w - text.size(), ' ');
}

namespace {

constexpr int NAME_WIDTH = 12;

// One name field of the prompt, ended by Enter alone; the final content is
// shown again in the normal colours and returned without its filling blanks.
// A name its check refuses is edited again.
std::string ask_name(travi::Console& con, int row, const std::string& initial, const NameCheck& check) {
  std::string field = fit_to_width(initial, NAME_WIDTH);
  for (;;) {
    edit_masked_field(con, TEXT_FIELD, {travi::KEY_ENTER}, row, 50, NAME_WIDTH, "", field);
    travi::set_colours(con, 7, 0);
    travi::locate(con, row, 50);
    travi::write_text(con, field, true);
    const std::string name = travi::without_trailing_blanks(field);
    // An empty check takes the name; calling it would throw std::bad_function_call.
    const std::string refusal = check ? check(name) : "";
    if (refusal.empty()) return name;
    // The field still holds the refused text, so the next round corrects it.
    show_refusal(con, refusal);
  }
}

}  // namespace

std::string ask_file_names(travi::Console& con, std::string& data_file_name, const NameCheck& data_check,
                           const NameCheck& destination_check) {
  travi::clear_screen(con);
  travi::locate(con, 10, 11);
  travi::write_text(con, "Nome del file che contiene i dati", false);
  // The name is both offer and result: one longer than 12 characters comes back cut even when
  // Enter is pressed at once.
  data_file_name = ask_name(con, 10, data_file_name, data_check);
  travi::locate(con, 13, 11);
  travi::write_text(con, "Unita` di uscita ?", true);
  travi::locate(con, 14, 11);
  travi::write_text(con, "CON=schermo, PRN=stampante, oppure nome di un file", true);
  return ask_name(con, 13, "", destination_check);
}

}  // namespace lorvante
