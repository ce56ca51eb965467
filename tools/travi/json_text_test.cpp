// The JSON texts travi writes: numbers, strings, the layout for readers,
// and the model document written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/travi/json_line.h"
#include "tools/travi/json_out.h"
#include "tools/travi/json_pretty.h"
#include "tools/travi/model_reader.h"
#include "tools/travi/model_writer.h"
#include "tools/travi/results_json.h"

namespace travi {
namespace {

TEST(JsonOut, NumbersReadBackExactlyAndTextsAreEscaped) {
  std::string out;
  JsonOut(out)
      .begin_object()
      .field("a", 0.1)
      .field("b", -1e-300)
      .field("c", 1.0 / 3)
      .field("big", 2.2e21)
      .field("whole", -120)
      .field_integer("n", -7)
      .field_text("t", "a \"b\" \\ \x01\n")
      .key("list")
      .begin_array()
      .number(2)
      .begin_object()
      .end_object()
      .begin_array()
      .end_array()
      .end_array()
      .end_object();
  EXPECT_EQ(out, R"({"a":0.1,"b":-1e-300,"c":0.3333333333333333,"big":2.2e+21,"whole":-120,"n":-7,"t":"a \"b\" \\ \u0001\u000a","list":[2,{},[]]})");
}

// The tables (CSV) write their numbers as the JSON does, a negative zero
// as 0 too.
TEST(AppendNumber, WritesNumbersAsTheJsonDoes) {
  for (double value : {-0.0, 0.0, 0.1, -1e-300, 1.0 / 3, 2.2e21, -120.0, 1e-5}) {
    std::string table, json;
    append_number(table, value);
    JsonOut(json).number(value);
    EXPECT_EQ(table, json) << value;
  }
}

// Every way a number goes out: a value, a member, an object's member, in
// a document and in a stream's line (told apart by the digit search).
TEST(JsonOut, RefusesNumbersJsonCannotHold) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {inf, -inf, nan, -nan, std::nan("7")}) {
    std::string out;
    EXPECT_THROW(JsonOut(out).number(bad), std::domain_error);
    EXPECT_THROW(JsonOut(out).begin_object().field("M", bad), std::domain_error);
    EXPECT_THROW(JsonOut(out).object("x", 1.5, "M", bad), std::domain_error);
    EXPECT_THROW(JsonOut(out).object("x", 1.5, "M", Fresh{bad}), std::domain_error);
    std::size_t end = 0;
    JsonLineMemo memo;
    EXPECT_THROW(JsonLine(out, end, memo).begin_object().field("M", bad), std::domain_error);
    EXPECT_THROW(JsonLine(out, end, memo).begin_array().number(bad), std::domain_error);
    EXPECT_THROW(JsonLine(out, end, memo).object("x", 1.5, "M", Fresh{bad}), std::domain_error);
  }
}

TEST(PrettyJson, ContainersOfContainersBreakAndLeavesStayOnALine) {
  EXPECT_EQ(pretty_json(R"({"a":[{"x":1,"y":"p,q:{"},{"x":2}],"b":[],"c":{"d":[1,2]},"e":3})"),
            "{\n"
            "  \"a\": [\n"
            "    {\"x\": 1, \"y\": \"p,q:{\"},\n"
            "    {\"x\": 2}\n"
            "  ],\n"
            "  \"b\": [],\n"
            "  \"c\": {\n"
            "    \"d\": [1, 2]\n"
            "  },\n"
            "  \"e\": 3\n"
            "}\n");
  EXPECT_EQ(pretty_json(R"([1,"\"]"])"), "[1, \"\\\"]\"]\n");
  // Plain members before the first container inside: on lines of their own.
  EXPECT_EQ(pretty_json(R"([{"n":1,"s":"a, b: {c}","m":[[],[2,3]],"e":{}},[]])"),
            "[\n"
            "  {\n"
            "    \"n\": 1,\n"
            "    \"s\": \"a, b: {c}\",\n"
            "    \"m\": [\n"
            "      [],\n"
            "      [2, 3]\n"
            "    ],\n"
            "    \"e\": {}\n"
            "  },\n"
            "  []\n"
            "]\n");
}

// The writer's own layout for a reader against the layout of its compact
// text: the same bytes.
void expect_same_layout(const std::function<void(std::string&, JsonLayout)>& write) {
  std::string compact, laid_out;
  write(compact, JsonLayout::compact);
  write(laid_out, JsonLayout::for_reader);
  EXPECT_EQ(laid_out, pretty_json(compact));
}

TEST(JsonOut, LaysOutForAReaderAsItWrites) {
  expect_same_layout([](std::string& out, JsonLayout layout) {
    JsonOut json(out, layout);
    json.begin_object().field_text("t", "a, b: [c]").field("x", 1.5).key_text("case \"G\", 1");
    json.begin_array().number(1).text("n2").end_array();
    json.key("nested").begin_array().begin_array().end_array().begin_object().field("a", 1).key("b");
    json.begin_object().end_object().end_object().end_array();
    json.key("empty").begin_object().end_object().end_object();
  });
  // Members on one line before the first container, few and many.
  for (int members = 0; members <= 12; ++members) {
    expect_same_layout([&](std::string& out, JsonLayout layout) {
      JsonOut json(out, layout);
      json.begin_array();
      for (int m = 0; m < members; ++m) json.text("a, \"b\", c");
      json.begin_array().integer(members).end_array().end_array();
    });
  }
  // Objects of plain members and list texts written in one step, at every
  // depth (past the indent written in one move) and as the first member.
  for (int depth = 1; depth <= 20; ++depth) {
    expect_same_layout([&](std::string& out, JsonLayout layout) {
      const std::string list = (layout == JsonLayout::for_reader ? "[1, 3]" : "[1,3]") + std::string(PaddedText::PADDING, '?');
      const PaddedText pattern{{list.data(), list.size() - PaddedText::PADDING}};
      JsonOut json(out, layout);
      for (int d = 0; d < depth; ++d) json.begin_array();
      json.object_of_lines("max", 1.5, "min", -2.0, "max_pattern", pattern);
      json.begin_object().key("x").object_of_lines("pattern", pattern).end_object();
      for (int d = 0; d < depth; ++d) json.end_array();
    });
  }
  // Text already in the buffer stays as it is.
  std::string out = "[prefix]\n";
  JsonOut(out, JsonLayout::for_reader).begin_array().number(1).begin_array().end_array().end_array();
  EXPECT_EQ(out, "[prefix]\n[\n  1,\n  []\n]\n");
}

// A long text handed to a sink a block at a time: the same bytes in all,
// with a long container on one line laid out again after blocks went.
TEST(JsonOut, HandsALongTextToASinkInBlocks) {
  auto write = [](std::string& out, JsonLayout layout, int rows, JsonSink sink) {
    JsonOut json(out, layout, std::move(sink));
    json.begin_object().key("rows").begin_array();
    const std::vector<int> pattern = {1, 3, 5, 7};
    for (int i = 0; i < rows; ++i)
      json.begin_object().field_integer("i", i).field("x", i / 7.0).key("p").integers(pattern).end_object();
    json.end_array().key("long").begin_array();
    for (int i = 0; i < 3000; ++i) json.number(i / 3.0);
    json.begin_array().end_array().end_array().end_object();
  };
  for (const JsonLayout layout : {JsonLayout::compact, JsonLayout::for_reader})
    for (int rows = 400; rows < 900; rows += 50) {
      std::string whole, rest, sent;
      write(whole, layout, rows, {});
      write(rest, layout, rows, [&](std::string_view block) { sent += block; });
      ASSERT_EQ(sent + rest, whole) << rows;
      EXPECT_GE(sent.size(), 1u << 15);
    }
}

// Into a stream's block, line after line through one memo, numbers
// written again and again (from a pool larger than the memo's table of
// their places, so that they are found there, pushed out and written
// afresh; lines dropped and the block emptied between them, so that places
// noted for earlier lines are stale; lines enough that the count of lines
// the memo tells apart wraps twice) come out as a writer writes them anew.
TEST(JsonLine, NumbersWrittenAgainIntoAStreamBlockAreTheSame) {
  std::mt19937_64 rng(18);
  std::vector<double> pool = {0.0, -0.0, 1.0, -7.0, 6.2, 14.399999999999999, 1e15, 2.2e21, 5e-324, 1e6, 123456789.0};
  while (pool.size() < 600) pool.push_back(std::ldexp(static_cast<double>(rng() >> 11), -52) * (rng() % 2 ? 300 : -0.01));
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::string block = "earlier lines\n";
  std::size_t end = block.size();
  JsonLineMemo memo;
  for (int line = 0; line < 9000; ++line) {
    const std::size_t start = end;
    std::string plain;
    {
      JsonLine into_block(block, end, memo);
      JsonOut afresh(plain);
      into_block.begin_array();
      afresh.begin_array();
      for (int i = 0; i < 30; ++i) {
        const double v = pool[pick(rng)], w = pool[pick(rng)];
        into_block.number(v).object("x", v, "value", w, "n", static_cast<long>(i)).begin_object().field("a", w).end_object();
        afresh.number(v).object("x", v, "value", w, "n", static_cast<long>(i)).begin_object().field("a", w).end_object();
      }
      into_block.end_array();
      afresh.end_array();
    }
    ASSERT_EQ(block.substr(start, end - start), plain) << line;
    // As the stream goes on: the line kept, dropped (a model refused while
    // it was written), or the block written out and emptied.
    if (line % 3 == 1) end = start;
    if (line % 3 == 2) end = 0;
  }
}

// A place noted many lines ago, in a slot no line wrote to since, counts no
// more once the memo's count of lines wraps and comes back to the count of
// that line.
TEST(JsonLine, ForgetsPlacesOnceItsCountOfLinesWraps) {
  std::string block;
  std::size_t end = 0;
  JsonLineMemo memo;
  for (int line = 0; line < 3 * 4096; ++line) {
    end = 0;  // each line in a block emptied
    std::string plain;
    {
      JsonLine into_block(block, end, memo);
      JsonOut afresh(plain);
      into_block.begin_array();
      afresh.begin_array();
      if (line % 4095 == 0) {
        into_block.number(0.1);
        afresh.number(0.1);
      }
      into_block.end_array();
      afresh.end_array();
    }
    ASSERT_EQ(block.substr(0, end), plain) << line;
  }
}

// A part written in room taken for it at once that takes more room than
// it was given stops the program, where it would write past the room.
TEST(JsonLineDeathTest, APartTakingMoreRoomThanItWasGivenStops) {
  std::string block;
  std::size_t end = 0;
  JsonLineMemo memo;
  JsonLine line(block, end, memo);
  line.in_room(70, [](auto& part) { part.begin_array().number(1.5).number(2.5); });
  EXPECT_DEATH(line.in_room(40, [](auto& part) { part.number(1.5).number(2.5); }), "");
}

// The stream's writer of a result line against the writer of documents:
// the same compact text for every example without cases, a title with
// quotes and control characters, and node and span numbers past 9 and 99.
TEST(JsonLine, WritesResultsAsTheCompactDocument) {
  std::vector<engine::Model> models;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TRAVI_SOURCE_DIR) / "examples" / "engine")) {
    if (entry.path().extension() != ".json") continue;
    std::ostringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    ModelReader().read(text.str(), models.emplace_back());
    if (!models.back().cases.empty() || !models.back().combinations.empty()) models.pop_back();
  }
  std::string spans, supports = "\"fixed\"";
  for (int e = 0; e < 120; ++e) spans += std::string(e ? "," : "") + R"({"length":0.7,"EI":3e4})", supports += ",\"pin\"";
  ModelReader().read(R"({"title":"a \"b\"\t\\","spans":[)" + spans + R"(],"supports":[)" + supports +
                         R"(],"loads":[{"type":"udl","span":100,"w":3}],"at":[1.25],"points_per_span":2})",
                     models.emplace_back());
  ASSERT_GE(models.size(), 6u);
  std::string block = "earlier\n";
  std::size_t end = block.size();
  JsonLineMemo memo;
  for (const engine::Model& model : models) {
    engine::check_model(model);
    const engine::Results results = engine::solve(model);
    std::string document;
    append_results_json(document, model, results);
    const std::size_t start = end;
    write_results_line(block, end, memo, model, results);
    EXPECT_EQ(block.substr(start, end - start), document) << model.title;
  }
}

// An array of integers in one go: the bytes of one integer at a time, in
// either layout, at the start of an object and after other members.
TEST(JsonOut, WritesAnArrayOfIntegersAsOneAtATime) {
  const std::vector<std::vector<int>> lists = {{}, {7}, {1, 23, 456, -5, 123456789}};
  for (const JsonLayout layout : {JsonLayout::compact, JsonLayout::for_reader})
    for (const std::vector<int>& list : lists) {
      std::string whole, one_by_one;
      {
        JsonOut json(whole, layout);
        json.begin_object().key("first").integers(list).field("x", 2.5).key("then").integers(list).end_object();
      }
      {
        JsonOut json(one_by_one, layout);
        auto add = [&](std::string_view key) {
          json.key(key).begin_array();
          for (int v : list) json.integer(v);
          json.end_array();
        };
        json.begin_object();
        add("first");
        json.field("x", 2.5);
        add("then");
        json.end_object();
      }
      EXPECT_EQ(whole, one_by_one);
    }
}

// The patterns of two patterned cases, one list each by name, with a
// node's share named "n2": the middle reaction of two spans is largest
// with every share loaded.
TEST(JsonOut, PatternsOfTwoPatternedCasesWithANodeShare) {
  engine::Model model;
  ModelReader().read(R"({"spans": [{"length": 4, "EI": 1e4}, {"length": 4, "EI": 1e4}],
    "supports": ["pin", "pin", "pin"], "points_per_span": 1,
    "cases": {"Q": {"loads": [{"type": "udl", "span": 1, "w": 5}, {"type": "udl", "span": 2, "w": 5},
                              {"type": "point", "node": 2, "P": 10}], "pattern": "span"},
              "R": {"loads": [{"type": "udl", "span": 1, "w": 3}], "pattern": "span"}},
    "combinations": [{"name": "A", "factors": {"Q": [0, 1], "R": [0, 1]}}]})",
                     model);
  engine::check_model(model);
  std::string out;
  append_solved_json(out, model);
  const std::string envelope = out.substr(out.find(R"("combinations":)"));
  const std::string middle = envelope.substr(envelope.find(R"({"node":2,"force":)"));
  // 5/8 w L from each uniform load, 25 + 7.5, and the 10 at the node.
  const std::string expected =
      R"({"node":2,"force":{"max":42.5,"min":0,"max_pattern":{"Q":[1,2,"n2"],"R":[1]},"min_pattern":{"Q":[],"R":[]}})";
  EXPECT_EQ(middle.substr(0, expected.size()), expected);
}

TEST(JsonOut, LaysOutTheExamplesAndTheirResultsAsTheirCompactText) {
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TRAVI_SOURCE_DIR) / "examples" / "engine")) {
    if (entry.path().extension() != ".json") continue;
    std::ostringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    engine::Model model;
    ModelReader().read(text.str(), model);
    engine::check_model(model);
    SCOPED_TRACE(entry.path().filename().string());
    expect_same_layout([&](std::string& out, JsonLayout layout) { append_solved_json(out, model, layout); });
    expect_same_layout([&](std::string& out, JsonLayout layout) { append_model_json(out, model, layout); });
    ++models;
  }
  EXPECT_GE(models, 7);
}

TEST(ModelWriter, WritesWhatTheReaderReadsBack) {
  const std::string json = R"({"title":"Asse \"B\"","spans":[{"length":1.5,"EI":60000,"foundation":18000},)"
                           R"({"length":5,"EI":0.1}],"supports":["free","fixed",{"spring":50000,"rotational_spring":3}],)"
                           R"("loads":[{"type":"udl","span":1,"w":20},{"type":"patch","span":2,"w":10,"from":1,"to":4},)"
                           R"({"type":"point","span":2,"P":50,"at":2.5},{"type":"couple","span":2,"M":15,"at":2.5},)"
                           R"({"type":"point","node":2,"P":100},{"type":"couple","node":2,"M":-5},)"
                           R"({"type":"settlement","node":3,"d":0.01}],"at":[0.5,3.2],"points_per_span":0})";
  engine::Model model;
  ModelReader().read(json, model);
  std::string written;
  append_model_json(written, model);
  EXPECT_EQ(written, json);
}

TEST(ModelWriter, RefusesASupportTheDocumentCannotSay) {
  engine::Model model;
  model.spans = {{1, 1, 0}};
  model.supports.resize(2);
  model.supports[1].fix_deflection = true;
  model.supports[1].rotational_spring = 5;
  std::string out;
  EXPECT_THROW(append_model_json(out, model), std::invalid_argument);
}

}  // namespace
}  // namespace travi
