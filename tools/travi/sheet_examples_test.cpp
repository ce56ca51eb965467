// The calculation sheet of every engine example, made by the travi
// command: every page renders, and the sheet's text holds the title, every
// reaction and every span's extremes as the JSON results of `travi solve`
// write them: of the top-level loads, of each case, and each combination's
// envelope with the patterns that give its extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/travi/sheet_content.h"
#include "tools/travi/sheet_test_support.h"

namespace {

namespace fs = std::filesystem;
using travi::sheet::testing::Command;
using travi::sheet::testing::found_as_number;
using travi::sheet::testing::run;
using travi::sheet::shown;


std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The number texts after "key": wherever the key stands in the JSON.
std::vector<std::string> numbers_of(const std::string& json, const std::string& key) {
  std::vector<std::string> numbers;
  const std::string quoted = "\"" + key + "\":";
  for (std::size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1)) {
    std::size_t start = json.find_first_not_of(' ', at + quoted.size());
    const std::size_t end = json.find_first_not_of("-+.0123456789eE", start);
    if (end > start) numbers.push_back(json.substr(start, end - start));
  }
  return numbers;
}

// The part of the text from `from` up to `to` (or its end), after `at`.
std::string part(const std::string& json, const std::string& from, const std::string& to, std::size_t at = 0) {
  const std::size_t start = json.find(from, at);
  if (start == std::string::npos) return "";
  return json.substr(start, json.find(to, start + from.size()) - start);
}

// A pattern as the sheet writes it: the JSON's list, quotes and line
// breaks left out ("[1, 3]", "[n2]").
std::string pattern_text(const std::string& list) {
  std::string items, item;
  for (char c : list.substr(1)) {
    if (c == ',' || c == ']') {
      items += (items.empty() ? "" : ", ") + item, item.clear();
      if (c == ']') break;
    } else if (c != ' ' && c != '\n' && c != '"') {
      item += c;
    }
  }
  return "[" + items + "]";
}

// What the sheet shows of each combination's envelope: the reactions'
// bounds, and each span's extremes of M, V and w, their abscissae and
// patterns.
void envelope_values(const std::string& combinations, std::vector<std::string>& values,
                     std::vector<std::string>& patterns) {
  for (std::size_t at = combinations.find("\"reactions\":"); at != std::string::npos;
       at = combinations.find("\"reactions\":", at + 1)) {
    const std::string reactions = part(combinations, "\"reactions\":", "\"spans\":", at);
    for (const char* key : {"max", "min"})
      for (const std::string& v : numbers_of(reactions, key)) values.push_back(v);
    const std::string spans = part(combinations, "\"spans\":", "\"points\":", at);
    for (const char* key : {"M_max", "M_min", "V_max", "V_min", "w_max", "w_min"})
      for (std::size_t e = spans.find(std::string("\"") + key + "\":"); e != std::string::npos;
           e = spans.find(std::string("\"") + key + "\":", e + 1)) {
        const std::string extreme = spans.substr(e, spans.find('}', e) - e);
        for (const char* field : {"x", "value"})
          for (const std::string& v : numbers_of(extreme, field)) values.push_back(v);
        const std::size_t list = extreme.find("\"pattern\":");
        if (list != std::string::npos) patterns.push_back(pattern_text(extreme.substr(extreme.find('[', list))));
      }
  }
}

std::string text_of(const std::string& json, const std::string& key) {
  const std::string quoted = "\"" + key + "\":";
  const std::size_t at = json.find(quoted);
  if (at == std::string::npos) return "";
  const std::size_t open = json.find_first_not_of(' ', at + quoted.size());
  if (open == std::string::npos || json[open] != '"') return "";
  return json.substr(open + 1, json.find('"', open + 1) - open - 1);
}


std::vector<fs::path> examples() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TRAVI_SOURCE_DIR) / "examples" / "engine"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ExampleSheets, RenderAndHoldTheResultsOfTheJson) {
  const std::string travi = std::string(TRAVI_BINARY_DIR) + "/bin/travi";
  const fs::path scratch = fs::path(::testing::TempDir()) / "example_sheets";
  fs::create_directories(scratch);
  ASSERT_FALSE(examples().empty());
  for (const fs::path& example : examples()) {
    SCOPED_TRACE(example.filename().string());
    const fs::path json = scratch / example.stem().concat(".json");
    const fs::path pdf = scratch / example.stem().concat(".pdf");
    ASSERT_EQ(run(travi + " solve '" + example.string() + "' -o '" + json.string() + "'").status, 0);
    ASSERT_EQ(run(travi + " report '" + example.string() + "' -o '" + pdf.string() + "'").status, 0);
    ASSERT_EQ(run("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (scratch / example.stem()).string() + "'").status,
              0);
    const Command text = run("pdftotext -raw '" + pdf.string() + "' -");
    ASSERT_EQ(text.status, 0);
    // The single-case tables are of the top-level loads, on the sheet when
    // the model has them or has no cases (the examples write their "loads"
    // before their "cases").
    const std::string model = read_file(example);
    const std::size_t cases_at = model.find("\"cases\":");
    const bool top_level = cases_at == std::string::npos || model.substr(0, cases_at).find("\"loads\":") != std::string::npos;
    const std::string whole = read_file(json);
    const std::string results = whole.substr(0, whole.find("\"cases\":"));
    const std::string title = text_of(results, "title");
    // A long title goes on over lines of its own.
    std::string one_line = text.out;
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    EXPECT_NE(one_line.find(title.empty() ? "Beam" : title), std::string::npos) << title;
    std::vector<std::string> values, patterns;
    const std::string cases = part(whole, "\"cases\":", "\"combinations\":");
    for (const char* key : {"force", "moment", "value"}) {
      const auto found = numbers_of(top_level ? results + cases : cases, key);
      values.insert(values.end(), found.begin(), found.end());
    }
    envelope_values(part(whole, "\"combinations\":", "\"combinations\":"), values, patterns);
    EXPECT_FALSE(values.empty());
    // The sheet writes results to six significant digits.
    for (const std::string& value : values)
      EXPECT_TRUE(found_as_number(text.out, shown(std::stod(value)))) << value;
    for (const std::string& pattern : patterns) EXPECT_NE(text.out.find(pattern), std::string::npos) << pattern;
    if (model.find("\"pattern\":") != std::string::npos) {
      EXPECT_FALSE(patterns.empty());
    }
  }
}

}  // namespace
