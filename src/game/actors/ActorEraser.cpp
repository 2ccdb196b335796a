/*
 * Runs a dynamic piece that plays a hit sound and a splash clip where an active object touches it.
 * createStuff makes the picture (unless the piece is static), then the body, then lines the two
 * up. On contact, objectCollide puts the single splash clip into the Defs::OBJECTS layer, and
 * childSpecUpdate takes it out again at frame 4. Because the clip does not hang under the costume,
 * show(false) and destroyCostume have to remove it separately.
 */
#include "game/actors/ActorEraser.h"

#include <cmath>

#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/assets.h"
#include "host/display.h"
#include "host/random.h"
#include "host/trace.h"

namespace {
// Does nothing for a null object or one without a parent, so callers need not check whether the
// splash is on display.
void takeOut(host::DisplayObject* obj) {
    if (obj == nullptr) return;
    if (host::Container* p = obj->parent()) p->removeChild(obj);
}
}  // namespace

ActorEraser::ActorEraser(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                         host::Point size, std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces,
                         double angle)
    : ActorShape(std::move(layer), figure, location, size, std::move(outline), std::move(pieces), angle) {
    // CContactListener casts an actor to ActorEraser on the strength of this value alone, so no
    // other class may set it.
    contactKind = ContactKind::Eraser;
    sndHit = ActorSound::get("snd_hitLava");
    splash = host::assets().picture("gfx_splash");
    splash->stop();
}

void ActorEraser::createStuff() {
    if (!costume && !isStatic)
        createMaterialCostume("ActorEraser", "gfx_eraser", "gfx_eraserSquare", "gfx_eraserCircle", "gfx_eraserTriangle",
                              [this](const std::shared_ptr<host::BitmapData>& bitmap, const Points* outline) {
                                  return createSpriteFromCoords(bitmap, outline);
                              });
    if (body == nullptr) createBody();
    renderBody();
    show(true);
}

void ActorEraser::createBody() {
    if (!knownKind()) {
        host::trace("ERROR: WRONG FIGURE TYPE - ", typeFigure);
        return;
    }
    if (typeFigure == PhysVals::FT_POLYGON) body = makeBodyOfKind(b2_dynamicBody, PhysVals::eraserDensity, 0.5, 0.2);
    else body = makeBodyOfKind(b2_dynamicBody, PhysVals::eraserDensity, 0.6, 0.1);
}

void ActorEraser::updateMylook() {
    renderBody();
    ActorShape::updateMylook();
}

void ActorEraser::childSpecUpdate() {
    if (splash && splash->parent() != nullptr && splash->currentFrame() == 4) takeOut(splash.get());
    ActorShape::childSpecUpdate();
}

void ActorEraser::destroyCostume() {
    takeOut(splash.get());
    ActorShape::destroyCostume();
}

void ActorEraser::show(bool on) {
    // The splash goes before the base hides the piece; otherwise a clip started by a recent hit
    // would stay in the objects layer.
    if (!on && splash) {
        splash->stop();
        takeOut(splash.get());
    }
    ActorShape::show(on);
}

void ActorEraser::objectCollide(b2Body* /*body*/, const b2Vec2& point) {
    ActorSound::play(sndHit, 1);
    if (!splash || !Defs::OBJECTS) return;
    // One clip serves all hits: a new contact during a running splash moves it and restarts it
    // from frame 1.
    Defs::OBJECTS->addChild(splash);
    splash->gotoAndPlay(1);
    // The contact point is in metres while display positions are in pixels, hence the scaling by
    // ratioValue.
    splash->x = static_cast<double>(point.x) * PhysVals::ratioValue;
    splash->y = static_cast<double>(point.y) * PhysVals::ratioValue;
    // A random value in [0, 1) gives a whole angle from 0 to 359; 0.5 gives 180.
    splash->rotation = std::floor(host::random() * 360);
}

std::shared_ptr<host::Container> ActorEraser::createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                                     const Points* outline) {
    return spriteFromOutline(bitmap, outline, 2, 0x880000);
}
