// The CSV and JSON exports carry every result exactly as the solver holds
// it, in documents that standard readers take.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/batch_test_support.h"
#include "tools/export_text.h"

namespace travi::batch_testing {
namespace {

using nlohmann::json;

// Rows of one section, counted from 0, each split into its fields. A blank line ends a section, so
// two in a row would count an empty one between them; an index past the last section gives no
// rows. The split is at every comma with no regard to quotes, so it suits only tables without
// quoted commas, and an empty last field is dropped.
std::vector<std::vector<std::string>> csv_section(const std::string& csv, int index) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  int section = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      ++section;
      continue;
    }
    if (section != index) continue;
    std::vector<std::string> fields;
    std::istringstream fields_in(line);
    for (std::string field; std::getline(fields_in, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// Reads straight to float, so the comparison is with the solver's own precision; a field that is
// not a number throws and fails the test.
float as_float(const std::string& text) { return std::stof(text); }

TEST(Exports, LorvanteResultsReadBackExactly) {
  Scratch scratch;
  store(scratch, "beam.dat", lorvante::fifteen_column_beam());
  Console con(scratch);
  const auto beam = lorvante::read_and_solve(con, "beam.dat", 2);
  const lorvante::SoilBeamSolution& s = beam.solution;

  // The results are compared for equality, not nearness: the text must hold enough digits to give
  // back the same float.
  const json doc = json::parse(lorvante::results_json(beam, lorvante::soil_equilibrium(beam)));
  EXPECT_EQ(doc["lambda"].get<float>(), s.lambda);
  EXPECT_EQ(doc["end_loads"]["right_moment"].get<float>(), s.right_end_moment);
  EXPECT_EQ(doc["units"]["moment"], "kNm");
  ASSERT_EQ(doc["columns"].size(), 15u);
  // One more than the columns: segment 0 is the left cantilever and segment 15 the right one.
  ASSERT_EQ(doc["segments"].size(), 16u);
  int points = 0;
  for (int i = 0; i <= 15; ++i) {
    const json& segment = doc["segments"][i];
    // points_in_segment holds the last point's index, not the count, hence the + 1 here and the <=
    // below.
    ASSERT_EQ(segment["points"].size(), std::size_t(s.points_in_segment[i] + 1)) << i;
    for (int j = 0; j <= s.points_in_segment[i]; ++j, ++points) {
      const json& p = segment["points"][j];
      EXPECT_EQ(p["moment"].get<float>(), s.moment[i][j]);
      EXPECT_EQ(p["shear"].get<float>(), s.shear[i][j]);
      EXPECT_EQ(p["settlement"].get<float>(), s.settlement[i][j]);
      EXPECT_EQ(p["rotation"].get<float>(), s.rotation[i][j]);
      EXPECT_EQ(p["soil_pressure"].get<float>(), s.soil_pressure[i][j]);
    }
  }
  EXPECT_EQ(points, 90);
  EXPECT_TRUE(doc["equilibrium"]["holds"].get<bool>());

  const std::string csv = lorvante::results_csv(beam, lorvante::soil_equilibrium(beam));
  // Section 2 has one row a sample point. Each row is looked up by the segment and point numbers
  // it carries itself, in fields 0 and 2.
  const auto table = csv_section(csv, 2);
  ASSERT_EQ(table.size(), 91u);  // header and 90 sample points
  EXPECT_EQ(table[0][5], "moment_kNm");
  for (std::size_t row = 1; row < table.size(); ++row) {
    // Stops before a short row is indexed out of range below.
    ASSERT_EQ(table[row].size(), table[0].size());
    const int i = std::stoi(table[row][0]), j = std::stoi(table[row][2]);
    EXPECT_EQ(as_float(table[row][5]), s.moment[i][j]);
    EXPECT_EQ(as_float(table[row][8]), s.settlement[i][j]);
  }
  // A header and the two equilibrium checks.
  const auto checks = csv_section(csv, 3);
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[1][0], "vertical_force");
  EXPECT_EQ(checks[1][6], "true");
}

TEST(Exports, MirdascoResultsWithTheReactions) {
  Scratch scratch;
  store(scratch, "beam.dat", sixteen_spans());
  Console con(scratch);
  const auto solved = mirdasco::read_and_solve(con, "beam.dat", 1);

  const json doc = json::parse(mirdasco::results_json(solved, mirdasco::support_equilibrium(solved)));
  ASSERT_EQ(doc["spans"].size(), 16u);
  ASSERT_EQ(doc["supports"].size(), 17u);
  for (int i = 1; i <= 16; ++i) {
    // The solver counts spans and supports from 1, the JSON arrays from 0.
    const json& span = doc["spans"][i - 1];
    EXPECT_EQ(span["inertia"].get<float>(), solved.results.span_inertia[i]);
    const auto points = mirdasco::report_points(solved, i);
    ASSERT_EQ(span["points"].size(), 6u);
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(span["points"][j]["moment"].get<float>(), points[j].moment);
      EXPECT_EQ(span["points"][j]["shear"].get<float>(), points[j].shear);
    }
  }
  const auto reactions = mirdasco::support_reactions(solved);
  for (int j = 1; j <= 17; ++j) {
    EXPECT_EQ(doc["supports"][j - 1]["rotation"].get<float>(), solved.results.node_rotation[j]);
    EXPECT_EQ(doc["supports"][j - 1]["reaction"].get<float>(), reactions[j]);
  }
  EXPECT_TRUE(doc["equilibrium"]["holds"].get<bool>());

  const std::string csv = mirdasco::results_csv(solved, mirdasco::support_equilibrium(solved));
  EXPECT_EQ(csv_section(csv, 1).size(), 17u);  // spans
  EXPECT_EQ(csv_section(csv, 2).size(), 18u);  // supports
  // 16 x 6 points and the header make 97 rows.
  EXPECT_EQ(csv_section(csv, 3).size(), 97u);  // six points of 16 spans
}

// The heading is code page 437, as typed on the program's screen; the
// exports are UTF-8 and quote what needs quoting.
TEST(Exports, TextsAreQuotedAndBecomeUtf8) {
  EXPECT_EQ(csv_text("TRAVE"), "TRAVE");
  // The comma calls for the outer quotes, and each inner quote is doubled.
  EXPECT_EQ(csv_text("Trave a T, \"una\""), "\"Trave a T, \"\"una\"\"\"");
  EXPECT_EQ(csv_text("PERCH\x8A"), "PERCH\xC3\xA8");
  JsonWriter writer;
  // Byte 85 hex becomes a two-byte UTF-8 letter, while byte 1 stays a control character, which
  // JSON admits only escaped: written raw, it would make the parse below throw.
  writer.begin_object().text("heading", "a\"b\\c\x85\x01").number("zero", 0.0f).end_object();
  const json doc = json::parse(writer.str());
  EXPECT_EQ(doc["heading"], "a\"b\\c\xC3\xA0\x01");
  // The shortest text that reads back as the same float; widened to double first, 0.1f would show
  // as 0.10000000149011612.
  EXPECT_EQ(exact_number(0.1f), "0.1");
  EXPECT_EQ(exact_number(-1.5e-07f), "-1.5e-07");
}

}  // namespace
}  // namespace travi::batch_testing
