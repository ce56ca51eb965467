// Every beam data file the programs write, the programs and the batch
// tools read back to the same values: random and extreme beams through the
// real writers and readers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "console/number_text.h"
#include "console/run_error.h"
#include "console/typed_number.h"
#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

using Limits = std::numeric_limits<float>;

// Floats at the ends of the range and where the texts change form.
const float EXTREMES[] = {0.0f,         -0.0f,       Limits::max(),  -Limits::max(), Limits::min(),
                          -Limits::min(), Limits::denorm_min(), -Limits::denorm_min(), 9999999.0f, 10000000.0f,
                          1234567.5f,   0.1f,        -0.5f,          .0000001f,      8.589973e9f,
                          3.4028e38f,   1e-38f,      -1e30f};

class RandomValues {
 public:
  // A quarter each: a text typed into a field and let through by its check,
  // any finite bit pattern, an extreme, a value of everyday size.
  float any() {
    switch (pick(4)) {
      case 3:
        return typed();
      case 0: {
        float x;
        do x = std::bit_cast<float>(static_cast<std::uint32_t>(engine_())); while (!std::isfinite(x));
        return x;
      }
      case 1:
        return EXTREMES[pick(std::size(EXTREMES))];
      default:
        return std::uniform_real_distribution<float>(-1000, 1000)(engine_);
    }
  }
  int whole(int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine_); }
  // What a field of up to 8 characters takes: digits, a point, an exponent
  // of any size, now and then a comma.
  float typed() {
    const std::string characters = "0123456789.-E,";
    for (;;) {
      std::string text;
      for (int i = whole(1, 8); i > 0; --i) text += characters[pick(characters.size())];
      if (travi::typed_number_refusal(text).empty()) return travi::leading_number(text);
    }
  }
  std::string heading() {
    std::string text(60, ' ');
    for (char& c : text) {
      c = static_cast<char>(whole(32, 126));
      if (c == '"') c = ',';  // the quote cannot be typed: it is the ditto key
    }
    if (pick(2) == 0) text.replace(20, 40, 40, ' ');
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_); }
  std::mt19937 engine_{20261223};
};

// Within the rounding of the 7 significant digits the files hold.
void expect_read_back(float back, float written, const char* what, int i) {
  ASSERT_TRUE(std::isfinite(back)) << what << " " << i << ": " << written;
  EXPECT_NEAR(back, written, std::max(std::fabs(written) * 6e-7f, 3e-45f)) << what << " " << i;
}

lorvante::SoilBeamData random_soil_beam(RandomValues& r) {
  lorvante::SoilBeamData b;
  b.column_count = static_cast<float>(r.whole(1, lorvante::MAX_COLUMNS));
  b.base_width = r.any();
  b.inertia = r.any();
  b.elastic_modulus = r.any();
  b.subgrade_constant = r.any();
  b.uniform_load = r.any();
  for (int i = 0; i <= lorvante::MAX_COLUMNS; ++i) b.segment_length[i] = r.any();
  for (int i = 1; i <= lorvante::MAX_COLUMNS; ++i) {
    b.column_number[i] = r.any();
    b.column_force[i] = r.any();
    b.column_couple[i] = r.any();
  }
  return b;
}

void expect_same_soil_beam(const lorvante::SoilBeamData& back, const lorvante::SoilBeamData& b) {
  ASSERT_EQ(back.column_count, b.column_count);
  const int n = static_cast<int>(b.column_count);
  expect_read_back(back.base_width, b.base_width, "base", 0);
  expect_read_back(back.inertia, b.inertia, "inertia", 0);
  expect_read_back(back.elastic_modulus, b.elastic_modulus, "modulus", 0);
  expect_read_back(back.subgrade_constant, b.subgrade_constant, "subgrade", 0);
  expect_read_back(back.uniform_load, b.uniform_load, "load", 0);
  for (int i = 0; i <= n; ++i) expect_read_back(back.segment_length[i], b.segment_length[i], "segment", i);
  for (int i = 1; i <= n; ++i) {
    expect_read_back(back.column_number[i], b.column_number[i], "label", i);
    expect_read_back(back.column_force[i], b.column_force[i], "force", i);
    expect_read_back(back.column_couple[i], b.column_couple[i], "couple", i);
  }
}

// A beam the tool cannot solve is refused as such, never as a file it
// cannot read.
void expect_no_read_fault(const RunError& e) {
  for (const char* fault : {"not a number", "too large", "input past end of file", "column count", "span count"})
    EXPECT_EQ(e.fault().find(fault), std::string::npos) << e.what();
}

TEST(DataFileRoundTrip, LorvanteBeamsReadBackByTheProgramAndTheTool) {
  Scratch scratch;
  RandomValues r;
  for (int k = 0; k < 300; ++k) {
    SCOPED_TRACE(k);
    const lorvante::SoilBeamData beam = random_soil_beam(r);
    store(scratch, "beam.dat", beam);

    Console con(scratch);
    open_channel(con, 1, "beam.dat", Direction::input);
    expect_same_soil_beam(lorvante::read_beam_data(con, 1, 2), beam);
    close_channel(con, 1);

    try {
      expect_same_soil_beam(lorvante::read_and_solve(con, "beam.dat", 2).data, beam);
    } catch (const RunError& e) {
      expect_no_read_fault(e);
    }
  }
}

mirdasco::BeamData random_continuous_beam(RandomValues& r) {
  mirdasco::BeamData b;
  b.unit_system = 1;
  b.span_count = static_cast<float>(r.whole(1, mirdasco::MAX_SPANS));
  b.elastic_modulus = r.any();
  b.heading = r.heading();
  for (int i = 1; i <= mirdasco::MAX_SPANS; ++i) {
    for (auto* list : {&b.span_length, &b.web_width, &b.total_height, &b.flange_overhang, &b.flange_thickness,
                       &b.span_load})
      (*list)[i] = r.any();
  }
  for (int j = 1; j <= mirdasco::MAX_SPANS + 1; ++j) b.support_moment[j] = r.any();
  return b;
}

void expect_same_continuous_beam(const mirdasco::BeamData& back, const mirdasco::BeamData& b) {
  ASSERT_EQ(back.span_count, b.span_count);
  EXPECT_EQ(back.heading, b.heading);
  expect_read_back(back.elastic_modulus, b.elastic_modulus, "modulus", 0);
  const int n = static_cast<int>(b.span_count);
  for (int i = 1; i <= n; ++i) {
    expect_read_back(back.span_length[i], b.span_length[i], "span", i);
    expect_read_back(back.web_width[i], b.web_width[i], "B1", i);
    expect_read_back(back.total_height[i], b.total_height[i], "H1", i);
    expect_read_back(back.flange_overhang[i], b.flange_overhang[i], "B2", i);
    expect_read_back(back.flange_thickness[i], b.flange_thickness[i], "H2", i);
    expect_read_back(back.span_load[i], b.span_load[i], "load", i);
  }
  for (int j = 1; j <= n + 1; ++j) expect_read_back(back.support_moment[j], b.support_moment[j], "moment", j);
}

TEST(DataFileRoundTrip, MirdascoBeamsReadBackByTheProgramAndTheTool) {
  Scratch scratch;
  RandomValues r;
  for (int k = 0; k < 300; ++k) {
    SCOPED_TRACE(k);
    const mirdasco::BeamData beam = random_continuous_beam(r);
    store(scratch, "beam.dat", beam);

    Console con(scratch);
    mirdasco::BeamData back;
    mirdasco::read_beam_file(con, "beam.dat", back);
    expect_same_continuous_beam(back, beam);

    try {
      expect_same_continuous_beam(mirdasco::read_and_solve(con, "beam.dat", 1).beam, beam);
    } catch (const RunError& e) {
      expect_no_read_fault(e);
    }
  }
}

}  // namespace
}  // namespace travi::batch_testing
