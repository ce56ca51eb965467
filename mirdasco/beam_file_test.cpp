/*
 * Checks that a beam written to its data file has the expected bytes and that reading it gives the
 * same beam back. Beams are built in memory, passed to the writer or compared with what the reader
 * returns, and the files live on the fixture's in-memory disk. Hand-made file texts cover the
 * reader's limits: too many spans, an early end, odd span counts and bare LF line ends. The reader
 * closes its channel only when it succeeds, so tests that expect a throw must clear the open
 * channels before reading again.
 */
#include "mirdasco/beam_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "console/run_error.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using testing::fixture_path;
using testing::read_file;

// Fills the lists to MAX_SPANS, with commas in the heading that would split it into several items
// if it were not quoted.
BeamData sixteen_spans_with_commas() {
  BeamData b;
  b.heading = padded_heading("SEDICI, CAMPATE, CON VIRGOLE");
  b.span_count = 16;
  b.elastic_modulus = 31000.5f;
  for (int i = 1; i <= 16; ++i) {
    const float f = static_cast<float>(i);
    b.span_length[i] = 3.25f + f * 0.1f;
    b.web_width[i] = 30 + f;
    b.total_height[i] = 40.125f + f;
    b.flange_overhang[i] = i % 3 == 0 ? 0 : 0.5f * f;
    b.flange_thickness[i] = 12;
    // The small addend forces more digits: span 1 carries -0.24999, not -0.25.
    b.span_load[i] = -0.25f * f + 1e-5f;
  }
  // One more support than spans, so index 17 is used as well.
  for (int j = 1; j <= 17; ++j) {
    const float f = static_cast<float>(j);
    b.support_moment[j] = j % 2 == 0 ? -0.25f * f : 12345.6f - f;
  }
  b.support_moment[4] = 0.00012345f;  // exponent form
  return b;
}

// Compares exactly, without tolerance, so the text form must keep every float's value. Entries
// beyond the span count and the unit system are not compared.
void expect_same_beam(const BeamData& a, const BeamData& b) {
  EXPECT_EQ(a.heading, b.heading);
  EXPECT_EQ(a.span_count, b.span_count);
  EXPECT_EQ(a.elastic_modulus, b.elastic_modulus);
  const int n = static_cast<int>(a.span_count);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(a.span_length[i], b.span_length[i]) << i;
    EXPECT_EQ(a.web_width[i], b.web_width[i]) << i;
    EXPECT_EQ(a.total_height[i], b.total_height[i]) << i;
    EXPECT_EQ(a.flange_overhang[i], b.flange_overhang[i]) << i;
    EXPECT_EQ(a.flange_thickness[i], b.flange_thickness[i]) << i;
    EXPECT_EQ(a.span_load[i], b.span_load[i]) << i;
  }
  for (int j = 1; j <= n + 1; ++j) EXPECT_EQ(a.support_moment[j], b.support_moment[j]) << j;
}

// Each test works on files in memory.
class BeamFile : public ::testing::Test {
 protected:
  std::string written(const std::string& name) const { return f.platform.disk.content(name); }
  void put_file(const std::string& name, const std::string& bytes) { f.platform.disk.store(name, bytes); }
  // A fixture copied in under its own path, for the reader given that path.
  std::string stored_fixture(const std::string& name) {
    // The reader sees only the in-memory disk, so the real file's bytes are stored there first.
    put_file(fixture_path(name), read_file(fixture_path(name)));
    return fixture_path(name);
  }

  testing::ConsoleFixture f;
};

TEST_F(BeamFile, TheTwoSpanExampleIsWrittenByteForByteAndReadBack) {
  write_beam_file(f.con, "beam.dat", example_beam());
  EXPECT_EQ(written("beam.dat"), read_file(fixture_path("two_spans.dat")));

  BeamData read;
  read.unit_system = 2;
  // Reads the fixture, not the file just written, so an error shared by writer and reader cannot
  // cancel out.
  read_beam_file(f.con, stored_fixture("two_spans.dat"), read);
  expect_same_beam(read, example_beam());
  EXPECT_EQ(read.unit_system, 2);  // a file is read in the units of the run
  EXPECT_TRUE(f.con.channels.open.empty());
}

TEST_F(BeamFile, SixteenSpansWithCommasInTheHeadingComeBackUnchanged) {
  const BeamData beam = sixteen_spans_with_commas();
  write_beam_file(f.con, "long.dat   ", beam);  // trailing blanks are no part of the name
  const std::string bytes = written("long.dat");
  std::size_t line_ends = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++line_ends;
  // One heading line, 16 spans and 17 supports.
  EXPECT_EQ(line_ends, 34u);
  // 60 heading characters plus the two quotes.
  EXPECT_EQ(bytes.substr(0, 62), '"' + beam.heading + '"');

  BeamData read;
  read_beam_file(f.con, "long.dat", read);
  expect_same_beam(read, beam);
}

TEST_F(BeamFile, AOneSpanBeamHasFourLines) {
  BeamData beam = example_beam();
  beam.span_count = 1;
  // A value below 1 is written without its leading zero, as .5.
  beam.support_moment[2] = .5f;
  write_beam_file(f.con, "one.dat", beam);
  EXPECT_EQ(written("one.dat"), '"' + beam.heading + "\",1,300000\r\n5,30,60,0,0,2.5\r\n0\r\n.5\r\n");
}

TEST_F(BeamFile, ASecondWriteReplacesTheFile) {
  BeamData beam = example_beam();
  write_beam_file(f.con, "beam.dat", beam);
  // The second file is shorter, four lines after six, so leftovers of the first would show.
  beam.span_count = 1;
  write_beam_file(f.con, "beam.dat", beam);
  EXPECT_EQ(written("beam.dat"), '"' + beam.heading + "\",1,300000\r\n5,30,60,0,0,2.5\r\n0\r\n-1.5\r\n");
}

// The cases are 17 spans, two spans with only two of their three supports, and a first line
// lacking its third item.
TEST_F(BeamFile, BadFilesEndTheRun) {
  const std::string heading = '"' + padded_heading("X") + '"';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"too_many.dat", heading + ",17,300000\r\n"},
      {"short.dat", heading + ",2,300000\r\n5,30,60,0,0,2.5\r\n4.5,30,50,40,12,0\r\n0\r\n-1.5\r\n"},
      {"no_modulus.dat", heading + ",2\r\n"},
  };
  for (const auto& c : cases) {
    put_file(c.name, c.bytes);
    BeamData beam;
    EXPECT_THROW(read_beam_file(f.con, c.name, beam), travi::RunError) << c.name;
    // The throw skips the reader's close, and the next case opens the same channel.
    f.con.channels.open.clear();
  }
  BeamData beam;
  EXPECT_THROW(read_beam_file(f.con, "missing.dat", beam), travi::RunError);
}

// Page 2 asks for a count it can use before the pages go on.
TEST_F(BeamFile, ACountOfNoSpansOrAFractionIsReadAsItStands) {
  // Supports follow the whole part of count + 1: 0 gives one, -3 none, and 2.5 gives three after
  // two span lines.
  const std::string heading = '"' + padded_heading("X") + '"';
  const struct {
    const char* name;
    std::string bytes;
    float count;
    float last_moment;  // of the supports the count has
  } cases[] = {
      {"none.dat", heading + ",0,300000\r\n-7\r\n", 0, -7},
      {"negative.dat", heading + ",-3,300000\r\n", -3, 0},
      {"fraction.dat", heading + ",2.5,300000\r\n5,30,60,0,0,2.5\r\n4.5,30,50,40,12,0\r\n0\r\n-1.5\r\n4\r\n", 2.5f, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put_file(c.name, c.bytes);
    BeamData beam;
    read_beam_file(f.con, c.name, beam);
    EXPECT_EQ(beam.span_count, c.count);
    EXPECT_EQ(beam.elastic_modulus, 300000);
    // A negative count would give an index below 1, so entry 1 is checked to be still 0.
    EXPECT_EQ(beam.support_moment[c.count < 0 ? 1 : static_cast<int>(c.count) + 1], c.last_moment);
    EXPECT_TRUE(f.con.channels.open.empty());
  }
}

TEST_F(BeamFile, AFileEditedOnLinuxIsRead) {
  std::string bytes = read_file(fixture_path("two_spans.dat"));
  std::string lf_only;
  for (char c : bytes) {
    if (c != '\r') lf_only += c;
  }
  put_file("lf.dat", lf_only);
  BeamData read;
  read_beam_file(f.con, "lf.dat", read);
  expect_same_beam(read, example_beam());
}

}  // namespace
}  // namespace mirdasco
