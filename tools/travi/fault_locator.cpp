#include "tools/travi/fault_locator.h"

#include <simdjson.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tools/travi/number_locator.h"

namespace travi {
namespace {

namespace od = simdjson::ondemand;

// As deep as the checked reader's parser goes; the walk is recursive.
constexpr int MAX_DEPTH = static_cast<int>(simdjson::DEFAULT_MAX_DEPTH);

// A word or number as the document wrote it, cut short where it runs on.
std::string token_text(std::string_view raw) {
  raw = raw.substr(0, raw.find_first_of(" \t\r\n"));
  constexpr std::size_t most = 24;
  if (raw.size() <= most) return std::string(raw);
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(raw[end]) & 0xC0) == 0x80) --end;  // whole characters
  return std::string(raw.substr(0, end)) + "...";
}

std::string_view raw_token(od::value& value) { return value.raw_json_token(); }
std::string_view raw_token(od::document& document) {
  std::string_view raw;
  return document.raw_json_token().get(raw) ? std::string_view() : raw;
}

// The line and column of a byte; the end of the text is placed just after
// its last character that is not a blank, where what is missing belongs.
SyntaxFault place(std::string_view json, std::size_t offset, std::string fault) {
  if (offset >= json.size()) offset = json.find_last_not_of(" \t\r\n") + 1;
  const std::string_view before = json.substr(0, offset);
  const std::string_view line = before.substr(before.rfind('\n') + 1);
  const auto starts_character = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  return {1 + std::count(before.begin(), before.end(), '\n'),
          1 + std::count_if(line.begin(), line.end(), starts_character), std::move(fault)};
}

// The parser's On-Demand walk over every value, each read by the access of
// its kind so that the parser checks it, to the first fault. Where the
// parser stops tells what it looked for: an object's member that fails
// before its name failed on the comma, on its name, or after it on the colon.
class Walk {
 public:
  Walk(od::document& document, std::string_view json, bool numbers_too_large)
      : document_(document), json_(json), end_(json.data() + json.size()), numbers_too_large_(numbers_too_large) {}

  // False at the first fault, which `fault` then names (nothing where the
  // walk gave up).
  bool root() {
    const char* start = here();
    od::json_type type;
    if (document_.type().get(type)) return stop(start, "expected a value");
    if (type == od::json_type::object || type == od::json_type::array) {
      od::value value;
      if (document_.get_value().get(value) || !walk(value, nullptr, 0)) return false;
    } else if (!root_scalar(type, start)) {
      return false;
    }
    const char* after = here();
    return after == end_ || stop(after, "text after the end of the document");
  }

  std::optional<TextFault> fault;

 private:
  // The parser reads a word or number at the root as the whole text, so
  // one followed by more text is first read alone.
  bool root_scalar(od::json_type type, const char* start) {
    const std::string_view token = raw_token(document_);
    const char* after = start + token.size();
    if (after < end_ && !find_text_fault(token.substr(0, token.find_last_not_of(" \t\r\n") + 1), numbers_too_large_))
      return stop(after, "text after the end of the document");
    return scalar(document_, type, start, nullptr);
  }

  bool walk(od::value& value, const char* inside, int depth) {
    if (depth > MAX_DEPTH) return give_up();
    const char* start = here();
    od::json_type type;
    if (value.type().get(type)) return stop(start, "expected a value", inside);
    if (type == od::json_type::object) return object(value, depth + 1);
    if (type == od::json_type::array) return array(value, depth + 1);
    return scalar(value, type, start, inside);
  }

  bool object(od::value& value, int depth) {
    od::object members;
    if (value.get_object().get(members)) return give_up();
    const auto end = members.end();
    bool first = true;
    for (auto it = members.begin(); it != end; ++it, first = false) {
      const char* before = here();
      od::field member;
      if ((*it).get(member)) {
        const char* bad = here();
        if (bad < before) return stop(bad, "expected ',' or '}'", "an object");
        if (bad > before) return stop(bad, "expected ':'", "an object");
        return stop(bad, first ? "expected a name in double quotes or '}'" : "expected a name in double quotes",
                    "an object");
      }
      std::string_view name;
      if (member.unescaped_key().get(name)) return stop(before, "a bad escape in this name", "an object");
      path_.push_back(engine::pointer_token(std::string(name)));
      if (!walk(member.value(), "an object", depth)) return false;
      path_.pop_back();
    }
    return true;
  }

  bool array(od::value& value, int depth) {
    od::array elements;
    if (value.get_array().get(elements)) return give_up();
    const auto end = elements.end();
    std::size_t index = 0;
    for (auto it = elements.begin(); it != end; ++it) {
      od::value element;
      if ((*it).get(element)) return stop(here(), "expected ',' or ']'", "an array");
      path_.push_back(std::to_string(index++));
      if (!walk(element, "an array", depth)) return false;
      path_.pop_back();
    }
    return true;
  }

  template <class Value>
  bool scalar(Value& value, od::json_type type, const char* start, const char* inside) {
    switch (type) {
      case od::json_type::string: {
        std::string_view text;
        return !value.get_string().get(text) || stop(start, "a bad escape in this string", inside);
      }
      case od::json_type::number: {
        const std::string_view raw = raw_token(value);
        if (numbers_too_large_) {
          if (auto too_large = unreadable_number_fault(raw)) return found(NumberFault{pointer(), *too_large});
        }
        const std::string word = token_text(raw);
        od::number number;
        return !value.get_number().get(number) || stop(start, "\"" + word + "\" is not a JSON number", inside);
      }
      default: {
        const std::string word = token_text(raw_token(value));
        bool truth = false, null = false;
        const bool read = type == od::json_type::boolean ? !value.get_bool().get(truth)
                                                         : !value.is_null().get(null) && null;
        return read || stop(start, "unknown word \"" + word + "\": true, false or null", inside);
      }
    }
  }

  // A fault at the end of the text is that the text ends there.
  bool stop(const char* where, std::string what, const char* inside = nullptr) {
    where = std::min(where, end_);
    if (where == end_ && inside) what = std::string("the document ends inside ") + inside;
    return found(place(json_, static_cast<std::size_t>(where - json_.data()), std::move(what)));
  }

  bool found(TextFault text_fault) {
    fault = std::move(text_fault);
    return false;
  }

  bool give_up() {
    fault.reset();
    return false;
  }

  std::string pointer() const {
    std::string pointer;
    for (const std::string& token : path_) pointer += "/" + token;
    return pointer;
  }

  // The token the walk reads next or, after a fault, the one it failed on;
  // the end of the text where there is none.
  const char* here() {
    const char* location;
    return document_.current_location().get(location) ? end_ : location;
  }

  od::document& document_;
  std::string_view json_;
  const char* end_;
  bool numbers_too_large_;
  std::vector<std::string> path_;  // the pointer's tokens to the value being read
};

// Where the bytes stop being UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or npos.
std::size_t first_not_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length of the character and the range of its second byte.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// Where a string holds a control character, or where a bracket opens a
// level deeper than the parser goes, or npos. Brackets and control
// characters count only outside and inside strings respectively.
std::size_t first_in_strings_or_brackets(std::string_view text, ByteFault kind) {
  bool in_string = false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;  // the escaped character is no quote
      else if (c == '"') in_string = false;
      else if (kind == ByteFault::control_character && static_cast<unsigned char>(c) < 0x20) return i;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_DEPTH && kind == ByteFault::too_deep) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<SyntaxFault> find_byte_fault(std::string_view json, ByteFault kind) {
  const std::size_t at = kind == ByteFault::not_utf8 ? first_not_utf8(json) : first_in_strings_or_brackets(json, kind);
  if (at == std::string_view::npos) return std::nullopt;
  switch (kind) {
    case ByteFault::not_utf8: return place(json, at, "a byte that is not UTF-8");
    case ByteFault::control_character:
      return place(json, at, "a control character in a string: write it as an escape, such as \\t or \\u0001");
    case ByteFault::too_deep:
      return place(json, at, "nested deeper than " + std::to_string(MAX_DEPTH) + " arrays and objects");
  }
  return std::nullopt;
}

std::optional<TextFault> find_text_fault(std::string_view json, bool numbers_too_large) {
  // A copy padded with blanks, whatever padding the caller's text has: a
  // word or number at the very end reads as one that ends there, and a
  // walk that runs past the end meets a blank where it looked for more.
  std::string padded(json);
  padded.append(simdjson::SIMDJSON_PADDING, ' ');
  od::parser parser;
  od::document document;
  const auto error = parser.iterate(padded.data(), json.size(), padded.size()).get(document);
  if (error == simdjson::UNCLOSED_STRING) return place(json, json.size(), "the document ends inside a string");
  if (error) return std::nullopt;
  Walk walk(document, {padded.data(), json.size()}, numbers_too_large);
  if (walk.root()) return std::nullopt;
  return walk.fault;
}

}  // namespace travi
