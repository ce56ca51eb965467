#include "mirdasco/beam_file.h"

#include "console/channels.h"
#include "console/console.h"
#include "console/number_text.h"
#include "console/run_error.h"

namespace mirdasco {
namespace {

constexpr int DATA_CHANNEL = 1;

// The lines of a count as the loops from 1 to it take them: a count below
// 1 has none, a fraction its whole part.
int lines_for(float count) { return count < 1 ? 0 : static_cast<int>(count); }

// The lists hold 16 spans. A count of 0, a negative or a fractional one is
// read as it stands: page 2 then asks for a count it can use.
void check_span_count(travi::Console& con, float span_count) {
  if (span_count <= MAX_SPANS) return;
  throw travi::RunError("span count " + travi::free_number_text(span_count, false) + " is not a whole number from 1 to " +
                            std::to_string(MAX_SPANS),
                        con.channels.open.at(DATA_CHANNEL).name);
}

}  // namespace

void write_beam_file(travi::Console& con, const std::string& name, const BeamData& beam) {
  travi::open_channel(con, DATA_CHANNEL, name, travi::Direction::replace);
  travi::write_record(con, DATA_CHANNEL, {beam.heading, beam.span_count, beam.elastic_modulus});
  const int spans = lines_for(beam.span_count);
  for (int i = 1; i <= spans; ++i) {
    travi::write_record(con, DATA_CHANNEL,
                        {beam.span_length[i], beam.web_width[i], beam.total_height[i], beam.flange_overhang[i],
                         beam.flange_thickness[i], beam.span_load[i]});
  }
  const int supports = lines_for(beam.span_count + 1);
  for (int j = 1; j <= supports; ++j) travi::write_record(con, DATA_CHANNEL, {beam.support_moment[j]});
  travi::close_channel(con, DATA_CHANNEL);
}

void read_beam_file(travi::Console& con, const std::string& name, BeamData& beam) {
  travi::open_channel(con, DATA_CHANNEL, name, travi::Direction::input);
  travi::read_items(con, DATA_CHANNEL, {&beam.heading, &beam.span_count, &beam.elastic_modulus});
  check_span_count(con, beam.span_count);
  const int spans = lines_for(beam.span_count);
  for (int i = 1; i <= spans; ++i) {
    travi::read_items(con, DATA_CHANNEL,
                      {&beam.span_length[i], &beam.web_width[i], &beam.total_height[i], &beam.flange_overhang[i],
                       &beam.flange_thickness[i], &beam.span_load[i]});
  }
  const int supports = lines_for(beam.span_count + 1);
  for (int j = 1; j <= supports; ++j) travi::read_items(con, DATA_CHANNEL, {&beam.support_moment[j]});
  travi::close_channel(con, DATA_CHANNEL);
}

}  // namespace mirdasco
