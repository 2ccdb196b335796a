/*
 * Specialises the growable actor as a triangle by supplying its body factory, pictures and sounds,
 * while the base class does the work. Each override that extends the base calls it first and then
 * adds the triangle's part.
 */
#include "game/actors/ActorTriangle.h"

#include "engine/physics/BodyUtils.h"
#include "game/actors/ActorSound.h"

ActorTriangle::ActorTriangle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                             host::Point size, double angle)
    : ActorActiveObject(std::move(layer), figure, location, size, angle) {}

void ActorTriangle::construct() {
    ActorActiveObject::construct();
    // A triangle has a single look, so its sound can be fixed here, after the base construct,
    // where nothing in that call can replace it.
    sndKill = ActorSound::get("snd_triangle_fall");
}

void ActorTriangle::loadCostume() { beginCostume("gfx_triangle30", "gfx_faceDyingTriangle"); }

void ActorTriangle::createBody() { makeShapeBody(&BodyUtils::newBodyTriangle); }

void ActorTriangle::loadCostumeFace() {
    ActorActiveObject::loadCostumeFace();
    fillFaces("gfx_grobbleTriangleFaceNormal_1", "gfx_grobbleTriangleFaceHigh_1", "gfx_faceHappyTriangle",
              "gfx_faceTriangleTalk");
}

void ActorTriangle::playExpandSound() {
    static const char* const kVoices[4] = {"sfx_triangle_max1", "sfx_triangle_max2", "sfx_triangle_max3",
                                           "sfx_triangle_max4"};
    ActorActiveObject::playExpandSound();
    playGrowthVoice(kVoices);
}

void ActorTriangle::finishCollide() {
    ActorActiveObject::finishCollide();
    // joySoundDue decides whether this contact may be heard, so not every touch of the finish has
    // to make a sound.
    if (joySoundDue()) ActorSound::play("snd_triangle_kaif");
}
