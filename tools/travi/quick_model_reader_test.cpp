// The quick path held to the checked reader: over the fuzz corpora, the
// examples, random mutations of them and random number texts, whatever
// the quick path takes the checked reader reads to the very same model
// (every number to the bit), and what the user gets from ModelReader is
// always the checked reader's model or refusal.
#include "tools/travi/quick_model_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model_error.h"
#include "tools/travi/model_reader.h"

namespace travi {
namespace {

namespace fs = std::filesystem;

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_loads(const std::vector<engine::Load>& a, const std::vector<engine::Load>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].type != b[i].type || a[i].index != b[i].index || !same_bits(a[i].value, b[i].value) ||
        !same_bits(a[i].from, b[i].from) || !same_bits(a[i].to, b[i].to) || !same_bits(a[i].at, b[i].at))
      return false;
  }
  return true;
}

// Every field of the two models, numbers to the bit (so 0 is not -0).
bool same_model(const engine::Model& a, const engine::Model& b) {
  if (a.title != b.title || a.points_per_span != b.points_per_span || a.spans.size() != b.spans.size() ||
      a.supports.size() != b.supports.size() || a.at.size() != b.at.size() || !same_loads(a.loads, b.loads))
    return false;
  for (std::size_t i = 0; i < a.spans.size(); ++i) {
    const engine::Span &x = a.spans[i], &y = b.spans[i];
    if (!same_bits(x.length, y.length) || !same_bits(x.EI, y.EI) || !same_bits(x.foundation, y.foundation))
      return false;
  }
  for (std::size_t i = 0; i < a.supports.size(); ++i) {
    const engine::Support &x = a.supports[i], &y = b.supports[i];
    if (x.fix_deflection != y.fix_deflection || x.fix_rotation != y.fix_rotation || !same_bits(x.spring, y.spring) ||
        !same_bits(x.rotational_spring, y.rotational_spring))
      return false;
  }
  for (std::size_t i = 0; i < a.at.size(); ++i)
    if (!same_bits(a.at[i], b.at[i])) return false;
  if (a.cases.size() != b.cases.size() || a.combinations.size() != b.combinations.size()) return false;
  for (std::size_t c = 0; c < a.cases.size(); ++c) {
    if (a.cases[c].name != b.cases[c].name || a.cases[c].patterned != b.cases[c].patterned ||
        !same_loads(a.cases[c].loads, b.cases[c].loads))
      return false;
  }
  for (std::size_t c = 0; c < a.combinations.size(); ++c) {
    const auto &x = a.combinations[c].factors, &y = b.combinations[c].factors;
    if (a.combinations[c].name != b.combinations[c].name || x.size() != y.size()) return false;
    for (std::size_t f = 0; f < x.size(); ++f)
      if (x[f].load_case != y[f].load_case || !same_bits(x[f].favourable, y[f].favourable) ||
          !same_bits(x[f].unfavourable, y[f].unfavourable))
        return false;
  }
  return true;
}

// A model read or a refusal's message.
struct Outcome {
  bool read = false;
  engine::Model model;
  std::string refusal;
};

template <class Read>
Outcome outcome_of(Read read) {
  Outcome out;
  try {
    read(out.model);
    out.read = true;
  } catch (const engine::ModelError& refusal) {
    out.refusal = refusal.what();
  }
  return out;
}

// Runs both over documents and counts what the quick path took.
class Comparison {
 public:
  void check(const std::string& document) {
    ++documents_;
    // What lies past the document may look like more of it: it must not
    // be taken for part of it.
    static const char* const fillers[] = {"", "9", "\"", "}", "0.5e1,"};
    std::string padded = document;
    for (const std::string filler = fillers[documents_ % std::size(fillers)];
         padded.size() < document.size() + JSON_PADDING;)
      padded += filler.empty() ? std::string(1, '\0') : filler;
    engine::Model quick;
    const bool taken = quick_.read_padded(std::string_view(padded.data(), document.size()), quick);
    const Outcome checked = outcome_of([&](engine::Model& m) { reader_.read_checked(document, m); });
    const Outcome given = outcome_of([&](engine::Model& m) { reader_.read(document, m); });
    if (taken) {
      ++taken_;
      ASSERT_TRUE(checked.read) << "the quick path took what the checked reader refuses (" << checked.refusal
                                << "): " << document;
      ASSERT_TRUE(same_model(quick, checked.model)) << "the readers differ on " << document;
    }
    ASSERT_EQ(given.read, checked.read) << document;
    if (given.read) ASSERT_TRUE(same_model(given.model, checked.model)) << document;
    else ASSERT_EQ(given.refusal, checked.refusal) << document;
  }
  long documents() const { return documents_; }
  long taken() const { return taken_; }

 private:
  QuickModelReader quick_;
  ModelReader reader_;
  long documents_ = 0;
  long taken_ = 0;
};

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const fs::path SOURCE = TRAVI_SOURCE_DIR;

// The example models, each sweep line one of them.
std::vector<std::string> examples() {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(SOURCE / "examples" / "engine")) {
    if (entry.path().extension() == ".json") out.push_back(file_text(entry.path()));
    if (entry.path().extension() == ".jsonl")
      for (const std::string& line : lines_of(file_text(entry.path()))) out.push_back(line);
  }
  return out;
}

TEST(QuickModelReader, TakesThePlainExamplesAsTheCheckedReaderReadsThem) {
  Comparison comparison;
  long plain = 0;
  for (const std::string& example : examples()) {
    const bool has_cases = example.find("\"cases\"") != std::string::npos;
    plain += !has_cases;
    const long before = comparison.taken();
    comparison.check(example);
    EXPECT_EQ(comparison.taken() - before, has_cases ? 0 : 1) << example.substr(0, 200);
  }
  EXPECT_GT(plain, 1000);
}

TEST(QuickModelReader, AgreesWithTheCheckedReaderOverTheFuzzCorpora) {
  Comparison comparison;
  for (const auto& entry : fs::directory_iterator(SOURCE / "tests" / "fuzz_corpus" / "travi_model"))
    comparison.check(file_text(entry.path()));
  for (const auto& entry : fs::directory_iterator(SOURCE / "tests" / "fuzz_corpus" / "travi_stream"))
    for (const std::string& line : lines_of(file_text(entry.path()))) comparison.check(line);
  EXPECT_GT(comparison.documents(), 200);
  EXPECT_GT(comparison.taken(), 10);
}

// Texts that the quick path must read exactly or leave alone.
const char* const TOKENS[] = {
    "0",       "-0",       "-0.0",     "0.0",      "0e5",         "1",          "1.0",      "2.5",      "1e5",
    "1E-5",    "1e+22",    "1e23",     "1e-22",    "1e-23",       "1e400",      "-1e400",   "5e-324",   "1e-400",
    "00",      "01",       "1.",       ".5",       "+1",          "1e",         "1e+",      "-",        "0x10",
    "NaN",     "Infinity", "9007199254740993",     "123456789012345",         "1234567890123456", "0.1",
    "12345678901234567890123", "1.7976931348623157e308",           "3.14159265358979",        "1e0",      "1E00",
    "null",    "true",     "false",    "[]",       "{}",          "[1]",        ",",        ":",        "\"\"",
    "\"pin\"", "\"udl\"",  "\"span\"", "\"type\"", "\"\\u0074ype\"", "\"ty\\pe\"", "\"t\\u00e9\"", "\"\xc3\xa9\"",
    "\"\x01\"", "\"\x7f\"", "\"\\ud800\"", "\"\\ud83d\\ude00\"", "\"\\u0000\"", "\"a\\\"b\"", "\"\\/\"", "\"span\":1", "\"w\":2",  "\"node\":2",  "\"at\":1",   "\"cases\":{}", " ",        "\t",
    "\n",      "\r",       "\f",       "\v",       "\xef\xbb\xbf", "\xc3",       "\xff",
};

// A random number text, mostly well formed, of every length and exponent.
std::string random_number(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> digit(0, 9), length(1, 25), coin(0, 3), exponent(-30, 30);
  std::string text = coin(rng) == 0 ? "-" : "";
  const int digits = length(rng);
  const int whole = std::uniform_int_distribution<int>(1, digits)(rng);  // the digits before the point
  for (int i = 0; i < digits; ++i) {
    if (i == whole) text += '.';
    const int d = digit(rng);
    text += static_cast<char>('0' + (i == 0 && whole > 1 && d == 0 ? 1 : d));
  }
  if (coin(rng) == 0) text += (coin(rng) ? "e" : "E") + std::to_string(exponent(rng));
  return text;
}

// One change at a random place: a byte replaced, removed or put in, a
// token put in, or a number replaced by another.
std::string mutated(std::string text, std::mt19937_64& rng) {
  if (text.empty()) return TOKENS[rng() % std::size(TOKENS)];
  const std::size_t at = rng() % text.size(), end = rng() % 8 ? at : text.size();  // or put in past the end
  static const std::string bytes = std::string("{}[],:\"\\ -+.eE0123456789xu\t\n\x7f\x80") + '\0';
  switch (rng() % 5) {
    case 0: text[at] = bytes[rng() % bytes.size()]; break;
    case 1: text.erase(at, 1 + rng() % 3); break;
    case 2: text.insert(end, 1, bytes[rng() % bytes.size()]); break;
    case 3: text.insert(end, TOKENS[rng() % std::size(TOKENS)]); break;
    default: {
      std::size_t start = text.find_first_of("-0123456789", at);
      if (start == std::string::npos) break;
      const std::size_t stop = text.find_first_not_of("-+.eE0123456789", start);
      text.replace(start, stop - start, rng() % 3 ? random_number(rng) : TOKENS[rng() % std::size(TOKENS)]);
    }
  }
  return text;
}

TEST(QuickModelReader, AgreesWithTheCheckedReaderOverMutatedExamples) {
  Comparison comparison;
  std::mt19937_64 rng(2026);
  const std::vector<std::string> all = examples();
  for (std::size_t e = 0; e < all.size(); e += 40) {  // each example file and some sweep lines
    for (int i = 0; i < 400; ++i) {
      std::string text = all[e];
      for (int changes = 1 + static_cast<int>(rng() % 3); changes > 0; --changes) text = mutated(text, rng);
      comparison.check(text);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_GT(comparison.taken(), comparison.documents() / 20);
}

// Numbers are where the readers are most likely to part: every random
// number text in each place a number goes, to the bit.
TEST(QuickModelReader, ReadsEveryNumberAsTheCheckedReaderDoes) {
  Comparison comparison;
  std::mt19937_64 rng(17);
  const std::string head = R"({"spans":[{"length":)", middle = R"(,"EI":1}],"supports":["pin","pin"],"loads":[)";
  for (int i = 0; i < 20000; ++i) {
    const std::string a = random_number(rng), b = random_number(rng);
    comparison.check(head + a + middle + R"({"type":"point","span":1,"P":)" + b + R"(,"at":)" + a + "}]}");
    if (testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(comparison.taken(), 5000);
}

}  // namespace
}  // namespace travi
