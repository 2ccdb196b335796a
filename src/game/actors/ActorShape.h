#pragma once
// Common base of the terrain pieces (ground, wood, erasers): one body of a box, circle, triangle or a polygon
// of convex pieces. Make a piece with Actor::create<ActorWood>(layer, figure, location, size, outline, pieces,
// angle), then set isStatic and call createStuff().
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Actor.h"
#include "engine/ActorParams.h"
#include "host/display.h"

namespace host {
class BitmapData;
class Container;
}  // namespace host

class ActorShape : public Actor {
    friend class Actor;

public:
    using Points = ActorParams::Points;
    using Pieces = ActorParams::Pieces;

    void construct() override;
    void createStuff() override;
    void createBody() override {}

protected:
    void outOfArea() override;

public:
    void loadInitParams() override;

protected:
    // layer: Defs::GROUND; figure: FT_ kind; location and size in pixels; outline and pieces in pixels relative
    // to the location (polygons only; shared with both placement records); angle in radians.
    ActorShape(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location, host::Point size,
               std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces, double angle = 0);

    // Shared by the subclasses' createSpriteFromCoords: the outline filled with the bitmap (repeated) and
    // stroked, placed at the initial location and flattened into one bitmap inside the returned container.
    // The fill bitmap is released afterwards.
    std::shared_ptr<host::Container> spriteFromOutline(const std::shared_ptr<host::BitmapData>& bitmap,
                                                       const Points* outline, double lineWidth,
                                                       uint32_t lineColor);
    // The figure kind is one of box, circle, triangle and polygon.
    bool knownKind() const;
    // Makes the body of this piece's kind with the given settings; returns it (none for an unknown kind).
    b2Body* makeBodyOfKind(b2BodyType type, double density, double friction, double restitution);
    // The kind's primitive picture (square, circle, triangle), or none.
    void takePrimitivePicture(const char* square, const char* circle, const char* triangle);
    // Makes the costume of a movable piece: a polygon is drawn by `polygonPicture` from a fresh 60 x 60 copy of
    // the tile `tile` and the initial outline, the other kinds take their primitive picture; the size is then
    // recorded and the costume stretched to the body. An unknown kind is traced with `owner` and gets none.
    using PolygonPicture =
        std::function<std::shared_ptr<host::Container>(const std::shared_ptr<host::BitmapData>&, const Points*)>;
    void createMaterialCostume(const char* owner, const char* tile, const char* square, const char* circle,
                               const char* triangle, const PolygonPicture& polygonPicture);
};
