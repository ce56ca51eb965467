#include "mirdasco/diagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/channels.h"
#include "console/console.h"
#include "console/graphics.h"
#include "console/platform/headless.h"
#include "console/screen.h"
#include "mirdasco/report_test_beams.h"
#include "mirdasco/solver.h"
#include "mirdasco/test_support.h"

namespace mirdasco {
namespace {

using testing::fixture_path;
using testing::read_file;

namespace fs = std::filesystem;

BeamData with_support_moment(BeamData beam, int support, float moment) {
  beam.support_moment[support] = moment;
  return beam;
}

BeamResults solved(const BeamData& beam) {
  BeamResults results;
  solve_beam(beam, results);
  return results;
}

// Every frame shown, with the virtual time at which it was shown.
class WatchingPlatform : public travi::HeadlessPlatform {
 public:
  void show_graphics(const travi::Framebuffer& frame) override {
    travi::HeadlessPlatform::show_graphics(frame);
    shown_at.push_back(elapsed);
  }
  std::vector<double> shown_at;
};

struct Drawing {
  WatchingPlatform platform;
  travi::Console con{platform};
  const std::vector<travi::Framebuffer>& frames() const { return platform.graphics_frames; }
};

// The hard copy as a printer expects it, built directly from the pixels:
// line spacing 24/216, then one ESC K band of 400 columns per byte column
// of the screen, bottom row first, each byte twice; spacing back to 36/216.
std::string copy_of(const travi::Framebuffer& f) {
  std::string bytes = {27, 51, 24};
  for (int column = 0; column < 80; ++column) {
    bytes += {27, 75, static_cast<char>(144), 1};
    for (int row = 199; row >= 0; --row) {
      unsigned byte = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (f.at(8 * column + bit, row) != 0) byte |= 0x80u >> bit;
      bytes.append(2, static_cast<char>(byte));
    }
    bytes += "\r\n";
  }
  return bytes + std::string{27, 51, 36};
}

// The picture itself, kept beside the copy: a binary PBM, 1 = lit.
std::string pbm_of(const travi::Framebuffer& f) {
  std::string bytes = "P4\n640 200\n";
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 80; ++column) {
      unsigned byte = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (f.at(8 * column + bit, row) != 0) byte |= 0x80u >> bit;
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

// The pixels of text row 1 with only `text` written at its start.
std::vector<std::uint8_t> text_band(int mode, const std::string& text) {
  travi::HeadlessPlatform platform;
  travi::Console con(platform);
  travi::set_display_mode(con, mode);
  travi::locate(con, 1, 1);
  travi::write_text(con, text, false);
  const travi::Framebuffer& f = con.surface.frame;
  const int rows = travi::mode_info(mode)->cell_height;
  return {f.pixels.begin(), f.pixels.begin() + rows * f.width};
}

std::vector<std::uint8_t> band_of(const travi::Framebuffer& f, int mode) {
  const int rows = travi::mode_info(mode)->cell_height;
  return {f.pixels.begin(), f.pixels.begin() + rows * f.width};
}

long lit_count(const travi::Framebuffer& f) {
  return static_cast<long>(f.pixels.size()) - std::count(f.pixels.begin(), f.pixels.end(), 0);
}

struct Case {
  const char* name;
  BeamData beam;
  float total_length, longest_span, moment_peak, moment_half_height, shear_peak, shear_half_height;
};

// Half-heights: peak x total / longest x 0.16 / 0.212 (twice that for the
// shear), raised to the peak.
std::vector<Case> cases() {
  return {
      {"two equal spans", equal_spans(2, 5, 2), 10, 5, 6.25f, 9.43396f, 6.25f, 18.86792f},
      // 0.755 q L^2 / 8 is below the peak, so the peak itself is the height.
      {"single loaded span", equal_spans(1, 4, 3), 4, 4, 6, 6, 6, 9.05660f},
      {"three equal spans", equal_spans(3, 4, 1), 12, 4, 2, 4.52830f, 2.4f, 10.86792f},
      {"moment at the left end", with_support_moment(equal_spans(1, 4, 0), 1, 4), 4, 4, 4, 4, 1, 1.50943f},
      {"no load", equal_spans(2, 5, 0), 10, 5, 0, 0, 0, 0},
  };
}

TEST(DiagramScale, PeaksAndHalfHeights) {
  for (const Case& c : cases()) {
    const DiagramScale s = diagram_scale(c.beam, solved(c.beam));
    EXPECT_FLOAT_EQ(s.total_length, c.total_length) << c.name;
    EXPECT_FLOAT_EQ(s.longest_span, c.longest_span) << c.name;
    EXPECT_NEAR(s.moment_peak, c.moment_peak, 1e-5f) << c.name;
    EXPECT_NEAR(s.moment_half_height, c.moment_half_height, 1e-4f) << c.name;
    EXPECT_NEAR(s.shear_peak, c.shear_peak, 1e-5f) << c.name;
    EXPECT_NEAR(s.shear_half_height, c.shear_half_height, 1e-4f) << c.name;
  }
}

// A diagram as the lines it should consist of, in logical coordinates,
// over the window the diagram should have.
struct Segment {
  double x1, y1, x2, y2;
};
struct Expected {
  double left, right, half_height;
  std::vector<Segment> segments;
  double px(double x) const { return (x - left) / (right - left) * 639; }
  double py(double y) const { return (half_height - y) / (2 * half_height) * 199; }
};

// Axis, a triangle under every support (1/25 of the half-height tall, 1/25
// of the length wide) and the polyline through `points`, from and back to
// the axis.
Expected expected_diagram(const BeamData& beam, double total, double half_height, const std::vector<std::pair<double, double>>& points) {
  const double h = half_height > 0 ? half_height : 1;
  Expected e{-0.02 * total, 1.02 * total, h, {{0, 0, total, 0}}};
  double xs = 0;
  for (int i = 0; i <= static_cast<int>(beam.span_count); ++i) {
    if (i > 0) xs += beam.span_length[i];
    const double w = total / 50, t = h / 25;
    e.segments.push_back({xs, 0, xs - w, -t});
    e.segments.push_back({xs - w, -t, xs + w, -t});
    e.segments.push_back({xs + w, -t, xs, 0});
  }
  std::pair<double, double> from{0, 0};
  for (const auto& to : points) {
    e.segments.push_back({from.first, from.second, to.first, to.second});
    from = to;
  }
  e.segments.push_back({from.first, from.second, total, 0});
  return e;
}

// The moment, plotted downward for sagging, at twentieths of each span.
std::vector<std::pair<double, double>> moment_points(const BeamData& beam, const BeamResults& r) {
  std::vector<std::pair<double, double>> points;
  double xs = 0;
  for (int i = 1; i <= static_cast<int>(beam.span_count); ++i) {
    const double L = beam.span_length[i], q = beam.span_load[i];
    points.emplace_back(xs, -r.moment_left[i]);
    for (int j = 1; j <= 20; ++j) {
      const double x = L * j / 20;
      points.emplace_back(xs + x, -(r.shear_left[i] * x - q * x * x / 2 + r.moment_left[i]));
    }
    xs += L;
  }
  return points;
}

std::vector<std::pair<double, double>> shear_points(const BeamData& beam, const BeamResults& r) {
  std::vector<std::pair<double, double>> points;
  double xs = 0;
  for (int i = 1; i <= static_cast<int>(beam.span_count); ++i) {
    points.emplace_back(xs, r.shear_left[i]);
    points.emplace_back(xs + beam.span_length[i], r.shear_right[i]);
    xs += beam.span_length[i];
  }
  return points;
}

double distance_to(const Expected& e, const Segment& s, double x, double y) {
  const double ax = e.px(s.x1), ay = e.py(s.y1), bx = e.px(s.x2), by = e.py(s.y2);
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool lit_near(const travi::Framebuffer& f, double x, double y) {
  for (long py = std::lround(y) - 1; py <= std::lround(y) + 1; ++py)
    for (long px = std::lround(x) - 1; px <= std::lround(x) + 1; ++px)
      if (px >= 0 && px < f.width && py >= 0 && py < f.height && f.at(static_cast<int>(px), static_cast<int>(py)) != 0) return true;
  return false;
}

// Every lit pixel lies on one of the lines, and every line is drawn from
// end to end: nothing is missing, misplaced or scaled wrongly.
void expect_drawing(const travi::Framebuffer& f, const Expected& e, const std::string& what) {
  ASSERT_EQ(f.mode, 2) << what;
  int stray = 0, missing = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (f.at(x, y) == 0) continue;
      double nearest = 1e9;
      for (const Segment& s : e.segments) nearest = std::min(nearest, distance_to(e, s, x, y));
      stray += nearest > 1.5;
    }
  }
  for (const Segment& s : e.segments) {
    const double steps = 4 * std::max(std::abs(e.px(s.x2) - e.px(s.x1)), std::abs(e.py(s.y2) - e.py(s.y1)));
    for (double k = 0; k <= steps; ++k) {
      const double t = steps > 0 ? k / steps : 0;
      missing += !lit_near(f, e.px(s.x1 + t * (s.x2 - s.x1)), e.py(s.y1 + t * (s.y2 - s.y1)));
    }
  }
  EXPECT_EQ(stray, 0) << what << ": lit pixels off the diagram";
  EXPECT_EQ(missing, 0) << what << ": unlit points of the diagram";
}

TEST(DrawDiagrams, MomentThenShearWithAxisSupportsAndSteps) {
  for (const Case& c : cases()) {
    const BeamResults r = solved(c.beam);
    Drawing run;
    ASSERT_TRUE(travi::set_display_mode(run.con, 12));
    draw_diagrams(run.con, c.beam, r, 12, "CON", 2);
    ASSERT_EQ(run.frames().size(), 2u) << c.name;
    expect_drawing(run.frames()[0], expected_diagram(c.beam, c.total_length, c.moment_half_height, moment_points(c.beam, r)),
                   std::string(c.name) + ", moment");
    expect_drawing(run.frames()[1], expected_diagram(c.beam, c.total_length, c.shear_half_height, shear_points(c.beam, r)),
                   std::string(c.name) + ", shear");
    EXPECT_EQ(travi::display_mode(run.con), 0) << c.name;
  }
}

// Spot checks on the two-span beam by hand: the hogging moment over the
// middle support is drawn above the axis, the sagging peaks (9/64 q L^2 at
// 3/8 L from the ends) below it, and the middle reaction as a step of the
// shear from -6.25 to +6.25.
TEST(DrawDiagrams, TwoSpansByHand) {
  const BeamData beam = equal_spans(2, 5, 2);
  Drawing run;
  ASSERT_TRUE(travi::set_display_mode(run.con, 2));
  draw_diagrams(run.con, beam, solved(beam), 2, "CON", 2);
  ASSERT_EQ(run.frames().size(), 2u);
  const travi::Framebuffer& moment = run.frames()[0];
  const Expected m{-0.2, 10.2, 9.43396, {}};
  EXPECT_TRUE(lit_near(moment, m.px(5), m.py(6.25)));
  EXPECT_TRUE(lit_near(moment, m.px(1.875), m.py(-3.515625)));
  EXPECT_TRUE(lit_near(moment, m.px(8.125), m.py(-3.515625)));
  EXPECT_FALSE(lit_near(moment, m.px(2.5), m.py(0.5)));

  const travi::Framebuffer& shear = run.frames()[1];
  const Expected v{-0.2, 10.2, 18.86792, {}};
  for (double y = -6.25; y <= 6.25; y += 0.1) EXPECT_TRUE(lit_near(shear, v.px(5), v.py(y))) << y;
  EXPECT_TRUE(lit_near(shear, v.px(0), v.py(3.75)));
  EXPECT_TRUE(lit_near(shear, v.px(10), v.py(-3.75)));
}

class HardCopyTest : public ::testing::Test {};

// Results and diagrams to the same file: both copies follow the report on
// channel 2, at once, with no pause, each the copy of the diagram as drawn.
TEST_F(HardCopyTest, BothCopiesFollowOnTheResultsChannel) {
  const BeamData beam = equal_spans(2, 5, 2);
  Drawing run;
  travi::open_channel(run.con, 2, "RISULT.TXT", travi::Direction::output);
  travi::print_to(run.con, 2, {"FINE RISULTATI"}, true);
  ASSERT_TRUE(travi::set_display_mode(run.con, 2));
  draw_diagrams(run.con, beam, solved(beam), 2, "RISULT.TXT", 2);
  travi::close_channel(run.con, 2);

  ASSERT_EQ(run.frames().size(), 2u);
  const std::string moment = read_file(fixture_path("two_spans_moment.prn"));
  const std::string shear = read_file(fixture_path("two_spans_shear.prn"));
  ASSERT_EQ(moment.size(), 32486u);
  ASSERT_EQ(shear.size(), 32486u);
  EXPECT_EQ(moment, copy_of(run.frames()[0]));
  EXPECT_EQ(shear, copy_of(run.frames()[1]));
  EXPECT_EQ(pbm_of(run.frames()[0]), read_file(fixture_path("two_spans_moment.pbm")));
  EXPECT_EQ(pbm_of(run.frames()[1]), read_file(fixture_path("two_spans_shear.pbm")));
  EXPECT_TRUE(run.platform.disk.content("RISULT.TXT") == "FINE RISULTATI\r\n" + moment + shear);
  EXPECT_EQ(run.platform.elapsed, 0);
  EXPECT_EQ(travi::display_mode(run.con), 0);
}

// A diagram file of its own: channel 3 gets the copies, byte for byte as a
// printer would, and the results channel nothing more.
TEST_F(HardCopyTest, SeparateDiagramChannel) {
  const BeamData beam = equal_spans(2, 5, 2);
  Drawing run;
  travi::open_channel(run.con, 2, "RISULT.TXT", travi::Direction::output);
  travi::open_channel(run.con, 3, "DIAGR.PRN", travi::Direction::output);
  travi::print_to(run.con, 2, {"FINE RISULTATI"}, true);
  ASSERT_TRUE(travi::set_display_mode(run.con, 2));
  draw_diagrams(run.con, beam, solved(beam), 2, "DIAGR.PRN", 3);
  travi::close_channel(run.con, 3);
  travi::close_channel(run.con, 2);
  EXPECT_EQ(run.platform.disk.content("RISULT.TXT"), "FINE RISULTATI\r\n");
  EXPECT_TRUE(run.platform.disk.content("DIAGR.PRN") ==
              read_file(fixture_path("two_spans_moment.prn")) + read_file(fixture_path("two_spans_shear.prn")));
}

// On the screen only: no byte anywhere, each diagram shown for the pause,
// drawn on the two-colour screen whatever mode was found.
TEST_F(HardCopyTest, ScreenOnlyPausesAfterEachDiagram) {
  const BeamData beam = equal_spans(2, 5, 2);
  Drawing run;
  travi::open_channel(run.con, 2, "RISULT.TXT", travi::Direction::output);
  ASSERT_TRUE(travi::set_display_mode(run.con, 12));
  draw_diagrams(run.con, beam, solved(beam), 12, "CON", 2);
  travi::close_channel(run.con, 2);
  EXPECT_EQ(run.platform.disk.content("RISULT.TXT"), "");
  ASSERT_EQ(run.frames().size(), 2u);
  EXPECT_EQ(pbm_of(run.frames()[0]), read_file(fixture_path("two_spans_moment.pbm")));
  EXPECT_EQ(pbm_of(run.frames()[1]), read_file(fixture_path("two_spans_shear.pbm")));
  EXPECT_EQ(run.platform.shown_at, (std::vector<double>{0, DIAGRAM_PAUSE_SECONDS}));
  EXPECT_DOUBLE_EQ(run.platform.elapsed, 2 * DIAGRAM_PAUSE_SECONDS);
  EXPECT_EQ(travi::display_mode(run.con), 0);
}

// An adapter with mode 3 alone draws there, refuses the copy on the screen
// and pauses; nothing reaches the diagram file.
TEST_F(HardCopyTest, ModeThreeRefusesTheCopy) {
  const BeamData beam = equal_spans(2, 5, 2);
  Drawing run;
  run.platform.accept_modes({3});
  travi::open_channel(run.con, 3, "DIAGR.PRN", travi::Direction::output);
  ASSERT_TRUE(travi::set_display_mode(run.con, 3));
  draw_diagrams(run.con, beam, solved(beam), 3, "DIAGR.PRN", 3);
  travi::close_channel(run.con, 3);
  EXPECT_EQ(run.platform.disk.content("DIAGR.PRN"), "");

  // Each diagram is shown, then again with the message over it.
  ASSERT_EQ(run.frames().size(), 4u);
  const auto refusal = text_band(3, "Impossibile inviare il diagramma all'unita` prescelta");
  for (int k : {0, 2}) {
    const travi::Framebuffer& plain = run.frames()[k];
    const travi::Framebuffer& with_message = run.frames()[k + 1];
    EXPECT_EQ(plain.mode, 3);
    EXPECT_GT(lit_count(plain), 1000) << k;
    const auto band = band_of(plain, 3);
    EXPECT_EQ(std::count(band.begin(), band.end(), 0), static_cast<long>(band.size())) << k;
    EXPECT_EQ(band_of(with_message, 3), refusal) << k;
    EXPECT_TRUE(std::equal(plain.pixels.begin() + band.size(), plain.pixels.end(),
                           with_message.pixels.begin() + band.size()))
        << "the diagram stays under the message";
  }
  EXPECT_DOUBLE_EQ(run.platform.elapsed, 2 * DIAGRAM_PAUSE_SECONDS);
  EXPECT_EQ(travi::display_mode(run.con), 0);
}

}  // namespace
}  // namespace mirdasco
