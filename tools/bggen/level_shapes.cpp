/*
 * Turns the bodies directly under a document's map element into Piece values in screen pixels,
 * keeping document order. Fields are read through number, so absent or garbled text becomes 0.
 * Type, figure and size are then checked in turn, and a body that fails a check is skipped without
 * stopping the rest.
 */
#include "level_shapes.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace level {
namespace {

// Element text as a decimal number; a missing or unreadable element reads as 0.
double number(const pugi::xml_node& node) {
    if (!node) return 0;
    std::string text = node.child_value();
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(v) ? 0 : v;
}

double field(const pugi::xml_node& body, const char* name) { return number(body.child(name)); }

}  // namespace

std::vector<Piece> backgroundPieces(const pugi::xml_document& doc) {
    std::vector<Piece> pieces;
    for (pugi::xml_node body : doc.child("map").children("body")) {
        const int type = static_cast<int>(field(body, "type"));
        const bool hidden = field(body, "isStatic") != 0;
        Kind kind;
        if (type == 101) kind = Kind::Ground;
        else if (type == 104 && hidden) kind = Kind::HiddenEraser;
        else continue;

        const int figure = static_cast<int>(field(body, "bodyFigureType"));
        if (figure != 1 && figure != 2 && figure != 4 && figure != 8) continue;  // the game builds no body for it

        // Heights count up from the baseline, so a locationY of 30 becomes row 425 - 40 = 385. The
        // angle changes sign for the same reason: y is flipped.
        Piece p{kind, static_cast<Figure>(figure),
                field(body, "locationX") * kScale, kBaseline - field(body, "locationY") * kScale,
                field(body, "sizeX") * kScale, field(body, "sizeY") * kScale,
                -field(body, "angle"), {}};
        if (p.figure == Figure::Polygon) {
            std::vector<double> xs, ys;
            for (pugi::xml_node v : body.children("vertSprCoordX")) xs.push_back(std::trunc(number(v)) * kScale);
            for (pugi::xml_node v : body.children("vertSprCoordY")) ys.push_back(-std::trunc(number(v)) * kScale);
            // Coordinates are paired by their order in the body, and surplus ones on either side
            // are dropped. Fewer than three points enclose no area.
            for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) p.outline.push_back({xs[i], ys[i]});
            if (p.outline.size() < 3) continue;
        } else if (p.width <= 0 || (p.figure == Figure::Rectangle && p.height <= 0)) {
            continue;
        }
        pieces.push_back(std::move(p));
    }
    return pieces;
}

}  // namespace level
