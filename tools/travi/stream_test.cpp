#include "tools/travi/stream.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace travi {
namespace {

namespace fs = std::filesystem;

// A pinned beam, asking for `at_count` sections along it (which makes the
// line as long as wanted).
std::string model_line(const std::string& title, int at_count = 0) {
  std::string at;
  for (int i = 0; i < at_count; ++i) at += (i ? "," : "") + std::to_string(4.0 * i / at_count);
  return R"({"title":")" + title +
         R"(","spans":[{"length":4,"EI":100}],"supports":["pin","pin"],"loads":[{"type":"udl","span":1,"w":1}],)"
         R"("at":[)" + at + R"(],"points_per_span":0})";
}

class StreamTest : public ::testing::Test {
 protected:
  StreamTest() {
    char pattern[] = "/tmp/travi-stream-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  ~StreamTest() override { fs::remove_all(folder_); }

  // Solves `input` as a stream; the output lines in `lines`.
  StreamCounts run(const std::string& input, int* reads_before_first_line = nullptr) {
    const fs::path in_path = folder_ / "in.jsonl", out_path = folder_ / "out.jsonl";
    std::ofstream(in_path, std::ios::binary) << input;
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int reads = 0;
    LineWriter writer(out, "out.jsonl");
    LineReader reader(in, "in.jsonl", [&] { ++reads; writer.flush(); });
    const StreamCounts counts = solve_stream(reader, writer);
    ::close(in);
    ::close(out);
    if (reads_before_first_line) *reads_before_first_line = reads;
    std::ifstream result(out_path, std::ios::binary);
    output_ = std::string(std::istreambuf_iterator<char>(result), {});
    lines.clear();
    std::istringstream split(output_);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    return counts;
  }

  std::vector<std::string> lines;
  std::string output_;

 private:
  fs::path folder_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StreamTest, OneResultALineInOrderWithTheBadLinesNamed) {
  const std::string input = model_line("m1") + "\n" + "{\"spans\": 3}\r\n" + model_line("m3") + "\r\n" + "\n" +
                            R"({"title": "m5" "spans": []})" "\n" + model_line("m6");  // the last line has no line end
  const StreamCounts counts = run(input);
  EXPECT_EQ(counts.lines, 6);
  EXPECT_EQ(counts.failed, 3);
  ASSERT_EQ(lines.size(), 6u) << output_;
  EXPECT_EQ(output_.back(), '\n');
  EXPECT_TRUE(has(lines[0], R"("title":"m1")"));
  EXPECT_EQ(lines[1].rfind(R"({"line":2,"error":"/spans: must be an array, not a number"})", 0), 0u) << lines[1];
  EXPECT_TRUE(has(lines[2], R"("title":"m3")"));
  EXPECT_TRUE(has(lines[3], R"({"line":4,"error":")")) << lines[3];
  EXPECT_EQ(lines[4], R"({"line":5,"error":"column 16: not a JSON document: expected ',' or '}'"})");
  EXPECT_TRUE(has(lines[5], R"("title":"m6")"));
}

// A model whose results overflow is refused on its line once its writing
// finds the first number that is not finite: the line holds the error
// alone, and the next model's result (the same beam as the first) is
// written whole, as the first was.
TEST_F(StreamTest, AResultThatIsNotFiniteGivesItsLineAnError) {
  const std::string overflowing = R"({"spans":[{"length":1000,"EI":1e-300}],"supports":["pin","pin"],)"
                                  R"("loads":[{"type":"udl","span":1,"w":1e300}]})";
  const StreamCounts counts = run(model_line("m1") + "\n" + overflowing + "\n" + model_line("m3") + "\n");
  EXPECT_EQ(counts.failed, 1);
  ASSERT_EQ(lines.size(), 3u) << output_;
  EXPECT_EQ(lines[1], R"({"line":2,"error":"a result that is not a finite number"})");
  std::string first = lines[0];
  first.replace(first.find("\"m1\""), 4, "\"m3\"");
  EXPECT_EQ(lines[2], first);
}

// Lines far longer than the reader's block, and many of them: nothing is
// lost or cut where the blocks meet.
TEST_F(StreamTest, LongLinesAcrossReadBlocks) {
  std::string input;
  const int models = 12;
  for (int i = 1; i <= models; ++i) input += model_line("m" + std::to_string(i), i % 2 ? 20000 : 0) + "\n";
  ASSERT_GT(input.size(), 1u << 17);
  const StreamCounts counts = run(input);
  EXPECT_EQ(counts.failed, 0);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(models));
  for (int i = 1; i <= models; ++i) EXPECT_TRUE(has(lines[i - 1], "\"title\":\"m" + std::to_string(i) + "\""));
}

TEST_F(StreamTest, EmptyInputGivesEmptyOutput) {
  const StreamCounts counts = run("");
  EXPECT_EQ(counts.lines, 0);
  EXPECT_EQ(output_, "");
}

// The writer is emptied before every read that may wait, so a model fed
// through a pipe line by line gets its result at once.
TEST_F(StreamTest, WriterIsEmptiedBeforeEveryRead) {
  int reads = 0;
  run(model_line("m1") + "\n", &reads);
  EXPECT_EQ(reads, 2);  // the read that brought the line, the one that found the end
}

}  // namespace
}  // namespace travi
