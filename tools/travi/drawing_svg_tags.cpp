/*
 * Replaces the mark squares in an SVG text with named groups, in one pass over its lines. A line
 * holding the begin style becomes the opening of the next unused tag, one holding the end style
 * becomes a closing, and other lines are copied as they are. Names are thus matched by order
 * alone.
 */
#include "tools/travi/drawing_svg_tags.h"

#include <stdexcept>

namespace travi::drawing {
namespace {

// How cairo writes the fill of a mark's square.
constexpr const char* BEGIN_STYLE = "fill:rgb(100%,0%,100%);fill-opacity:0.02;";
// Both styles must agree with BEGIN_MARK and END_MARK; if a colour changes on one side only, its
// marks are no longer recognised.
constexpr const char* END_STYLE = "fill:rgb(0%,100%,100%);fill-opacity:0.02;";

// Empty fields are left out, so an empty tag still opens a plain group for its end mark to close.
std::string opening(const Tag& tag) {
  std::string g = "<g";
  if (!tag.id.empty()) g += " id=\"" + xml_escaped(tag.id) + "\"";
  if (!tag.kind.empty()) g += " class=\"" + xml_escaped(tag.kind) + "\"";
  if (!tag.text.empty()) g += " data-text=\"" + xml_escaped(tag.text) + "\"";
  g += ">";
  if (!tag.text.empty()) g += "<title>" + xml_escaped(tag.text) + "</title>";
  return g;
}

}  // namespace

std::string xml_escaped(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // XML cannot hold the other control characters at all, not even
      // as references: each is shown as the replacement character.
      case '\t':
      case '\n':
      case '\r': out += c; break;
      default:
        // Without the cast, where char is signed, the bytes of multibyte UTF-8 characters would be
        // negative and be replaced too.
        if (static_cast<unsigned char>(c) < 0x20) out += "\uFFFD";
        else out += c;
    }
  }
  return out;
}

std::string name_svg_parts(const std::string& svg, const std::vector<Tag>& tags) {
  std::string out;
  out.reserve(svg.size() + 64 * tags.size());
  std::size_t next_tag = 0;
  int depth = 0;
  std::size_t start = 0;
  while (start < svg.size()) {
    std::size_t end = svg.find('\n', start);
    // The newline belongs to its line, and a last line without one runs to the end of the text.
    end = end == std::string::npos ? svg.size() : end + 1;
    const std::string_view line(svg.data() + start, end - start);
    if (line.find(BEGIN_STYLE) != std::string_view::npos) {
      if (next_tag == tags.size()) throw std::logic_error("an SVG part without its tag");
      out += opening(tags[next_tag++]) + "\n";
      ++depth;
    } else if (line.find(END_STYLE) != std::string_view::npos) {
      if (depth == 0) throw std::logic_error("an SVG part ends before it begins");
      out += "</g>\n";
      --depth;
    } else {
      out += line;
    }
    start = end;
  }
  // Catches tags left over and groups still open.
  if (next_tag != tags.size() || depth != 0) throw std::logic_error("SVG parts and tags do not pair up");
  return out;
}

}  // namespace travi::drawing
