#include "game/actors/ActorTriangle.h"

#include <cmath>
#include <string>

#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/random.h"

ActorTriangle::ActorTriangle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                             host::Point size, double angle)
    : ActorActiveObject(std::move(layer), figure, location, size, angle) {}

void ActorTriangle::construct() {
    ActorActiveObject::construct();
    sndKill = ActorSound::get("snd_triangle_fall");
}

void ActorTriangle::loadCostume() { beginCostume("gfx_triangle30", "gfx_faceDyingTriangle"); }

void ActorTriangle::createBody() {
    Actor::createBody();
    const ActorParams& p = *currentParams;
    body = BodyUtils::newBodyTriangle(
        b2Vec2(static_cast<float>(p.location.x / PhysVals::ratioValue),
               static_cast<float>(p.location.y / PhysVals::ratioValue)),
        b2Vec2(static_cast<float>(p.size.x / PhysVals::ratioValue), static_cast<float>(p.size.y / PhysVals::ratioValue)),
        p.angle, b2_dynamicBody, false, false, 1, 0.5, 0.4, 1);
    attachBody(body);
}

void ActorTriangle::loadCostumeFace() {
    ActorActiveObject::loadCostumeFace();
    fillFaces("gfx_grobbleTriangleFaceNormal_1", "gfx_grobbleTriangleFaceHigh_1", "gfx_faceHappyTriangle",
              "gfx_faceTriangleTalk");
}

void ActorTriangle::playExpandSound() {
    ActorActiveObject::playExpandSound();
    const int r = static_cast<int>(std::floor(host::random() * 7));
    if (r < 4) {
        ActorSound::play("sfx_expand" + std::to_string(r + 1));
        return;
    }
    const double w = currentParams->size.x;
    if (w <= 66.665) ActorSound::play("sfx_triangle_max1");
    else if (w <= 79.998) ActorSound::play("sfx_triangle_max2");
    else if (w <= 93.331) ActorSound::play("sfx_triangle_max3");
    else ActorSound::play("sfx_triangle_max4");
    faceTalk();
}

void ActorTriangle::finishCollide() {
    ActorActiveObject::finishCollide();
    if (joySoundDue()) ActorSound::play("snd_triangle_kaif");
}
