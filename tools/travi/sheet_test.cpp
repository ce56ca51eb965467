// The calculation sheet of solved models: every page renders, and the text
// of the PDF holds the title, every reaction and every span's extremes as
// the JSON results write them; the HTML holds the same tables and the
// drawing inline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  // The values pass through shown, so they are compared as rounded text and not as doubles.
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

// Runs the command line tools pdftoppm, pdftotext and pdfinfo, which must be installed. The
// model's name in the paths keeps the outputs of the models apart.
TEST_P(Sheets, PdfRendersAndHoldsTheResults) {
  const engine::Model& model = GetParam().model;
  const engine::Results results = engine::solve(model);
  const std::string pdf = ::testing::TempDir() + "sheet_" + GetParam().name + ".pdf";
  write_sheet(model, results, {"2026-12-23", "travi test"}, pdf);
  const std::string pages = ::testing::TempDir() + "sheet_" + GetParam().name + "_page";
  // Only the exit status counts, so a coarse 30 dpi will do. The assertion ends the test here, as
  // the text checks mean nothing for a file that does not render.
  ASSERT_EQ(run("pdftoppm -r 30 -png '" + pdf + "' '" + pages + "' 2>&1").status, 0);
  // With -raw the text comes in the order it was drawn, not in a reconstructed page layout.
  const Command text = run("pdftotext -raw '" + pdf + "' - 2>&1");
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find(model.title), std::string::npos);
  EXPECT_NE(text.out.find("2026-12-23"), std::string::npos);
  EXPECT_NE(text.out.find("travi test"), std::string::npos);
  for (const std::string& value : values_to_find(results))
    EXPECT_TRUE(found_as_number(text.out, value)) << value << " in " << GetParam().name;
  // Pages numbered "i / n", the last one n / n, and a PNG for each.
  const Command info = run("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'");
  // sed leaves just the number. If pdfinfo printed none, stoi throws and the test fails.
  const int count = std::stoi(info.out);
  // A drawing opens a page of its own, so with the title block's page there are at least two.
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
  // A declaration left inside the page would mean that inline_svgs had not cut it off.
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  EXPECT_NE(html.find("<g id=\"curve-M\" class=\"curve\">"), std::string::npos);
  // A number in two boxes, cut at its decimal point.
  const std::string moment = shown(results.spans.front().M_max.value);
  // "12.5" is cut into "12" and ".5"; "45" has no point and leaves the rest empty. The strings
  // looked for below repeat the markup numeric_cell writes, so the two must change together.
  const std::size_t point = moment.find('.');
  const std::string whole = moment.substr(0, point), rest = point == std::string::npos ? "" : moment.substr(point);
  EXPECT_NE(html.find(">" + whole + "</span><span class=\"rest\" style=\"min-width:"), std::string::npos) << moment;
  EXPECT_NE(html.find(">" + rest + "</span></td>"), std::string::npos) << moment;
}

// Runs both tests above for every model and names them after it, instead of by number.
INSTANTIATE_TEST_SUITE_P(Models, Sheets, ::testing::ValuesIn(testing::sheet_models()),
                         [](const auto& info) { return info.param.name; });

// Two spans with a patterned case Q and two combinations, with top-level
// loads or without.
engine::Model combined_model(bool top_level_loads) {
  engine::Model m;
  m.title = "Two spans, cases";
  m.spans = {{6, 20000, 0}, {6, 20000, 0}};
  m.supports = {testing::pin(), testing::pin(), testing::pin()};
  if (top_level_loads) m.loads = {{engine::LoadType::point, 0, 5, 0, 0, 3}};
  m.cases = {{"Q", {{engine::LoadType::udl, 0, 10, 0, 0, 0}, {engine::LoadType::udl, 1, 10, 0, 0, 0}}, true}};
  // The first number picks the case, here Q; then come its favourable and unfavourable factors.
  // ULS has 0 and 1.5, while SLS has 1 for both, which the sheet shows as a single "1".
  m.combinations = {{"ULS", {{0, 0, 1.5}}}, {"SLS", {{0, 1, 1}}}};
  return m;
}

std::vector<std::string> titles(const std::vector<Table>& tables) {
  std::vector<std::string> out;
  for (const Table& t : tables) out.push_back(t.title);
  return out;
}

bool has(const std::vector<std::string>& titles, const std::string& title) {
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The same checks run with and without top-level loads. The tables of the case and of the
// combinations must be there both times; "Loads" and "Node displacements" only when such loads
// exist.
TEST(Sheet, CasesAndCombinationsHaveTheirTablesAndDrawings) {
  for (bool top_level : {true, false}) {
    SCOPED_TRACE(top_level);
    const engine::Model model = combined_model(top_level);
    const engine::Results results = engine::solve(model);
    const Content content = content_of(model, results, {"d", "v"});
    const std::vector<std::string> model_tables = titles(content.model), result_tables = titles(content.results);
    EXPECT_EQ(has(model_tables, "Loads"), top_level);
    EXPECT_TRUE(has(model_tables, "Loads of case Q (patterned: each span loaded or not)"));
    EXPECT_EQ(has(result_tables, "Node displacements"), top_level);
    EXPECT_TRUE(has(result_tables, "Extremes of the spans, case Q"));
    EXPECT_TRUE(has(result_tables, "Reactions, envelope of ULS"));
    EXPECT_TRUE(has(result_tables, "Extremes of the spans, envelope of SLS"));
    // Relies on the combinations being the last of the model's tables. The title is asserted
    // first, so that rows of another table are not compared by mistake.
    const Table& factors = content.model.back();
    ASSERT_EQ(factors.title, "Combinations");
    EXPECT_EQ(factors.rows, (std::vector<std::vector<std::string>>{{"ULS", "Q", "favourable 0, unfavourable 1.5"},
                                                                   {"SLS", "Q", "1"}}));
    // One drawing of the top-level loads when there are any, and one
    // envelope for each combination.
    const std::string html = sheet_html(model, results, {"d", "v"});
    std::size_t drawings = 0;
    // Starting again at + 1 steps past the tag just found, otherwise the loop would find it for
    // ever.
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++drawings;
    EXPECT_EQ(drawings, top_level ? 3u : 2u);
    EXPECT_NE(html.find("Two spans, cases - SLS"), std::string::npos);
  }
}

// A title longer than the page goes on over lines of its own in the title
// block, whole; cut short in the drawings' titles and in the footer, where
// the page number stays clear of it: no word runs past the right margin.
TEST(Sheet, ALongTitleStaysOnThePage) {
  // The model is copied because the list it comes from is a temporary that is gone after this
  // line.
  engine::Model model = testing::sheet_models().front().model;
  model.title = "Trave continua su cinque campate, asse B, piano terzo, con sbalzo e carichi variabili "
                "ripartiti, verifica agli stati limite";
  const std::string pdf = ::testing::TempDir() + "sheet_long_title.pdf";
  write_sheet(model, engine::solve(model), {"2026-12-23", "travi test"}, pdf);
  // With -bbox the words come as XML, one to a line, with their boxes in points and y growing
  // downwards.
  const Command words = run("pdftotext -bbox '" + pdf + "' - 2>&1");
  ASSERT_EQ(words.status, 0) << words.out;
  struct Word {
    double left, top, right;
    std::string text;
  };
  std::vector<std::vector<Word>> pages;
  std::istringstream lines(words.out);
  for (std::string line; std::getline(lines, line);) {
    // A page element starts a new list, and the words that follow belong to it until the next one.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    // sscanf gives 3 only when all three coordinates were read, which passes over every line that
    // is not a word. The leading blank in the format accepts any indentation.
    Word w{};
    if (pages.empty() ||
        std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\"", &w.left, &w.top, &w.right) != 3)
      continue;
    // The text lies between the end of the opening tag and the next tag.
    const std::size_t open = line.find('>') + 1;
    w.text = line.substr(open, line.find('<', open) - open);
    pages.back().push_back(w);
  }
  ASSERT_GE(pages.size(), 2u);
  // The same figures as PAGE_WIDTH and MARGIN in sheet_pdf.cpp; a change there has to be made here
  // too.
  const double page_width = 595.276, margin = 48;
  std::vector<Word> block;
  for (const Word& w : pages[0])
    if (w.top < 160) block.push_back(w);
  // Puts the words in reading order. Tops within one point count as the same line, since fonts of
  // different sizes need not give equal tops.
  std::sort(block.begin(), block.end(), [](const Word& a, const Word& b) {
    return std::fabs(a.top - b.top) > 1 ? a.top < b.top : a.left < b.left;
  });
  std::string title_block;
  // Single blanks join the words across line ends, so a wrapped title reads as one string again.
  // The label stands before its first line only and does not split it.
  for (const Word& w : block) title_block += w.text + " ";
  EXPECT_NE(title_block.find(model.title), std::string::npos) << title_block;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<Word> footer;
    for (const Word& w : pages[p]) {
      // The right margin is at 547.276; the half point allows for rounding.
      EXPECT_LE(w.right, page_width - margin + 0.5) << "'" << w.text << "' on page " << p + 1;
      // The footer is written at 783.89 and the flowing content stops at 765.89, so 770 divides
      // the two.
      if (w.top > 770) footer.push_back(w);
    }
    // With no words the comparison of pairs below would pass without checking anything.
    ASSERT_FALSE(footer.empty());
    // The footer is a single line, so two words are apart when one ends before the other begins.
    for (std::size_t a = 0; a < footer.size(); ++a)
      for (std::size_t b = a + 1; b < footer.size(); ++b)
        EXPECT_TRUE(footer[a].right <= footer[b].left || footer[b].right <= footer[a].left)
            << "'" << footer[a].text << "' over '" << footer[b].text << "'";
  }
}

// Numbers are shown with six significant digits: rounding noise disappears, minus zero loses its
// sign, and very small values turn to an exponent.
TEST(Sheet, ResultsReadAsTheEngineerMeansThem) {
  EXPECT_EQ(shown(44.999999999999986), "45");
  EXPECT_EQ(shown(-12.3456789), "-12.3457");
  EXPECT_EQ(shown(-0.0), "0");
  EXPECT_EQ(shown(1.5e-7), "1.5e-07");
}

// The ending decides, in capitals or not. A name without a dot has no ending, so "html" gives a
// PDF like any other name.
TEST(Sheet, FormatFromTheFileName) {
  EXPECT_EQ(format_of("a.html"), SheetFormat::html);
  EXPECT_EQ(format_of("A.HTM"), SheetFormat::html);
  EXPECT_EQ(format_of("a.pdf"), SheetFormat::pdf);
  EXPECT_EQ(format_of("html"), SheetFormat::pdf);
}

TEST(Sheet, UnwritableFileNamesIt) {
  const testing::NamedModel m = testing::sheet_models().front();
  try {
    // The directory does not exist, so writing must fail, and the message has to name the path.
    // FAIL is reached only if nothing was thrown.
    write_sheet(m.model, engine::solve(m.model), {"d", "v"}, "/nonexistent/dir/s.pdf");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/s.pdf"), std::string::npos);
  }
}

}  // namespace
}  // namespace travi::sheet
