#include "mirdasco/beam_file.h"

#include <cmath>

#include "console/channels.h"
#include "console/console.h"
#include "console/number_text.h"
#include "console/run_error.h"

namespace mirdasco {
namespace {

constexpr int DATA_CHANNEL = 1;

int whole_count(float span_count) { return static_cast<int>(span_count); }

// The lists hold 16 spans; a count outside 1..16, or a fraction, would read
// past them or leave the lines ambiguous.
void check_span_count(travi::Console& con, float span_count) {
  if (span_count >= 1 && span_count <= MAX_SPANS && span_count == std::floor(span_count)) return;
  throw travi::RunError("span count " + travi::free_number_text(span_count, false) +
                            " is not a whole number from 1 to " + std::to_string(MAX_SPANS),
                        con.channels.open.at(DATA_CHANNEL).name);
}

}  // namespace

void write_beam_file(travi::Console& con, const std::string& name, const BeamData& beam) {
  travi::open_channel(con, DATA_CHANNEL, name, travi::Direction::replace);
  travi::write_record(con, DATA_CHANNEL, {beam.heading, beam.span_count, beam.elastic_modulus});
  const int spans = whole_count(beam.span_count);
  for (int i = 1; i <= spans; ++i) {
    travi::write_record(con, DATA_CHANNEL,
                        {beam.span_length[i], beam.web_width[i], beam.total_height[i], beam.flange_overhang[i],
                         beam.flange_thickness[i], beam.span_load[i]});
  }
  const int supports = whole_count(beam.span_count) + 1;
  for (int j = 1; j <= supports; ++j) travi::write_record(con, DATA_CHANNEL, {beam.support_moment[j]});
  travi::close_channel(con, DATA_CHANNEL);
}

void read_beam_file(travi::Console& con, const std::string& name, BeamData& beam) {
  travi::open_channel(con, DATA_CHANNEL, name, travi::Direction::input);
  travi::read_items(con, DATA_CHANNEL, {&beam.heading, &beam.span_count, &beam.elastic_modulus});
  check_span_count(con, beam.span_count);
  const int spans = whole_count(beam.span_count);
  for (int i = 1; i <= spans; ++i) {
    travi::read_items(con, DATA_CHANNEL,
                      {&beam.span_length[i], &beam.web_width[i], &beam.total_height[i], &beam.flange_overhang[i],
                       &beam.flange_thickness[i], &beam.span_load[i]});
  }
  for (int j = 1; j <= spans + 1; ++j) travi::read_items(con, DATA_CHANNEL, {&beam.support_moment[j]});
  travi::close_channel(con, DATA_CHANNEL);
}

}  // namespace mirdasco
