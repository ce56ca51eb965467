/*
 * Checks what the reader makes of JSON text, from both sides: documents that must be read,
 * compared field by field with the expected model, and documents that must be refused, compared by
 * place and wording. The EXAMPLE document serves the reading tests and, with one comma removed, a
 * syntax refusal as well. The refusals are kept in tables, so a new case is a new row. Everything
 * goes through ModelReader::read, the entry that may take either the quick or the checked path.
 */
#include "tools/travi/model_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model_error.h"

namespace travi {
namespace {

// A new reader and a new model for each call, so no test depends on what another has read. A
// refusal passes through to the caller as an exception.
engine::Model read(const std::string& json) {
  engine::Model model;
  ModelReader().read(json, model);
  return model;
}

// The issue's example document, every kind of span, support and load.
const char* const EXAMPLE = R"({
  "title": "Trave di fondazione, asse B",
  "spans": [ {"length": 1.0, "EI": 60000, "foundation": 18000},
             {"length": 5.0, "E": 3e7, "I": 0.002} ],
  "supports": ["free", "pin", {"spring": 50000, "rotational_spring": 2e4}],
  "loads": [ {"type": "udl", "span": 1, "w": 20},
             {"type": "patch", "span": 2, "w": 10, "from": 1.0, "to": 4.0},
             {"type": "point", "span": 2, "P": 50, "at": 2.5},
             {"type": "couple", "span": 2, "M": 15, "at": 2.5},
             {"type": "point", "node": 2, "P": 100},
             {"type": "couple", "node": 2, "M": -5},
             {"type": "settlement", "node": 3, "d": 0.01} ],
  "at": [0.5, 3.2],
  "points_per_span": 4
})";

// Indices are expected from 0 although the document counts from 1: "span": 2 becomes index 1, and
// "node": 3 becomes index 2.
TEST(ModelReader, ReadsEveryKindOfSpanSupportAndLoad) {
  const engine::Model m = read(EXAMPLE);
  EXPECT_EQ(m.title, "Trave di fondazione, asse B");
  ASSERT_EQ(m.spans.size(), 2u);
  EXPECT_EQ(m.spans[0].length, 1.0);
  EXPECT_EQ(m.spans[0].EI, 60000);
  EXPECT_EQ(m.spans[0].foundation, 18000);
  // This EI is a product worked out by the reader, so it is compared with a tolerance of a few
  // units in the last place. Values copied from the document must match exactly.
  EXPECT_DOUBLE_EQ(m.spans[1].EI, 3e7 * 0.002);
  EXPECT_EQ(m.spans[1].foundation, 0);
  ASSERT_EQ(m.supports.size(), 3u);
  // "free" sets neither flag, "pin" only the deflection.
  EXPECT_FALSE(m.supports[0].fix_deflection || m.supports[0].fix_rotation);
  EXPECT_TRUE(m.supports[1].fix_deflection && !m.supports[1].fix_rotation);
  EXPECT_EQ(m.supports[2].spring, 50000);
  EXPECT_EQ(m.supports[2].rotational_spring, 2e4);
  using T = engine::LoadType;
  // One row for each load in the order of EXAMPLE, since the reader keeps that order. Members a
  // type does not use are expected to be 0, which shows that nothing leaks from one kind of load
  // into another.
  const struct {
    T type;
    int index;
    double value, from, to, at;
  } loads[] = {{T::udl, 0, 20, 0, 0, 0},       {T::patch, 1, 10, 1, 4, 0},     {T::point, 1, 50, 0, 0, 2.5},
               {T::couple, 1, 15, 0, 0, 2.5},  {T::node_point, 1, 100, 0, 0, 0}, {T::node_couple, 1, -5, 0, 0, 0},
               {T::settlement, 2, 0.01, 0, 0, 0}};
  // Must be an ASSERT: the loop below indexes both lists by the same number, so their sizes have
  // to agree first.
  ASSERT_EQ(m.loads.size(), std::size(loads));
  for (std::size_t i = 0; i < m.loads.size(); ++i) {
    // Adds the row number to any failure below, which would otherwise not say which load was
    // wrong.
    SCOPED_TRACE(i);
    EXPECT_EQ(m.loads[i].type, loads[i].type);
    EXPECT_EQ(m.loads[i].index, loads[i].index);
    EXPECT_EQ(m.loads[i].value, loads[i].value);
    EXPECT_EQ(m.loads[i].from, loads[i].from);
    EXPECT_EQ(m.loads[i].to, loads[i].to);
    EXPECT_EQ(m.loads[i].at, loads[i].at);
  }
  EXPECT_EQ(m.at, (std::vector<double>{0.5, 3.2}));
  EXPECT_EQ(m.points_per_span, 4);
}

// Covers the two support words that EXAMPLE lacks, a support object with one spring of the two,
// and the defaults of the members left out here: no loads, no abscissas, an empty title and 10
// points per span.
TEST(ModelReader, SupportWordsAndDefaults) {
  const engine::Model m =
      read(R"({"spans":[{"length":2,"EI":1},{"length":3,"EI":1}],"supports":["fixed","guided",{"rotational_spring":7}]})");
  EXPECT_TRUE(m.supports[0].fix_deflection && m.supports[0].fix_rotation);
  // The mirror of "pin": the rotation is held and the deflection is left free.
  EXPECT_TRUE(!m.supports[1].fix_deflection && m.supports[1].fix_rotation);
  EXPECT_EQ(m.supports[2].rotational_spring, 7);
  EXPECT_EQ(m.supports[2].spring, 0);
  EXPECT_TRUE(m.loads.empty());
  EXPECT_TRUE(m.at.empty());
  EXPECT_EQ(m.points_per_span, 10);
  EXPECT_EQ(m.title, "");
}

// A reader reused for the next document starts from a clean model.
TEST(ModelReader, ReuseLeavesNothingBehind) {
  ModelReader reader;
  engine::Model m;
  // Fills in the title, the loads, the abscissas and a points_per_span of 4, all of which the next
  // document leaves out.
  reader.read(EXAMPLE, m);
  reader.read(R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"]})", m);
  // One span and two supports, where the first document had two and three: the lists are replaced
  // and not added to.
  EXPECT_EQ(m.spans.size(), 1u);
  EXPECT_EQ(m.supports.size(), 2u);
  EXPECT_TRUE(m.loads.empty());
  EXPECT_TRUE(m.at.empty());
  EXPECT_EQ(m.title, "");
  // Back to the default of 10, not the 4 of the first document.
  EXPECT_EQ(m.points_per_span, 10);
}

// The first combination names "Q" before "G", against the order of the cases, so that a factor's
// position and its case index differ. The cases also cover one with a pattern, one without, and an
// empty one.
TEST(ModelReader, CasesAndCombinations) {
  const engine::Model m = read(R"({"spans":[{"length":2,"EI":1},{"length":3,"EI":1}],"supports":["pin","pin","pin"],
    "loads":[{"type":"point","node":2,"P":1}],
    "cases":{"G":{"loads":[{"type":"udl","span":1,"w":12}]},
             "Q":{"loads":[{"type":"udl","span":2,"w":8}],"pattern":"span"},
             "E":{}},
    "combinations":[{"name":"SLU","factors":{"Q":[0,1.5],"G":[1.0,1.3]}},{"name":"SLE rara","factors":{"G":1}}]})");
  // The point load outside the cases stays in the model's own list; loads of the cases do not join
  // it.
  EXPECT_EQ(m.loads.size(), 1u);
  ASSERT_EQ(m.cases.size(), 3u);
  EXPECT_EQ(m.cases[0].name, "G");
  EXPECT_FALSE(m.cases[0].patterned);
  EXPECT_EQ(m.cases[0].loads.size(), 1u);
  EXPECT_EQ(m.cases[1].name, "Q");
  EXPECT_TRUE(m.cases[1].patterned);
  // Loads inside a case are counted from 0 as well: "span": 2 becomes 1.
  EXPECT_EQ(m.cases[1].loads[0].index, 1);
  EXPECT_TRUE(m.cases[2].loads.empty());
  ASSERT_EQ(m.combinations.size(), 2u);
  EXPECT_EQ(m.combinations[0].name, "SLU");
  ASSERT_EQ(m.combinations[0].factors.size(), 2u);
  // First in the combination but second among the cases, hence load_case 1. The pair [0, 1.5] is
  // read as favourable, then unfavourable.
  const engine::CaseFactor& q = m.combinations[0].factors[0];
  EXPECT_EQ(q.load_case, 1);
  EXPECT_EQ(q.favourable, 0);
  EXPECT_EQ(q.unfavourable, 1.5);
  // "G" was given the plain number 1, which has to fill both factors.
  const engine::CaseFactor& g = m.combinations[1].factors[0];
  EXPECT_EQ(g.load_case, 0);
  EXPECT_EQ(g.favourable, 1);
  EXPECT_EQ(g.unfavourable, 1);
}

// Editors that save "UTF-8 with BOM" put one before the document; it is
// no part of the JSON text.
TEST(ModelReader, ADocumentMayBeginWithAByteOrderMark) {
  // The mark is joined to the text as three raw bytes, and the whole of EXAMPLE must still be read
  // after it.
  const engine::Model m = read("\xEF\xBB\xBF" + std::string(EXAMPLE));
  EXPECT_EQ(m.title, "Trave di fondazione, asse B");
  EXPECT_EQ(m.loads.size(), 7u);
  try {
    // A mark with nothing after it counts as an empty text, with the same refusal as "".
    read("\xEF\xBB\xBF");
    FAIL() << "read";
  } catch (const engine::ModelError& e) {
    EXPECT_STREQ(e.what(), "no JSON document, the text is empty");
  }
}

// Returns the full wording of a refusal for an exact comparison. JsonSyntaxError derives from
// ModelError, so this one handler catches both.
std::string refusal_of(const std::string& json) {
  try {
    read(json);
  } catch (const engine::ModelError& refusal) {
    // Text that is not JSON has no place inside a model, so the pointer must be empty and the line
    // and column stand in the message instead.
    EXPECT_EQ(refusal.pointer(), "");
    return refusal.what();
  }
  // Matches no expected refusal, so a document that is read by mistake fails its row with a
  // message that explains itself.
  return "read without a refusal";
}

// A text that is not JSON is refused at the line and the column (in
// characters) where it stops being JSON; what the parser cannot place
// keeps its own words.
TEST(ModelReader, TextThatIsNotJsonIsRefusedAtItsLineAndColumn) {
  std::string missing_comma = EXAMPLE;  // after the first span, on line 3
  missing_comma.erase(missing_comma.find("18000},") + 6, 1);
  // Columns count characters, not bytes: in the row with "Trave à té" each accented letter counts
  // once, which puts the bracket at column 33. In the nesting row, ten characters come before the
  // first '['. The outer object is already one level, so the 1024th '[' opens level 1025 and is
  // refused at column 10 + 1024 = 1034.
  const struct {
    std::string json, refusal;
  } cases[] = {
      {missing_comma, "line 4, column 14: not a JSON document: expected ',' or ']'"},
      {R"({"spans": [{"length": 2 "EI": 1}]})", "line 1, column 25: not a JSON document: expected ',' or '}'"},
      {R"({"spans": [{"length": 2, "EI": 1}}], "supports": []})",
       "line 1, column 34: not a JSON document: expected ',' or ']'"},
      {R"({"spans": [], "supports": []}})", "line 1, column 30: not a JSON document: text after the end of the document"},
      {R"({"spans": []} x)", "line 1, column 15: not a JSON document: text after the end of the document"},
      {R"({"spans": [{"length": 2, "EI": tru}]})",
       "line 1, column 32: not a JSON document: unknown word \"tru\": true, false or null"},
      {R"({"spans": [{"length": 02}]})", "line 1, column 23: not a JSON document: \"02\" is not a JSON number"},
      {"{\"title\": \"Trave B\n}\n", "line 2, column 2: not a JSON document: the document ends inside a string"},
      {"{\"spans\": [],\n  \"supports\": [\"pin\", \n",
       "line 2, column 22: not a JSON document: the document ends inside an array"},
      {"{\r\n  \"title\": \"B\",\r\n  \"spans\": [{\"length\": 2},]\r\n}\r\n",
       "line 3, column 27: not a JSON document: expected a value"},
      {R"({"title": "Trave à té", "spans" []})", "line 1, column 33: not a JSON document: expected ':'"},
      {R"({spans: []})", "line 1, column 2: not a JSON document: expected a name in double quotes or '}'"},
      {R"({"title": "a\qb"})", "line 1, column 11: not a JSON document: a bad escape in this string"},
      {R"(true [])", "line 1, column 6: not a JSON document: text after the end of the document"},
      {" \n\t", "no JSON document, the text is empty"},
      {"{\"title\":\n \"Trave \xC3\xA0 \xFF\"}", "line 2, column 11: not a JSON document: a byte that is not UTF-8"},
      {"{\"title\": \"\xE0\x80\xAF\"}", "line 1, column 12: not a JSON document: a byte that is not UTF-8"},
      {"{\"title\": \"\xED\xA0\x80\"}", "line 1, column 12: not a JSON document: a byte that is not UTF-8"},
      {"{\"title\": \"a\\\"\tb\"}",
       "line 1, column 15: not a JSON document: a control character in a string: write it as an escape, such as \\t "
       "or \\u0001"},
      {"{\"title\": " + std::string(1024, '[') + std::string(1024, ']') + "}",
       "line 1, column 1034: not a JSON document: nested deeper than 1024 arrays and objects"},
  };
  // The whole message is compared, so a change of wording in the reader has to be made in this
  // table too. The document is printed on failure to identify the row.
  for (const auto& c : cases) EXPECT_EQ(refusal_of(c.json), c.refusal) << c.json;
}

// Every refusal names the place and the fault.
TEST(ModelReader, RefusalsNameThePlaceAndTheFault) {
  // A sound beam of two spans, hence three nodes, shared by the rows whose fault lies elsewhere.
  // The braces are left out so that a row can add its own members after it.
  const std::string beam = R"("spans":[{"length":2,"EI":1},{"length":3,"EI":1}],"supports":["pin","pin","pin"])";
  // Wraps one or more loads, separated by commas, into a full document with that beam, so that the
  // first load is always at /loads/0.
  auto with_loads = [&](const std::string& loads) { return "{" + beam + R"(,"loads":[)" + loads + "]}"; };
  // Each row has one fault and the pointer where it must be reported. A missing or unknown member
  // is placed at the object that should or does hold it, such as /spans/0, while a wrong value is
  // placed at the value, such as /spans/0/length. An unknown member of the model itself is named
  // by its own pointer, /load, because the model's pointer is empty. The case "G/1" appears as
  // G~11, the slash being escaped.
  const struct {
    std::string json, pointer, fault;
  } cases[] = {
      {"", "", "no JSON document, the text is empty"},
      {R"({"spans": [)", "", "not a JSON document"},
      {R"([1, 2])", "", "must be the model (an object), not an array"},
      {R"({"supports": []})", "", "\"spans\" is missing"},
      {R"({"spans": {}, "supports": []})", "/spans", "must be an array, not an object"},
      {R"({"spans":[{"EI":1}],"supports":["pin","pin"]})", "/spans/0", "\"length\" is missing"},
      {R"({"spans":[{"length":"2","EI":1}],"supports":["pin","pin"]})", "/spans/0/length",
       "must be a number, not a string"},
      {R"({"spans":[{"length":2}],"supports":["pin","pin"]})", "/spans/0", "\"EI\" (or \"E\" and \"I\") is missing"},
      {R"({"spans":[{"length":2,"E":1}],"supports":["pin","pin"]})", "/spans/0", "\"I\" is missing"},
      {R"({"spans":[{"length":2,"EI":1,"E":1,"I":1}],"supports":["pin","pin"]})", "/spans/0",
       "give \"EI\" or \"E\" and \"I\", not both"},
      {R"({"spans":[{"length":2,"E":-2,"I":-3}],"supports":["pin","pin"]})", "/spans/0/E",
       "must be a number greater than 0"},
      {R"({"spans":[{"length":2,"E":2,"I":0}],"supports":["pin","pin"]})", "/spans/0/I",
       "must be a number greater than 0"},
      {R"({"spans":[{"length":2,"E":1e200,"I":1e200}],"supports":["pin","pin"]})", "/spans/0",
       "EI, the product of \"E\" and \"I\", is not a finite number"},
      {R"({"spans":[{"length":2,"EI":1e400}],"supports":["pin","pin"]})", "/spans/0/EI",
       "the number 1e400 is not finite"},
      {"{" + beam + R"(,"cases":{"G\u00e9":{"loads":[{"type":"udl","span":1,"w":-1e999}]}}})",
       "/cases/G\xC3\xA9/loads/0/w", "the number -1e999 is not finite"},
      {R"({"spans":[{"length":2,"EI":1,"lenght":2}],"supports":["pin","pin"]})", "/spans/0",
       "unknown member \"lenght\" in a span"},
      {R"({"spans":[{"length":2,"EI":1,"EI":2}],"supports":["pin","pin"]})", "/spans/0",
       "\"EI\" is given more than once"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","hinge"]})", "/supports/1", "unknown support \"hinge\""},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin",{}]})", "/supports/1",
       "a support object needs \"spring\", \"rotational_spring\" or both"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin",{"spring":true}]})", "/supports/1/spring",
       "must be a number, not true or false"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"],"points_per_span":2.5})", "/points_per_span",
       "must be a whole number from 0 to 10000"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"],"at":[1,null]})", "/at/1",
       "must be a number, not null"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"],"title":3})", "/title", "must be a string"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"],"$schema":3})", "/$schema", "must be a string"},
      {R"({"spans":[{"length":2,"EI":1}],"supports":["pin","pin"],"load":[]})", "/load",
       "unknown member \"load\" in the model"},
      {with_loads(R"({"span":1,"w":2})"), "/loads/0", "\"type\" is missing"},
      {with_loads(R"({"type":"uniform","span":1,"w":2})"), "/loads/0/type", "unknown load type \"uniform\""},
      {with_loads(R"({"type":"udl","w":2})"), "/loads/0", "\"span\" is missing"},
      {with_loads(R"({"type":"udl","span":3,"w":2})"), "/loads/0/span", "there is no span 3: the beam has 2 spans"},
      {with_loads(R"({"type":"udl","span":1.5,"w":2})"), "/loads/0/span", "must be a whole number"},
      {with_loads(R"({"type":"udl","span":1e30,"w":2})"), "/loads/0/span", "there is no span 1e+30"},
      {with_loads(R"({"type":"udl","span":1,"w":2,"at":1})"), "/loads/0", "unknown member \"at\" in a udl load"},
      {with_loads(R"({"type":"patch","span":1,"w":2,"from":0})"), "/loads/0", "\"to\" is missing"},
      {with_loads(R"({"type":"udl","span":1,"w":2},{"type":"point","span":1,"P":2})"), "/loads/1",
       "\"at\" is missing"},
      {with_loads(R"({"type":"point","span":1,"at":1,"node":2,"P":2})"), "/loads/0",
       "give \"span\" and \"at\", or \"node\", not both"},
      {with_loads(R"({"type":"couple","M":2})"), "/loads/0", "\"span\" and \"at\" (or \"node\") are missing"},
      {with_loads(R"({"type":"couple","node":2,"P":2})"), "/loads/0", "unknown member \"P\" in a couple"},
      {with_loads(R"({"type":"settlement","node":4,"d":0.1})"), "/loads/0/node",
       "there is no node 4: the beam has 3 nodes"},
      {with_loads(R"("udl")"), "/loads/0", "must be a load (an object), not a string"},
      {"{" + beam + R"(,"cases":{"G/1":{"loads":[{"type":"udl","span":4,"w":1}]}}})", "/cases/G~11/loads/0/span",
       "there is no span 4: the beam has 2 spans"},
      {"{" + beam + R"(,"cases":{"Q":{"pattern":"node"}}})", "/cases/Q/pattern",
       "unknown pattern \"node\": \"span\" is the only one"},
      {"{" + beam + R"(,"cases":{"Q":{"load":[]}}})", "/cases/Q", "unknown member \"load\" in a case"},
      {"{" + beam + R"(,"cases":[]})", "/cases", "must be an object of cases by name, not an array"},
      {"{" + beam + R"(,"cases":{"G":{},"G":{}}})", "/cases", "\"G\" is given more than once"},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"name":"A","factors":{"Q":1}}]})",
       "/combinations/0/factors/Q", "there is no case \"Q\": the cases are G"},
      {"{" + beam + R"(,"combinations":[{"name":"A","factors":{"G":1}}]})", "/combinations/0/factors/G",
       "there is no case \"G\": the model has no \"cases\""},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"name":"A","factors":{"G":"1"}}]})",
       "/combinations/0/factors/G", "must be a number or a pair [favourable, unfavourable], not a string"},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"name":"A","factors":{"G":[1,2,3]}}]})",
       "/combinations/0/factors/G", "must be a number or a pair [favourable, unfavourable], not a list of 3"},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"name":"A","factors":{"G":[1]}}]})",
       "/combinations/0/factors/G", "must be a number or a pair [favourable, unfavourable], not a list of 1"},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"name":"A","factors":{"G":[1,null]}}]})",
       "/combinations/0/factors/G/1", "must be a number, not null"},
      {"{" + beam + R"(,"cases":{"G":{}},"combinations":[{"factors":{"G":1}}]})", "/combinations/0",
       "\"name\" is missing"},
  };
  for (const auto& c : cases) {
    // Names the document in every failure of the row, including the one reported when no refusal
    // comes.
    SCOPED_TRACE(c.json);
    try {
      read(c.json);
      // Reached only when no exception was thrown. It records the failure without leaving the
      // test, so the remaining rows still run.
      ADD_FAILURE() << "read without a refusal";
    } catch (const engine::ModelError& refusal) {
      // The pointer must match in full, unlike the words below.
      EXPECT_EQ(refusal.pointer(), c.pointer);
      // Only a part of the message is looked for, so a row may give just the telling words: "must
      // be a string" also matches the longer refusal that goes on to name the kind found. The full
      // message is printed when the words are not in it.
      EXPECT_NE(std::string(refusal.what()).find(c.fault), std::string::npos) << refusal.what();
    }
  }
}

}  // namespace
}  // namespace travi
