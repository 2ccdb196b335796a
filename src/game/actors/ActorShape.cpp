/*
 * Supplies what terrain pieces share: two placement records, a body factory driven by typeFigure,
 * and the drawing of costumes. Subclasses call createMaterialCostume and makeBodyOfKind from their
 * createStuff and createBody, passing in their own pictures and material values. Placement is kept
 * in pixels and divided by PhysVals::ratioValue on the way to the physics engine. Construction
 * makes no body; that waits for createStuff.
 */
#include "game/actors/ActorShape.h"

#include <string>

#include "engine/Utils.h"
#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "host/assets.h"
#include "host/display.h"
#include "host/trace.h"

ActorShape::ActorShape(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                       host::Point size, std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces,
                       double angle) {
    parentFrame = std::move(layer);
    typeFigure = figure;
    // The outline and pieces are passed as shared pointers to both records, so editing their
    // points through one shows in the other. Location, size and angle are held separately, which
    // lets the current placement drift from the initial one. The second record reads from the
    // first, so the order matters.
    initParams = std::make_shared<ActorParams>(location, size, angle, outline, pieces);
    currentParams = std::make_shared<ActorParams>(initParams->location, initParams->size, initParams->angle,
                                                  initParams->arraySpriteCoords, initParams->arrayShapesCoords);
}

void ActorShape::construct() {
    Actor::construct();
    init();
    wakeUp(false);  // no body yet: terrain bodies are made awake
}

void ActorShape::createStuff() {
    if (body == nullptr) createBody();
}

void ActorShape::outOfArea() {
    Actor::outOfArea();
    show(false);
}

void ActorShape::loadInitParams() {
    Actor::loadInitParams();
    // The costume is lined up with the restored body before it is shown, undoing the hiding done
    // by outOfArea.
    renderBody();
    show(true);
}

// Callers test this before choosing pictures or bodies, as takePrimitivePicture cannot tell an
// unknown kind from a triangle.
bool ActorShape::knownKind() const {
    return typeFigure == PhysVals::FT_RECTANGLE || typeFigure == PhysVals::FT_CIRCLE ||
           typeFigure == PhysVals::FT_TRIANGLE || typeFigure == PhysVals::FT_POLYGON;
}

// Works from currentParams, so a body made again later takes the piece's current placement instead
// of its first one. The caller has to store the result in body, since this method does not assign
// it.
b2Body* ActorShape::makeBodyOfKind(b2BodyType type, double density, double friction, double restitution) {
    const ActorParams& p = *currentParams;
    const b2Vec2 pos(static_cast<float>(p.location.x / PhysVals::ratioValue),
                     static_cast<float>(p.location.y / PhysVals::ratioValue));
    const b2Vec2 size(static_cast<float>(p.size.x / PhysVals::ratioValue),
                      static_cast<float>(p.size.y / PhysVals::ratioValue));
    b2Body* made = nullptr;
    switch (typeFigure) {
        case PhysVals::FT_RECTANGLE:
            made = BodyUtils::newBodyRectangle(pos, size, p.angle, type, false, false, density, friction,
                                               restitution, 1);
            break;
        case PhysVals::FT_CIRCLE:
            made = BodyUtils::newBodyCircle(pos, size, p.angle, type, false, false, density, friction, restitution,
                                            1);
            break;
        case PhysVals::FT_TRIANGLE:
            made = BodyUtils::newBodyTriangle(pos, size, p.angle, type, false, false, density, friction,
                                              restitution, 1);
            break;
        case PhysVals::FT_POLYGON: {
            // Stands in when a polygon has no pieces, so the factory gets an empty list and no
            // null pointer is dereferenced.
            static const Pieces none;
            made = BodyUtils::newBodyPolygon(pos, p.arrayShapesCoords ? *p.arrayShapesCoords : none, p.angle, type,
                                             false, false, density, friction, restitution, 1);
            break;
        }
        default:
            // Leaves before attachBody, which therefore runs only for the four known kinds.
            return nullptr;
    }
    attachBody(made);
    return made;
}

void ActorShape::takePrimitivePicture(const char* square, const char* circle, const char* triangle) {
    // Anything that is neither a rectangle nor a circle gets the triangle picture, so polygons and
    // unknown kinds must be sorted out beforehand.
    const char* name = typeFigure == PhysVals::FT_RECTANGLE ? square
                       : typeFigure == PhysVals::FT_CIRCLE  ? circle
                                                            : triangle;
    costume = host::assets().picture(name);
}

void ActorShape::createMaterialCostume(const char* owner, const char* tile, const char* square, const char* circle,
                                       const char* triangle, const PolygonPicture& polygonPicture) {
    if (!knownKind()) {
        host::trace(std::string("ERROR: WRONG FIGURE TYPE (") + owner + ") - ", typeFigure);
        return;
    }
    // The polygon is drawn from the initial outline. The callback is used only during this call,
    // so a lambda capturing the calling actor does not outlive it.
    if (typeFigure == PhysVals::FT_POLYGON)
        costume = polygonPicture(host::assets().bitmapData(tile, 60, 60), initParams->arraySpriteCoords.get());
    else
        takePrimitivePicture(square, circle, triangle);
    if (costume) {
        // Measured before stretching, so these hold the picture's own size. The cast drops
        // fractions: 59.8 becomes 59.
        spriteWidth = static_cast<int32_t>(costume->width());
        spriteHeight = static_cast<int32_t>(costume->height());
        stretchCostumeToBody();
    }
}

std::shared_ptr<host::Container> ActorShape::spriteFromOutline(const std::shared_ptr<host::BitmapData>& bitmap,
                                                               const Points* outline, double lineWidth,
                                                               uint32_t lineColor) {
    auto sprite = std::make_shared<host::Container>();
    // Without an outline the result is still a container at the initial location, just with
    // nothing drawn in it.
    if (outline != nullptr && !outline->empty()) {
        host::Graphics& g = sprite->graphics();
        const host::Point first = outline->front();
        g.moveTo(first.x, first.y);
        if (bitmap) g.beginBitmapFill(bitmap, nullptr, true);
        // For points A, B, C the path is A, A, B, C and back to A; the first step has no length,
        // and the last one closes the shape.
        for (const host::Point& pt : *outline) g.lineTo(pt.x, pt.y);
        g.lineTo(first.x, first.y);
        g.endFill();
        // The border is a second pass after the fill has ended, so it lies on top of the bitmap
        // and is not covered by it.
        g.lineStyle(lineWidth, lineColor, 1);
        g.moveTo(first.x, first.y);
        for (const host::Point& pt : *outline) g.lineTo(pt.x, pt.y);
        g.lineTo(first.x, first.y);
    }
    sprite->x = initParams->location.x;
    sprite->y = initParams->location.y;
    // Flattening must come before the release below, because the drawing still needs the tile's
    // pixels. The pointer comes in by reference and adds no owner, so a count of 1 means only the
    // caller holds the tile.
    Utils::rasterize(sprite);
    // The fill bitmap has done its work; release its pixels unless something else still holds them.
    if (bitmap && bitmap.use_count() == 1) bitmap->dispose();
    return sprite;
}
