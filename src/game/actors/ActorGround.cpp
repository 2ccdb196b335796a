/*
 * Builds an immovable piece of ground from its figure kind and placement. createStuff makes a body
 * only if there is none yet and creates no costume, so nothing is drawn here. setMovePoint depends
 * on that body and does nothing before it exists.
 */
#include "game/actors/ActorGround.h"

#include "engine/CInputMouse.h"
#include "engine/physics/PhysVals.h"
#include "host/trace.h"

ActorGround::ActorGround(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                         host::Point size, std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces,
                         double angle)
    : ActorShape(std::move(layer), figure, location, size, std::move(outline), std::move(pieces), angle) {}

void ActorGround::createStuff() {
    if (body == nullptr) createBody();
    renderBody();
}

void ActorGround::createBody() {
    if (!knownKind()) {
        host::trace("error: Wrong FIGURE TYPE (ActorGround) - ", typeFigure);
        return;
    }
    // Density 0 is enough because Box2D gives static bodies no mass; friction and bounce still act
    // on whatever rests on the ground.
    body = makeBodyOfKind(b2_staticBody, 0, 0.8, 0.1);
}

void ActorGround::setMovePoint() {
    if (body == nullptr) return;
    const b2Vec2 p = body->GetPosition();
    // The pointer is in pixels and the body in metres, so the pointer is converted first. If
    // ratioValue were 30, a body at x = 5 and a pointer at 90 would give 5 - 3 = 2.
    movePoint.Set(p.x - static_cast<float>(CInputMouse::cameraScrX / PhysVals::ratioValue),
                  p.y - static_cast<float>(CInputMouse::cameraScrY / PhysVals::ratioValue));
}

std::shared_ptr<host::Container> ActorGround::createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                                     const Points* outline) {
    return spriteFromOutline(bitmap, outline, 1, 0x444444);
}
