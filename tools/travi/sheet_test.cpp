// The calculation sheet of solved models: every page renders, and the text
// of the PDF holds the title, every reaction and every span's extremes as
// the JSON results write them; the HTML holds the same tables and the
// drawing inline.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "tools/travi/sheet.h"
#include "tools/travi/sheet_content.h"
#include "tools/travi/sheet_models_test.h"
#include "tools/travi/sheet_test_support.h"

namespace travi::sheet {
namespace {



// Every value a checker looks up in the JSON results.
std::vector<std::string> values_to_find(const engine::Results& results) {
  std::vector<std::string> values;
  for (const engine::Reaction& r : results.reactions) values.insert(values.end(), {shown(r.force), shown(r.moment)});
  for (const engine::SpanResult& s : results.spans)
    for (const engine::Extreme* e : {&s.M_max, &s.M_min, &s.V_max, &s.V_min, &s.w_max})
      values.insert(values.end(), {shown(e->value), shown(e->x)});
  values.push_back(shown(results.equilibrium.residual));
  return values;
}


using testing::Command;
using testing::found_as_number;
using testing::run;

class Sheets : public ::testing::TestWithParam<testing::NamedModel> {};

TEST_P(Sheets, PdfRendersAndHoldsTheResults) {
  const engine::Model& model = GetParam().model;
  const engine::Results results = engine::solve(model);
  const std::string pdf = ::testing::TempDir() + "sheet_" + GetParam().name + ".pdf";
  write_sheet(model, results, {"2026-12-23", "travi test"}, pdf);
  const std::string pages = ::testing::TempDir() + "sheet_" + GetParam().name + "_page";
  ASSERT_EQ(run("pdftoppm -r 30 -png '" + pdf + "' '" + pages + "' 2>&1").status, 0);
  const Command text = run("pdftotext -raw '" + pdf + "' - 2>&1");
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find(model.title), std::string::npos);
  EXPECT_NE(text.out.find("2026-12-23"), std::string::npos);
  EXPECT_NE(text.out.find("travi test"), std::string::npos);
  for (const std::string& value : values_to_find(results))
    EXPECT_TRUE(found_as_number(text.out, value)) << value << " in " << GetParam().name;
  // Pages numbered "i / n", the last one n / n, and a PNG for each.
  const Command info = run("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'");
  const int count = std::stoi(info.out);
  EXPECT_GE(count, 2);
  for (int p = 1; p <= count; ++p) {
    EXPECT_NE(text.out.find(std::to_string(p) + " / " + std::to_string(count)), std::string::npos) << p;
  }
}

TEST_P(Sheets, HtmlHoldsTheTablesAndTheDrawing) {
  const engine::Model& model = GetParam().model;
  const engine::Results results = engine::solve(model);
  const std::string html = sheet_html(model, results, {"2026-12-23", "travi test"});
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  EXPECT_NE(html.find("<g id=\"curve-M\" class=\"curve\">"), std::string::npos);
  // A number in two boxes, cut at its decimal point.
  const std::string moment = shown(results.spans.front().M_max.value);
  const std::size_t point = moment.find('.');
  const std::string whole = moment.substr(0, point), rest = point == std::string::npos ? "" : moment.substr(point);
  EXPECT_NE(html.find(">" + whole + "</span><span class=\"rest\" style=\"min-width:"), std::string::npos) << moment;
  EXPECT_NE(html.find(">" + rest + "</span></td>"), std::string::npos) << moment;
}

INSTANTIATE_TEST_SUITE_P(Models, Sheets, ::testing::ValuesIn(testing::sheet_models()),
                         [](const auto& info) { return info.param.name; });

TEST(Sheet, ResultsReadAsTheEngineerMeansThem) {
  EXPECT_EQ(shown(44.999999999999986), "45");
  EXPECT_EQ(shown(-12.3456789), "-12.3457");
  EXPECT_EQ(shown(-0.0), "0");
  EXPECT_EQ(shown(1.5e-7), "1.5e-07");
}

TEST(Sheet, FormatFromTheFileName) {
  EXPECT_EQ(format_of("a.html"), SheetFormat::html);
  EXPECT_EQ(format_of("A.HTM"), SheetFormat::html);
  EXPECT_EQ(format_of("a.pdf"), SheetFormat::pdf);
  EXPECT_EQ(format_of("html"), SheetFormat::pdf);
}

TEST(Sheet, UnwritableFileNamesIt) {
  const testing::NamedModel m = testing::sheet_models().front();
  try {
    write_sheet(m.model, engine::solve(m.model), {"d", "v"}, "/nonexistent/dir/s.pdf");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/s.pdf"), std::string::npos);
  }
}

}  // namespace
}  // namespace travi::sheet
