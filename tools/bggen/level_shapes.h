// The pieces of a level document that its background picture must show: the ground (which
// has no picture of its own) and the hidden erasers (erasers whose isStatic is non-zero),
// converted to screen pixels the way the level reader places their bodies.
#pragma once

#include <pugixml.hpp>

#include <vector>

namespace level {

enum class Kind { Ground, HiddenEraser };
enum class Figure { Rectangle = 1, Circle = 2, Triangle = 4, Polygon = 8 };

struct Point { double x, y; };

struct Piece {
    Kind kind;
    Figure figure;
    double x, y;           // the body's origin on the 640 x 445 screen
    double width, height;  // pixels
    double angle;          // radians, clockwise on screen
    std::vector<Point> outline;  // polygons: pixels relative to the origin, y down
};

// Design units to screen pixels, and the baseline's screen row.
inline constexpr double kScale = 640.0 / 480.0;
inline constexpr double kBaseline = 445.0 - 20.0;

std::vector<Piece> backgroundPieces(const pugi::xml_document& doc);

}  // namespace level
