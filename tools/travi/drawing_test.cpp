// The drawings of the engine's results: every support, load and written
// value is a named part of the SVG, the three files are what they say, and
// an envelope is a shaded band.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "tools/travi/drawing.h"
#include "tools/travi/drawing_combinations.h"
#include "tools/travi/drawing_curves.h"
#include "tools/travi/drawing_numbers.h"
#include "tools/travi/drawing_output.h"
#include "tools/travi/drawing_smooth.h"
#include "tools/travi/drawing_svg_tags.h"
#include "tools/travi/drawing_test_beam.h"
#include "tests/test_support.h"

namespace travi::drawing {
namespace {

using test::FileSizeLimit;
using test::read_file;

// What the group with this id holds, or "" when there is none.
std::string part(const std::string& svg, const std::string& id) {
  const std::size_t start = svg.find("<g id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  int depth = 0;
  for (std::size_t at = start; at < svg.size();) {
    const std::size_t open = svg.find("<g", at), close = svg.find("</g>", at);
    if (close == std::string::npos) break;
    if (open < close) {
      ++depth, at = open + 2;
    } else {
      if (--depth == 0) return svg.substr(start, close - start);
      at = close + 4;
    }
  }
  return "";
}

// A drawn part: something painted inside the group.
bool drawn(const std::string& group) {
  return group.find("<path") != std::string::npos || group.find("<use") != std::string::npos;
}

TEST(Drawing, EverySupportAndLoadIsDrawnAndNamed) {
  const engine::Model model = testing::every_kind_beam();
  const std::string svg = results_svg(model, testing::made_up_results(model));
  const struct {
    const char* id;
    const char* kind;
  } parts[] = {
      {"support-1-fixed", "support fixed"},   {"support-2-pin", "support pin"},
      {"support-3-spring", "support spring"}, {"support-3-rotational-spring", "support rotational-spring"},
      {"support-4-guided", "support guided"}, {"load-1", "load udl"},
      {"load-2", "load patch"},               {"load-3", "load point"},
      {"load-4", "load couple"},              {"load-5", "load point"},
      {"load-6", "load couple"},              {"load-7", "load settlement"},
      {"foundation-2", "foundation"},         {"curve-M", "curve"},
      {"curve-V", "curve"},                   {"curve-w", "curve"},
  };
  for (const auto& p : parts) {
    const std::string group = part(svg, p.id);
    EXPECT_NE(group.find(std::string("class=\"") + p.kind + "\""), std::string::npos) << p.id;
    EXPECT_TRUE(drawn(group)) << p.id;
  }
  EXPECT_EQ(part(svg, "foundation-1"), "");  // the first span has no foundation
  EXPECT_NE(svg.find("data-text=\"-4\""), std::string::npos);  // the node couple's value
  EXPECT_NE(svg.find("<g id=\"title\" class=\"title\" data-text=\"Trave di prova &amp; &lt;tutto&gt;\">"),
            std::string::npos);
}

TEST(Drawing, ExtremesAndSupportValuesWrittenBesideTheCurves) {
  const engine::Model model = testing::every_kind_beam();
  const engine::Results results = testing::made_up_results(model);
  const std::string svg = results_svg(model, results);
  for (std::size_t i = 0; i < results.spans.size(); ++i) {
    const engine::SpanResult& s = results.spans[i];
    const std::string span = "-span-" + std::to_string(i + 1);
    for (const auto& [id, value] : {std::pair{"extreme-M-max" + span, s.M_max.value},
                                    {"extreme-M-min" + span, s.M_min.value},
                                    {"extreme-w-max" + span, s.w_max.value}}) {
      const std::string group = part(svg, id);
      EXPECT_NE(group.find("data-text=\"" + number_text(value, 4) + "\""), std::string::npos) << id;
      EXPECT_TRUE(drawn(group)) << id;
    }
  }
  // The moment at the fixed end, and both sides of the jump the made-up
  // shear does not have: one value at an inner support.
  EXPECT_NE(part(svg, "value-M-node-1").find(number_text(results.spans[0].M_left, 4)), std::string::npos);
  EXPECT_TRUE(drawn(part(svg, "value-V-node-2")));
  EXPECT_EQ(part(svg, "value-V-node-2-left"), "");
}

// A title may hold any character JSON can write, control characters too;
// XML has no way to write those, so they are shown as U+FFFD and the SVG
// stays a document a browser opens.
TEST(Drawing, ControlCharactersInATitleKeepTheSvgWellFormed) {
  engine::Model model = testing::every_kind_beam();
  model.title = "a\x07" "b\x1b[2J\tc";
  const std::string svg = results_svg(model, testing::made_up_results(model));
  for (char c : svg) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r');
  EXPECT_NE(svg.find("data-text=\"a\uFFFDb\uFFFD[2J\tc\""), std::string::npos);
  EXPECT_EQ(xml_escaped("<\x01&\x7f\"\r\n"), "&lt;\uFFFD&amp;\x7f&quot;\r\n");
}

TEST(Drawing, TaggingLeavesNoMarksAndBalancedGroups) {
  const engine::Model model = testing::every_kind_beam();
  const std::string svg = results_svg(model, testing::made_up_results(model));
  EXPECT_EQ(svg.find("fill-opacity:0.02"), std::string::npos);
  std::size_t opened = 0, closed = 0;
  for (std::size_t at = svg.find("<g"); at != std::string::npos; at = svg.find("<g", at + 1)) ++opened;
  for (std::size_t at = svg.find("</g>"); at != std::string::npos; at = svg.find("</g>", at + 1)) ++closed;
  EXPECT_EQ(opened, closed);
}

TEST(Drawing, FilesOfEveryFormatAskedFor) {
  const engine::Model model = testing::every_kind_beam();
  const std::string prefix = ::testing::TempDir() + "drawing_files";
  for (const char* ext : {".svg", ".png", ".pdf"}) std::filesystem::remove(prefix + ext);
  draw_results(model, testing::made_up_results(model), prefix, {true, true, true});
  EXPECT_EQ(read_file(prefix + ".svg").rfind("<?xml", 0), 0u);
  EXPECT_EQ(read_file(prefix + ".png").substr(1, 3), "PNG");
  EXPECT_EQ(read_file(prefix + ".pdf").rfind("%PDF-", 0), 0u);
  draw_results(model, testing::made_up_results(model), prefix + "_only", {false, false, true});
  EXPECT_FALSE(std::filesystem::exists(prefix + "_only.svg"));
  EXPECT_THROW(draw_results(model, testing::made_up_results(model), "/nonexistent/dir/x", {true, false, false}),
               std::runtime_error);
}

// A folder of this test's own (other runs of the tests may be going on
// beside it), removed with what it holds.
class OwnFolder {
 public:
  OwnFolder() {
    std::string pattern = ::testing::TempDir() + "drawing-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~OwnFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(Drawing, AFailedWriteLeavesTheFileAsItWas) {
  const engine::Model model = testing::every_kind_beam();
  const engine::Results results = testing::made_up_results(model);
  const OwnFolder folder;
  const std::string prefix = (folder / "cut_short").string();
  const struct {
    const char* ext;
    Formats formats;
  } cases[] = {{".svg", {true, false, false}}, {".png", {false, true, false}}, {".pdf", {false, false, true}}};
  for (const auto& c : cases) {
    const std::string path = prefix + c.ext;
    std::ofstream(path, std::ios::binary) << "the drawing before";
    try {
      const FileSizeLimit limit(512);
      draw_results(model, results, prefix, c.formats);
      ADD_FAILURE() << c.ext << " written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "File too large: " + path);
    }
    EXPECT_TRUE(read_file(path) == "the drawing before") << c.ext;  // not the start of the new one
    // No temporary left behind beside it: only the drawings of the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      EXPECT_EQ(entry.path().stem(), "cut_short") << c.ext << ": " << entry.path();
  }
}

// The temporary a drawing is written to is a file of its own: a link
// someone put at a name the drawing might use leads nowhere.
TEST(Drawing, ALinkBesideTheFileIsNotFollowed) {
  const engine::Model model = testing::every_kind_beam();
  const OwnFolder folder;
  std::ofstream(folder / "other.txt") << "not a drawing";
  std::filesystem::create_symlink("other.txt", folder / "beam.svg.part");
  draw_results(model, testing::made_up_results(model), (folder / "beam").string(), {true, false, false});
  EXPECT_EQ(read_file((folder / "other.txt").string()), "not a drawing");
  EXPECT_EQ(read_file((folder / "beam.svg").string()).rfind("<?xml", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "beam.svg.part"));
}

// A drawing reached through a symbolic link is written at the link's
// target, which keeps its permissions; the link stays a link.
TEST(Drawing, ThroughASymbolicLinkTheTargetIsWritten) {
  const engine::Model model = testing::every_kind_beam();
  const OwnFolder folder;
  std::ofstream(folder / "kept.svg") << "old";
  std::filesystem::permissions(folder / "kept.svg", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("kept.svg", folder / "beam.svg");
  draw_results(model, testing::made_up_results(model), (folder / "beam").string(), {true, false, false});
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "beam.svg"));
  EXPECT_EQ(read_file((folder / "kept.svg").string()).rfind("<?xml", 0), 0u);
  EXPECT_EQ(std::filesystem::status(folder / "kept.svg").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Drawing, EnvelopeIsAShadedBandBetweenItsCurves) {
  const engine::Model model = testing::every_kind_beam();
  Envelope envelope;
  envelope.name = "SLU";
  for (EnvelopeCurves* c : {&envelope.M, &envelope.V, &envelope.w})
    for (int k = 0; k <= 90; ++k) {
      c->x.push_back(k * 0.1);
      c->max.push_back(10 + std::sin(k * 0.1));
      c->min.push_back(-5 + std::cos(k * 0.1));
    }
  const std::string prefix = ::testing::TempDir() + "envelope";
  draw_envelope(model, envelope, prefix, {true, false, false});
  const std::string svg = read_file(prefix + ".svg");
  for (const char* id : {"envelope-M", "envelope-V", "envelope-w"}) EXPECT_TRUE(drawn(part(svg, id))) << id;
  EXPECT_EQ(part(svg, "curve-M"), "");
  envelope.V.min.pop_back();
  EXPECT_THROW(draw_envelope(model, envelope, prefix, {true, false, false}), std::invalid_argument);
}

// A curve goes straight up or down at a load inside a span, from the value
// just left of it to the value just right, and through a patch's end: drawn
// only through the evenly spaced points, the shear's jump under a force and
// the moment's under a couple would be slopes, and the kinks rounded.
TEST(Drawing, CurvesJumpAtTheLoadsInsideASpan) {
  using engine::LoadType;
  engine::Model model;
  const double L = 5, a = 1.234, b = 3.21, P = 30, C = 12, w = 7, from = 0.77;
  model.spans = {{L, 1e4, 0}};
  model.supports = {{true, false, 0, 0}, {true, false, 0, 0}};
  model.loads = {{LoadType::point, 0, P, 0, 0, a}, {LoadType::couple, 0, C, 0, 0, b},
                 {LoadType::patch, 0, w, from, L, 0}};
  model.points_per_span = 48;  // none of the loads on a point
  const std::vector<Panel> panels = result_panels(model, engine::solve(model));
  const auto goes = [](const std::vector<Sample>& curve, double x, double before, double after) {
    for (std::size_t k = 0; k + 1 < curve.size(); ++k)
      if (curve[k].x == x && curve[k + 1].x == x && std::fabs(curve[k].value - before) < 1e-9 &&
          std::fabs(curve[k + 1].value - after) < 1e-9)
        return true;
    return false;
  };
  const double R1 = (P * (L - a) - C + w * (L - from) * (L - from) / 2) / L;  // the left pin's reaction
  const double V_a = R1 - w * (a - from);
  EXPECT_TRUE(goes(panels[1].curve, a, V_a, V_a - P));
  const double M_b = R1 * b - P * (b - a) - w * (b - from) * (b - from) / 2;
  EXPECT_TRUE(goes(panels[0].curve, b, M_b, M_b + C));
  const auto through = [](const std::vector<Sample>& curve, double x, double value) {
    return std::any_of(curve.begin(), curve.end(),
                       [&](const Sample& s) { return s.x == x && std::fabs(s.value - value) < 1e-9; });
  };
  EXPECT_TRUE(through(panels[1].curve, from, R1));
}

// An envelope's curves, and the arrangements' behind them, go straight
// down under a force inside a span too: by the force itself, at every
// bound, when the other loads (a patterned uniform load here) have no jump
// there. Between the evenly spaced points they would be a slope.
TEST(Drawing, EnvelopesJumpAtTheLoadsInsideASpan) {
  using engine::LoadType;
  engine::Model model;
  const double a = 1.234, P = 30;
  model.spans = {{5, 1e4, 0}, {4, 1e4, 0}};
  model.supports.assign(3, {true, false, 0, 0});
  model.cases = {{"G", {{LoadType::point, 0, P, 0, 0, a}}, false},
                 {"Q", {{LoadType::udl, 0, 8, 0, 0, 0}, {LoadType::udl, 1, 8, 0, 0, 0}}, true}};
  model.combinations = {{"SLU", {{0, 1.0, 1.0}, {1, 0.0, 1.5}}}};
  model.points_per_span = 4;  // the drawing's own points, none of them at the force
  const std::vector<CombinationDrawing> drawings = combination_drawings(model, true);
  ASSERT_EQ(drawings.size(), 1u);
  const EnvelopeCurves& V = drawings[0].envelope.V;
  const auto jumps = [&](const std::vector<double>& values) {
    for (std::size_t k = 0; k + 1 < V.x.size(); ++k)
      if (V.x[k] == a && V.x[k + 1] == a) return std::fabs(values[k] - values[k + 1] - P) < 1e-9;
    return false;
  };
  EXPECT_TRUE(jumps(V.max));
  EXPECT_TRUE(jumps(V.min));
  ASSERT_FALSE(V.arrangements.empty());
  for (const std::vector<double>& arrangement : V.arrangements) EXPECT_TRUE(jumps(arrangement));
  EXPECT_TRUE(std::is_sorted(V.x.begin(), V.x.end()));
  // Every point of the envelope is still there, and the force's two sides besides.
  EXPECT_EQ(V.x.size(), 2 * (DRAWING_POINTS_PER_SPAN + 1) + 2u);
}

// A legend too long for the room beside its panel's title (an envelope's,
// on a page narrower than the files) goes on two lines, whole, where
// written on one it ran over the title.
TEST(Drawing, ALongLegendIsWrappedBesideItsTitle) {
  const engine::Model model = testing::every_kind_beam();
  Envelope envelope;
  for (EnvelopeCurves* c : {&envelope.M, &envelope.V, &envelope.w})
    for (int k = 0; k <= 10; ++k) c->x.push_back(k * 0.9), c->max.push_back(k), c->min.push_back(-k);
  const auto legend_lines = [&](double width) {
    const std::string svg = picture_svg(envelope_picture(model, envelope, width));
    std::vector<std::string> lines;
    for (int k = 1; !part(svg, "legend-M-" + std::to_string(k)).empty(); ++k) {
      const std::string group = part(svg, "legend-M-" + std::to_string(k));
      const std::size_t from = group.find("<title>") + 7;
      lines.push_back(group.substr(from, group.find("</title>") - from));
    }
    return lines;
  };
  const std::string whole = "envelope, maximum solid and minimum dashed; drawn on the tension side: sagging "
                            "(positive) moments below the axis";
  EXPECT_EQ(legend_lines(800), std::vector<std::string>{whole});
  const std::vector<std::string> narrow = legend_lines(480);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0] + " " + narrow[1], whole);
}

TEST(Drawing, NumbersInTheModelsUnits) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {{62.5, 4, "62.5"},       {-31.25, 4, "-31.25"},   {1234567, 4, "1234567"}, {0.012345, 4, "0.01235"},
               {-1e-20, 4, "-1e-20"},   {1.5e-13, 6, "1.5e-13"}, {0, 4, "0"},             {-0.00001, 2, "-1e-05"},
               {-0.0004, 1, "-0.0004"}, {9.99996, 4, "10"},      {-0.00004, 6, "-4e-05"}, {2.5e9, 3, "2.5e+09"}};
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value, c.digits), c.text) << c.value;
  EXPECT_EQ(nice_step(9, 5), 2);
  EXPECT_EQ(nice_step(0.07, 4), 0.02);
}

}  // namespace
}  // namespace travi::drawing
