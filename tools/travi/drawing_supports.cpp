// The usual symbols of supports, drawn hanging from the beam's axis: a
// triangle for a pin, a hatched wall for a fixed end, a sleeve on rollers
// for a guided end, a zigzag for a spring and a coil for a rotational one.
#include <cmath>
#include <string>

#include "tools/travi/drawing_beam.h"
#include "tools/travi/drawing_numbers.h"

namespace travi::drawing {
namespace {

const Pen SYMBOL{colours::black, 1};
constexpr double SIZE = 13;  // height of a triangle, half a wall
constexpr double GROUND = 24;  // how far below the axis springs reach the ground

std::string node_name(int node) { return "support-" + std::to_string(node + 1); }

// Which side of a node is off the beam: -1 at the left end, 1 at the
// right end, 0 inside.
int outer_side(int node, int nodes) { return node == 0 ? -1 : node == nodes - 1 ? 1 : 0; }

void wall(Canvas& canvas, double x, double y, int side) {
  canvas.line({x, y - SIZE}, {x, y + SIZE}, {colours::black, 1.6});
  for (int s : {-1, 1}) {
    if (side != 0 && s != side) continue;
    for (double t = -SIZE; t < SIZE; t += 4) canvas.line({x, t + y + 4}, {x + s * 5, t + y}, SYMBOL);
  }
}

void pin(Canvas& canvas, Point at) {
  canvas.polygon({{at.x, at.y + 1.5}, {at.x - 7, at.y + SIZE}, {at.x + 7, at.y + SIZE}}, {1, 1, 1}, SYMBOL);
  hatched_ground(canvas, {at.x - 10, at.y + SIZE}, 20);
}

void guided(Canvas& canvas, Point at, int side) {
  const int s = side == 0 ? -1 : side;
  canvas.line({at.x, at.y - 9}, {at.x, at.y + 9}, {colours::black, 1.4});
  canvas.circle({at.x + s * 3.5, at.y - 5}, 2.5, SYMBOL);
  canvas.circle({at.x + s * 3.5, at.y + 5}, 2.5, SYMBOL);
  wall(canvas, at.x + s * 7, at.y, s);
}

void spring(Canvas& canvas, Point at) {
  std::vector<Point> zigzag{{at.x, at.y + 1.5}, {at.x, at.y + 5}};
  const int teeth = 6;
  const double pitch = (GROUND - 9) / teeth;
  for (int k = 0; k < teeth; ++k) zigzag.push_back({at.x + (k % 2 ? -4.5 : 4.5), at.y + 5 + pitch * (k + 0.5)});
  zigzag.push_back({at.x, at.y + GROUND - 4});
  zigzag.push_back({at.x, at.y + GROUND});
  canvas.polyline(zigzag, SYMBOL);
  hatched_ground(canvas, {at.x - 8, at.y + GROUND}, 16);
}

void coil(Canvas& canvas, Point at) {
  std::vector<Point> spiral;
  const double turns = 1.75;
  for (int k = 0; k <= 60; ++k) {
    const double t = turns * 2 * M_PI * k / 60;
    const double r = 2.5 + 6.5 * t / (turns * 2 * M_PI);
    spiral.push_back({at.x + r * std::cos(t), at.y - r * std::sin(t)});
  }
  canvas.polyline(spiral, SYMBOL);
  const Point end = spiral.back();
  canvas.line(end, {end.x, at.y + GROUND}, SYMBOL);
  hatched_ground(canvas, {end.x - 6, at.y + GROUND}, 12);
}

}  // namespace

void arrow_head(Canvas& canvas, Point tip, Point direction, double size, const Colour& colour) {
  const double length = std::hypot(direction.x, direction.y);
  if (length == 0) return;
  const double ux = direction.x / length, uy = direction.y / length;
  const Point base{tip.x - ux * size, tip.y - uy * size};
  canvas.polygon({tip, {base.x - uy * size * 0.4, base.y + ux * size * 0.4},
                  {base.x + uy * size * 0.4, base.y - ux * size * 0.4}},
                 colour);
}

void hatched_ground(Canvas& canvas, Point left, double width) {
  canvas.line(left, {left.x + width, left.y}, SYMBOL);
  for (double x = left.x + 3; x <= left.x + width; x += 3.5) canvas.line({x, left.y}, {x - 3, left.y + 3.5}, SYMBOL);
}

void draw_support(Canvas& canvas, const engine::Support& support, int node, int nodes, Point at) {
  const std::string name = node_name(node);
  const int side = outer_side(node, nodes);
  if (support.fix_deflection && support.fix_rotation) {
    Tagged part(canvas, {name + "-fixed", "support fixed", "fixed"});
    wall(canvas, at.x, at.y, side);
    return;
  }
  if (support.fix_deflection) {
    Tagged part(canvas, {name + "-pin", "support pin", "pin"});
    pin(canvas, at);
  } else if (support.spring > 0) {
    Tagged part(canvas, {name + "-spring", "support spring", "kv = " + number_text(support.spring, 4)});
    spring(canvas, at);
  }
  if (support.fix_rotation) {
    Tagged part(canvas, {name + "-guided", "support guided", "guided"});
    guided(canvas, at, side);
  } else if (support.rotational_spring > 0) {
    Tagged part(canvas, {name + "-rotational-spring", "support rotational-spring",
                         "kr = " + number_text(support.rotational_spring, 4)});
    coil(canvas, at);
  }
}

}  // namespace travi::drawing
