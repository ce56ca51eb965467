// The exported diagrams: the curve through the programs' sample points on
// the programs' sides of the axis, the values at the columns and supports,
// and pictures that readers take.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <sstream>

#include "tools/batch_test_support.h"

namespace travi::batch_testing {
namespace {

std::vector<std::string> mark_values(const Diagram& d) {
  std::vector<std::string> values;
  for (const DiagramMark& m : d.marks) values.push_back(m.label + " " + m.value);
  return values;
}

TEST(Diagrams, LorvanteValuesAtTheColumns) {
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam(1));
  Console con(scratch);
  const auto diagrams = lorvante::beam_diagrams(lorvante::read_and_solve(con, "beam.dat", 1));
  ASSERT_EQ(diagrams.size(), 3u);
  const Diagram& moment = diagrams[0];
  EXPECT_EQ(moment.title, "MOMENTO FLETTENTE (tm)");
  EXPECT_TRUE(moment.positive_down);
  EXPECT_FALSE(diagrams[1].positive_down);
  // The jump of the -5 tm couple at column 2, of the 100 t force at column 1.
  EXPECT_EQ(mark_values(moment), (std::vector<std::string>{"P1 15.75", "P2 25.68 / 20.68"}));
  EXPECT_EQ(mark_values(diagrams[1]), (std::vector<std::string>{"P1 31.13 / -68.87", "P2 79.51 / -40.49"}));
  EXPECT_EQ(diagrams[2].unit, "cm");
  // From the axis at the left end through 3 + 6 + 3 sample points to the
  // axis at the right end.
  ASSERT_EQ(moment.curve.size(), 14u);
  EXPECT_EQ(moment.curve.front().x, 0);
  EXPECT_EQ(moment.curve.back().x, 7);
  EXPECT_EQ(moment.curve.back().value, 0);
  EXPECT_NEAR(diagrams[2].curve[1].value, 0.5634f, 1e-4);  // settlement at the left end, cm
}

TEST(Diagrams, MirdascoValuesAtTheSupports) {
  Scratch scratch;
  store(scratch, "beam.dat", two_spans(1));
  Console con(scratch);
  const auto diagrams = mirdasco::beam_diagrams(mirdasco::read_and_solve(con, "beam.dat", 1));
  ASSERT_EQ(diagrams.size(), 2u);
  EXPECT_EQ(mark_values(diagrams[0]), (std::vector<std::string>{"1 0.00", "2 -6.25", "3 0.00"}));
  EXPECT_EQ(mark_values(diagrams[1]), (std::vector<std::string>{"1 3.75", "2 -6.25 / 6.25", "3 -3.75"}));
  EXPECT_EQ(diagrams[0].curve.size(), 2u + 2 * 21);
  EXPECT_EQ(diagrams[1].curve.size(), 2u + 2 * 2);
  EXPECT_EQ(diagrams[0].subtitle, "TRAVE DI PROVA SU TRE APPOGGI");
}

Diagram small_diagram() {
  Diagram d;
  d.name = "momento";
  d.title = "MOMENTO FLETTENTE (tm)";
  d.subtitle = "A & B <C> \x85";
  d.marks_caption = "appoggi";
  d.unit = "tm";
  d.length = 4;
  d.positive_down = true;
  d.curve = {{0, 0}, {0, 0}, {2, 8}, {4, 0}, {4, 0}};
  d.marks = {{0, "1", "0.00"}, {4, "2", "0.00"}};
  return d;
}

// The points of the last path in the SVG group with this id: the curve's
// stroke, drawn after its filled area.
std::vector<std::pair<double, double>> stroke_points(const std::string& svg, const std::string& id) {
  const std::size_t group = svg.find("<g id=\"" + id + "\"");
  const std::size_t end = svg.find("</g>", group);
  const std::size_t d = svg.rfind(" d=\"", end);
  std::vector<std::pair<double, double>> points;
  if (group == std::string::npos || d == std::string::npos || d < group) return points;
  std::istringstream path(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
  std::string command;
  double x, y;
  while (path >> command)
    if ((command == "M" || command == "L") && path >> x >> y) points.push_back({x, y});
  return points;
}

TEST(Diagrams, SvgNamesItsTextsWithEverythingEscaped) {
  const std::string svg = diagram_svg(small_diagram());
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("class=\"title\" data-text=\"MOMENTO FLETTENTE (tm)\""), std::string::npos);
  EXPECT_NE(svg.find("data-text=\"A &amp; B &lt;C&gt; \xC3\xA0\""), std::string::npos);
  EXPECT_NE(svg.find("data-text=\"x da 0 a 4.00 m; min 0.00 tm, max 8.00 tm; sotto: appoggi e valori (tm)\""),
            std::string::npos);
  EXPECT_NE(svg.find("id=\"mark-value-2\" class=\"mark-value\" data-text=\"0.00\""), std::string::npos);
  EXPECT_NE(svg.find("id=\"scale-top\" class=\"scale\" data-text=\"-9.20\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(Diagrams, SvgCurveHangsBelowTheAxisForPositiveMoments) {
  // The axis is at y = 230 (y grows downward in SVG); the peak of 8 at
  // midspan is at the foot of the 1.15 x 8 window, y = 390.
  // cairo drops the repeated points at the ends.
  const auto points = stroke_points(diagram_svg(small_diagram()), "curve");
  ASSERT_EQ(points.size(), 3u);
  for (const auto& [x, y] : points) EXPECT_GE(y, 230 - 1e-9) << x;
  // cairo keeps coordinates in 1/256 of a point.
  EXPECT_NEAR(points[1].first, 420, 0.01);
  EXPECT_NEAR(points[1].second, 230 + 160 * 8 / (1.15 * 8), 0.01);
}

struct Picture {
  int width = 0, height = 0;
  std::vector<png_byte> rgb;
  int count(png_byte r, png_byte g, png_byte b, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width; ++x) {
        const png_byte* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        n += p[0] == r && p[1] == g && p[2] == b;
      }
    return n;
  }
};

Picture read_png(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

TEST(Diagrams, PngPictureOfTheDrawingSurface) {
  Scratch scratch;
  Console con(scratch);
  write_diagram_png(con, small_diagram(), "d.png");
  EXPECT_EQ(display_mode(con), 0);
  const Picture picture = read_png(scratch.disk.content("d.png"));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  // The curve (yellow) lies below the axis only: positive moments hang.
  const int axis_row = (48 + 400) / 2;
  EXPECT_EQ(picture.count(255, 255, 85, 48, axis_row - 1), 0);
  EXPECT_GT(picture.count(255, 255, 85, axis_row + 1, 400), 200);
  // Title and subtitle on the top two text rows.
  EXPECT_GT(picture.count(255, 255, 255, 0, 32), 100);
}

TEST(Diagrams, FilesForEveryDiagramAndPrefix) {
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::example_beam(1));
  const ToolRun run = run_tool(scratch, lorvante_tool(), {"--png", "a", "--svg", "b", "-o", "r.txt", "beam.dat"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"a_momento.png", "a_taglio.png", "a_abbassamento.png"})
    EXPECT_EQ(read_png(scratch.disk.content(name)).width, 640) << name;
  for (const char* name : {"b_momento.svg", "b_taglio.svg", "b_abbassamento.svg"})
    EXPECT_NE(scratch.disk.content(name).find("</svg>"), std::string::npos) << name;
}

}  // namespace
}  // namespace travi::batch_testing
