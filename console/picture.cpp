/*
 * Lays numbers and texts into a line as a picture directs. parse_picture first splits the whole
 * picture into literals and fields, so a bad picture throws before any output is built.
 * format_with_picture then walks these segments as it takes the items, copying literals and
 * sending each item to the next field. Finite numbers are rounded as exact decimals; a leading "%"
 * marks a number the field cannot show as asked.
 */
#include "console/picture.h"

#include <cmath>
#include <stdexcept>

#include "console/decimal.h"

namespace travi {
namespace {

constexpr int MAX_FIELD_PLACES = 24;
constexpr int MAX_OVERFLOW_PLACES = 4;  // beyond this an overflowing field turns to exponent form

struct NumericField {
  bool leading_plus = false;
  int whole_places = 0;  // W: the "#" before the point, plus one for a leading "+"
  bool has_point = false;
  int decimals = 0;  // F
  int carets = 0;    // 0, or 4 or 5 for the exponent form
  bool trailing_sign = false;
};

struct TextField {
  int width = 0;
};

struct Literal {
  std::string text;
};

using Segment = std::variant<Literal, NumericField, TextField>;

bool at(const std::string& s, std::size_t i, char c) { return i < s.size() && s[i] == c; }

std::size_t count_run(const std::string& s, std::size_t i, char c) {
  std::size_t n = 0;
  while (at(s, i + n, c)) ++n;
  return n;
}

// A point or a plus opens a field only when a "#" follows, for the plus possibly after a point;
// otherwise it is literal text, like the first plus of "++#".
bool starts_numeric(const std::string& s, std::size_t i) {
  if (at(s, i, '#')) return true;
  if (at(s, i, '.')) return at(s, i + 1, '#');
  if (at(s, i, '+')) return at(s, i + 1, '#') || (at(s, i + 1, '.') && at(s, i + 2, '#'));
  return false;
}

// Reads the numeric field that starts at i and moves i past it.
NumericField read_numeric(const std::string& s, std::size_t& i) {
  NumericField f;
  const std::size_t start = i;
  if (at(s, i, '+')) {
    f.leading_plus = true;
    ++i;
  }
  const std::size_t hashes = count_run(s, i, '#');
  i += hashes;
  f.whole_places = static_cast<int>(hashes) + (f.leading_plus ? 1 : 0);
  if (at(s, i, '.')) {
    f.has_point = true;
    ++i;
    f.decimals = static_cast<int>(count_run(s, i, '#'));
    i += f.decimals;
  }
  const std::size_t carets = count_run(s, i, '^');
  // Fewer than four carets stay in the picture as literal text, and so does a sixth.
  if (carets >= 4) {
    f.carets = carets >= 5 ? 5 : 4;
    i += f.carets;
  } else if (at(s, i, '-') && at(s, i - 1, '#')) {
    // The minus must stand right after a "#": in "##.-" it is literal, and so is one that follows
    // the carets.
    f.trailing_sign = true;
    ++i;
  }
  // Signs, the point and the carets count toward the 24 places too.
  if (i - start > MAX_FIELD_PLACES) throw std::logic_error("picture field over 24 places: " + s);
  return f;
}

// A backslash, blanks, a backslash: returns the width, or 0 when the
// backslash at i opens no text field.
std::size_t text_field_width(const std::string& s, std::size_t i) {
  if (!at(s, i, '\\')) return 0;
  const std::size_t blanks = count_run(s, i + 1, ' ');
  return at(s, i + 1 + blanks, '\\') ? blanks + 2 : 0;
}

std::vector<Segment> parse_picture(const std::string& s) {
  std::vector<Segment> segments;
  std::string literal;
  bool any_field = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t text_width = text_field_width(s, i);
    if (text_width == 0 && !starts_numeric(s, i)) {
      literal.push_back(s[i++]);
      continue;
    }
    if (!literal.empty()) segments.emplace_back(std::in_place_type<Literal>, Literal{literal});
    literal.clear();
    any_field = true;
    if (text_width != 0) {
      segments.push_back(TextField{static_cast<int>(text_width)});
      i += text_width;
    } else {
      segments.push_back(read_numeric(s, i));
    }
  }
  if (!literal.empty()) segments.emplace_back(std::in_place_type<Literal>, Literal{literal});
  // With literals alone, format_with_picture would search for a field forever.
  if (!any_field) throw std::logic_error("picture without fields: " + s);
  return segments;
}

char sign_character(const NumericField& f, bool negative) {
  if (negative) return '-';
  return f.leading_plus ? '+' : ' ';
}

std::string trailing_sign_text(const NumericField& f, bool negative) {
  if (!f.trailing_sign) return "";
  return negative ? "-" : " ";
}

std::string exponent_text(const NumericField& f, int power) {
  // Five carets give three exponent digits, as in E+005. An overflowing fixed field has no carets
  // and gets two.
  const int room = f.carets >= 5 ? 3 : 2;
  std::string magnitude = std::to_string(power < 0 ? -power : power);
  if (static_cast<int>(magnitude.size()) < room) magnitude.insert(0, room - magnitude.size(), '0');
  if (static_cast<int>(magnitude.size()) > room) magnitude = "%" + magnitude.substr(magnitude.size() - (room - 1));
  return std::string("E") + (power < 0 ? '-' : '+') + magnitude;
}

std::string exponent_form(const NumericField& f, float value) {
  const bool negative = value < 0;
  // Without a trailing sign, one whole place is kept for the sign. 234.56 in "##.##^^^^" then has
  // 1 leading digit and 3 in all: it rounds to 235, the power is 3 - 1 = 2 and the text is "
  // 2.35E+02".
  int lead = f.trailing_sign ? f.whole_places : f.whole_places - 1;
  if (lead < 0) lead = 0;
  const int significant = lead + f.decimals;

  Decimal d = exact_decimal(value);
  round_to_significant(d, significant > 0 ? significant : 1);
  const int power = d.is_zero() ? 0 : d.point - lead;
  std::string mantissa = d.digits;
  mantissa.resize(significant, '0');

  std::string out;
  if (!f.trailing_sign) out.push_back(sign_character(f, negative));
  out += mantissa.substr(0, lead);
  if (f.has_point) out += "." + mantissa.substr(lead);
  return out + exponent_text(f, power) + trailing_sign_text(f, negative);
}

std::string fixed_form(const NumericField& f, float value) {
  // The sign comes from the unrounded value, so a negative number that rounds to zero keeps its
  // minus.
  const bool negative = value < 0;
  Decimal d = exact_decimal(value);
  round_to_decimals(d, f.decimals);
  const std::string whole = whole_part(d);
  const bool sign_place = !f.trailing_sign && (negative || f.leading_plus);
  const int needed = static_cast<int>(whole.size()) + (sign_place ? 1 : 0);
  const int overflow = needed - f.whole_places;
  // In "##", 123456 is 4 places over and is written out as "%123456"; 1234567 is 5 over and turns
  // to the exponent form, "% 1E+06".
  if (overflow > MAX_OVERFLOW_PLACES) return "%" + exponent_form(f, value);

  std::string out;
  if (overflow > 0) {
    out = "%";
  } else {
    // The zero before the point is written only if a place is left for it: in "#.##", 0.5 gives
    // "0.50", but -0.5 spends the place on its sign and gives "-.50".
    const int free_places = f.whole_places - needed;
    const bool leading_zero = whole.empty() && free_places >= 1;
    out.assign(free_places - (leading_zero ? 1 : 0), ' ');
    if (sign_place) out.push_back(sign_character(f, negative));
    if (leading_zero) out.push_back('0');
  }
  // The sign follows the "%", as in "%-123" for -123 in "##".
  if (overflow > 0 && sign_place) out.push_back(sign_character(f, negative));
  out += whole;
  if (f.has_point) out += "." + fraction_part(d, f.decimals);
  return out + trailing_sign_text(f, negative);
}

int field_width(const NumericField& f) {
  return f.whole_places + (f.has_point ? 1 : 0) + f.decimals + f.carets + (f.trailing_sign ? 1 : 0);
}

// A float that holds no number is shown as an overflow, right-aligned in
// the field, so that the line keeps its columns as far as it can.
std::string non_finite_form(const NumericField& f, float value) {
  std::string text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  const int width = field_width(f);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return "%" + text;
}

std::string format_number(const NumericField& f, float value) {
  if (!std::isfinite(value)) return non_finite_form(f, value);
  return f.carets != 0 ? exponent_form(f, value) : fixed_form(f, value);
}

std::string format_text(const TextField& f, const std::string& text) {
  // Texts are left-aligned: a width of 4 cuts "abcdef" to "abcd" without a mark and pads "ab" with
  // two blanks.
  std::string out = text.substr(0, f.width);
  out.resize(f.width, ' ');
  return out;
}

std::string format_item(const Segment& field, const PictureItem& item) {
  if (const auto* numeric = std::get_if<NumericField>(&field)) {
    if (const auto* value = std::get_if<float>(&item)) return format_number(*numeric, *value);
    throw std::logic_error("text item for a numeric picture field");
  }
  // The caller stops at fields, never at a Literal, so a segment that is not numeric is a
  // TextField here.
  if (const auto* text = std::get_if<std::string>(&item)) return format_text(std::get<TextField>(field), *text);
  throw std::logic_error("number item for a text picture field");
}

}  // namespace

std::string format_with_picture(const std::string& picture, const std::vector<PictureItem>& items) {
  const std::vector<Segment> segments = parse_picture(picture);
  std::string out;
  std::size_t next = 0;
  for (const auto& item : items) {
    // The literals up to the next field; past the last field the picture
    // starts over.
    for (;; ++next) {
      // Starting over also brings the literals again: "##,##;" with 1, 2 and 3 gives " 1, 2; 3,".
      if (next == segments.size()) next = 0;
      const auto* literal = std::get_if<Literal>(&segments[next]);
      if (literal == nullptr) break;
      out += literal->text;
    }
    out += format_item(segments[next++], item);
  }
  // Literals after the last field used close the line, up to the next field. Without items, just
  // the literals before the first field are written.
  for (; next < segments.size(); ++next) {
    const auto* literal = std::get_if<Literal>(&segments[next]);
    if (literal == nullptr) break;
    out += literal->text;
  }
  return out;
}

}  // namespace travi
