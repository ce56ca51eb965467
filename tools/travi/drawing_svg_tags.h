// cairo's SVG surface writes paths and glyphs but no names. To name the
// parts of a drawing, the canvas draws a tiny, almost transparent square in
// one colour before a tagged part and in another after it; this pass turns
// each pair into <g id=".." class=".." data-text=".."> ... </g> around what
// was drawn between them, and the squares disappear. Parts may nest. The
// drawing code must not clip, as cairo would wrap the parts in clip groups.
#pragma once

#include <string>
#include <vector>

#include "tools/travi/drawing_canvas.h"

namespace travi::drawing {

constexpr Colour BEGIN_MARK{1, 0, 1, 0.02};
constexpr Colour END_MARK{0, 1, 1, 0.02};
constexpr double MARK_SIZE = 0.5;

// `tags` in the order their parts began. Throws std::logic_error when the
// marks and the tags do not pair up (a drawing that clipped a part).
std::string name_svg_parts(const std::string& svg, const std::vector<Tag>& tags);

// Text for an XML attribute or element; a control character XML cannot
// hold (all below U+0020 but tab, LF and CR) becomes U+FFFD.
std::string xml_escaped(const std::string& utf8);

}  // namespace travi::drawing
