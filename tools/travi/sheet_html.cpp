// The sheet as one HTML page for those who paste it into their own
// documents: the same tables, numbers aligned on the decimal point by two
// boxes each (the whole part right-aligned, the rest left-aligned, both
// as wide as the column's widest), and the drawing inline as SVG.
#include <algorithm>

#include "tools/travi/sheet_drawings.h"
#include "tools/travi/drawing_svg_tags.h"
#include "tools/travi/sheet_content.h"

namespace travi::sheet {
namespace {

using drawing::xml_escaped;

// As wide as the drawings travi solve writes.
constexpr double SVG_WIDTH = 800;

// Browsers ignore min-width on plain inline elements, so the spans of a numeric cell must be
// inline-block for their widths to count. With tabular-nums the digits are equally wide, which
// lets a width in ch stand for a number of digits.
constexpr const char* STYLE = R"(body { font-family: "DejaVu Sans", sans-serif; font-size: 10pt; margin: 2em; }
h1 { font-size: 16pt; } h2 { font-size: 13pt; margin-top: 1.5em; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
caption { text-align: left; font-weight: bold; padding-bottom: 0.3em; }
th { background: #eee; text-align: left; padding: 2px 8px; }
th.num { text-align: right; }
td { padding: 1px 8px; border-bottom: 1px solid #ddd; }
td.num { font-variant-numeric: tabular-nums; white-space: nowrap; text-align: right; }
td.num span { display: inline-block; }
td.num .whole { text-align: right; }
td.num .rest { text-align: left; }
table.title-block th { background: none; }
figure svg { max-width: 100%; height: auto; }
)";

// Takes the widths in characters, as table_html measured them over the whole column. With whole =
// 3 and rest = 3, "12.5" puts "12" at the right of a 3ch box and ".5" at the left of the next, so
// the point lands where that of "100.25" does.
std::string numeric_cell(const std::string& text, std::size_t whole, std::size_t rest) {
  const auto [w, r] = split_at_point(text);
  return "<td class=\"num\"><span class=\"whole\" style=\"min-width:" + std::to_string(whole) + "ch\">" +
         xml_escaped(w) + "</span><span class=\"rest\" style=\"min-width:" + std::to_string(rest) + "ch\">" +
         xml_escaped(r) + "</span></td>";
}

std::string table_html(const Table& t) {
  // Both lists start at zero. The widths have to be known before the first row is written, hence
  // one pass over the rows to measure and a second to write.
  std::vector<std::size_t> whole(t.columns.size()), rest(t.columns.size());
  for (const auto& row : t.rows)
    for (std::size_t c = 0; c < row.size() && c < t.columns.size(); ++c) {
      // The widest whole part and the widest rest may come from different rows: "100.5" and
      // "2.125" give 3 and 4.
      const auto [w, r] = split_at_point(row[c]);
      whole[c] = std::max(whole[c], w.size()), rest[c] = std::max(rest[c], r.size());
    }
  std::string html = "<table>\n<caption>" + xml_escaped(t.title) + "</caption>\n<tr>";
  for (const Column& column : t.columns)
    html += std::string(column.numeric ? "<th class=\"num\">" : "<th>") + xml_escaped(column.title) + "</th>";
  html += "</tr>\n";
  for (const auto& row : t.rows) {
    html += "<tr>";
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
      // A row shorter than the header is filled up with empty cells so that the columns stay in
      // step. An empty text gets a plain cell, even in a numeric column.
      const std::string text = c < row.size() ? row[c] : "";
      html += t.columns[c].numeric && !text.empty() ? numeric_cell(text, whole[c], rest[c])
                                                    : "<td>" + xml_escaped(text) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string title_block_html(const Content& content) {
  std::string html = "<table class=\"title-block\">\n";
  for (const auto& [label, text] : content.title_block)
    html += "<tr><th>" + xml_escaped(label) + "</th><td>" + xml_escaped(text) + "</td></tr>\n";
  return html + "</table>\n";
}

// Each drawing's SVG without its XML declaration, which HTML does not take.
std::string inline_svgs(const engine::Model& model, const engine::Results& results) {
  std::string html;
  for (const drawing::Picture& picture : sheet_pictures(model, results, SVG_WIDTH)) {
    std::string svg = drawing::picture_svg(picture);
    // rfind from position 0 matches only at the very start. The declaration goes together with its
    // newline; if there were no newline, npos + 1 would wrap to 0 and nothing would be erased.
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    html += "<figure>\n" + svg + "</figure>\n";
  }
  return html;
}

}  // namespace

std::string sheet_html(const engine::Model& model, const engine::Results& results, const SheetInfo& info) {
  const Content content = content_of(model, results, info);
  // The title is escaped but STYLE goes in as it is: HTML does not decode entities inside a style
  // element, so escaped quotes would break the font name.
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     xml_escaped(content.title) + "</title>\n<style>\n" + STYLE + "</style>\n</head>\n<body>\n";
  html += "<h1>Calculation sheet</h1>\n" + title_block_html(content);
  html += "<h2>Model</h2>\n";
  for (const Table& t : content.model) html += table_html(t);
  html += "<h2>Results</h2>\n";
  for (const Table& t : content.results) html += table_html(t);
  html += "<h2>Drawings</h2>\n" + inline_svgs(model, results) + "</body>\n</html>\n";
  return html;
}

}  // namespace travi::sheet
