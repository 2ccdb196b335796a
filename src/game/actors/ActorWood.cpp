/*
 * Builds a movable wooden piece: createStuff makes the costume, then the body, then aligns and
 * shows them. Costume and body are each made only if absent, so calling it again realigns the
 * piece without rebuilding it. Polygons are drawn through createSpriteFromCoords, other kinds use
 * ready pictures.
 */
#include "game/actors/ActorWood.h"

#include "engine/physics/PhysVals.h"
#include "host/display.h"
#include "host/trace.h"

ActorWood::ActorWood(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                     host::Point size, std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces,
                     double angle)
    : ActorShape(std::move(layer), figure, location, size, std::move(outline), std::move(pieces), angle) {}

void ActorWood::createStuff() {
    if (!costume)
        createMaterialCostume("ActorWood", "gfx_wood", "gfx_woodSquare", "gfx_woodCircle", "gfx_woodTriangle",
                              [this](const std::shared_ptr<host::BitmapData>& bitmap, const Points* outline) {
                                  return createSpriteFromCoords(bitmap, outline);
                              });
    if (body == nullptr) createBody();
    renderBody();
    show(true);
}

void ActorWood::createBody() {
    if (!knownKind()) {
        host::trace("ERROR: WRONG FIGURE TYPE - ", typeFigure);
        return;
    }
    body = makeBodyOfKind(b2_dynamicBody, PhysVals::woodDensity, 0.6, 0.1);
}

void ActorWood::updateMylook() {
    // Aligned with the body before the base update, so that the base works with the current
    // position.
    renderBody();
    ActorShape::updateMylook();
}

std::shared_ptr<host::Container> ActorWood::createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                                   const Points* outline) {
    auto sprite = spriteFromOutline(bitmap, outline, 2, 0x331100);
    // Flattening leaves the drawing as a bitmap child; smoothing keeps its edges from looking
    // jagged when the piece turns. A container without children is left as it is.
    if (sprite->numChildren() > 0)
        if (auto* bmp = dynamic_cast<host::Bitmap*>(sprite->getChildAt(0).get())) bmp->smoothing = true;
    if (parentFrame) parentFrame->addChild(sprite);
    return sprite;
}
