/*
 * Specialises the growable actor as a box whose pictures and voices come from one of three table
 * rows. loadCostume picks the row and stores it in faceType; the face pictures and growth voices
 * read it later, so the costume has to be loaded first. Growth is limited in resizeAdd, while
 * collidePowerCheck receives averaged contact points from CContactListener and may end the box.
 */
#include "game/actors/ActorRectangle.h"

#include <cmath>
#include <string>

#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/random.h"
#include "host/trace.h"

namespace {
struct Variant {
    const char* body;
    const char* dying;
    const char* normal;
    const char* high;
    const char* talk;
    const char* kill;
    const char* voices[4];
};

// The row number is the faceType: 0 and 1 are the two square looks, 2 the stretched one.
// Reordering the rows changes which look a box gets.
const Variant kVariants[3] = {
    {"gfx_square30", "gfx_faceDyingSquare", "gfx_grobbleSquareFaceNormal_1", "gfx_grobbleSquareFaceHigh_1",
     "gfx_faceSquare1Talk", "snd_grobble1_fall",
     {"sfx_grobble1_max_01", "sfx_grobble1_max_02", "sfx_grobble1_max_03", "sfx_grobble1_max_04"}},
    {"gfx_square30_2", "gfx_faceDyingSquare_2", "gfx_grobbleSquareFaceNormal_2", "gfx_grobbleSquareFaceHigh_2",
     "gfx_faceSquare2Talk", "snd_grobble2_fall",
     {"sfx_grobble2_max_01", "sfx_grobble2_max_02", "sfx_grobble2_max_03", "sfx_grobble2_max_04"}},
    {"gfx_squareStretch", "gfx_faceDyingSquare_Stretch", "gfx_grobbleSquareFaceNormal_Stretch",
     "gfx_grobbleSquareFaceHigh_Stretch", "gfx_faceSquare3Talk", "snd_grobble3_fall",
     {"sfx_grobble3_max1", "sfx_grobble3_max2", "sfx_grobble3_max3", "sfx_grobble3_max4"}},
};

// A faceType outside 0 to 2 falls back to row 0, so the index stays inside the table.
const Variant& variantOf(int32_t faceType) { return kVariants[faceType >= 0 && faceType <= 2 ? faceType : 0]; }
}  // namespace

ActorRectangle::ActorRectangle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                               host::Point size, double angle)
    : ActorActiveObject(std::move(layer), figure, location, size, angle) {}

void ActorRectangle::loadCostume() {
    const host::Point size = currentParams->size;
    // The sides are compared exactly: 30 x 30 draws row 0 or 1 at random, while 30 x 31 always
    // takes row 2.
    if (size.x == size.y) faceType = host::random() < 0.5 ? 0 : 1;
    else faceType = 2;
    const Variant& v = variantOf(faceType);
    // Fetched here because the sound depends on the row just chosen.
    sndKill = ActorSound::get(v.kill);
    beginCostume(v.body, v.dying);
}

void ActorRectangle::loadCostumeFace() {
    ActorActiveObject::loadCostumeFace();
    const Variant& v = variantOf(faceType);
    fillFaces(v.normal, v.high, "gfx_faceHappySquare", v.talk);
}

void ActorRectangle::createBody() { makeShapeBody(&BodyUtils::newBodyRectangle); }

// Adds the deltas, clamps each side to sizeMin and sizeMax, and resizes only if both sides really
// changed. If sizeMax were 100, growing 60 x 100 by 2 would give 62 x 100; the height did not
// change, so the box keeps its old size and body.
b2Body* ActorRectangle::resizeAdd(double dw, double dh) {
    if (body == nullptr) return nullptr;
    auto clamp = [](double v) { return v < sizeMin ? sizeMin : (v > sizeMax ? sizeMax : v); };
    const double w = clamp(currentParams->size.x + dw);
    const double h = clamp(currentParams->size.y + dh);
    // A box grows only while both of its axes can change.
    if (w != currentParams->size.x && h != currentParams->size.y) {
        currentParams->size = {w, h};
        return resize(w, h);
    }
    return body;
}

void ActorRectangle::collidePowerCheck(const host::Point& point) {
    if (!costume) return;
    const double cx = costume->x;
    const double cy = costume->y;
    // The point arrives in metres, while the costume's centre is in pixels.
    const double px = point.x * PhysVals::ratioValue;
    const double py = point.y * PhysVals::ratioValue;
    const double dx = std::fabs(px - cx);
    const double dy = std::fabs(py - cy);
    // Both distances must be under 6 pixels: with the centre at (200, 150), a point at (205, 146)
    // goes on, but one at (206, 150) does not. A NaN distance also ends here, since its comparison
    // is false.
    if (!(dx < 6 && dy < 6)) return;
    if (addBadInfluence()) {
        const host::Point size = currentParams->size;
        host::trace("eraser work1", cx, cy);
        host::trace("eraser work2", px, py);
        host::trace("eraser work", dx, size.x * 0.5 - 6, dy, size.y * 0.5 - 6);
        eraserCollide();
    }
}

void ActorRectangle::playExpandSound() {
    ActorActiveObject::playExpandSound();
    playGrowthVoice(variantOf(faceType).voices);
}

void ActorRectangle::finishCollide() {
    ActorActiveObject::finishCollide();
    if (!joySoundDue()) return;
    // For a random value in [0, 1), k is 0 below 0.25, 1 from there up to 0.75, and 2 above, so 1
    // is twice as likely as either other value. The sounds add up: 0 plays all three, 1 the last
    // two, 2 only the final one.
    const int k = static_cast<int>(std::floor(host::random() * 2 + 0.5));
    if (k == 0) {
        ActorSound::play("snd_kaif_grobble1");
        ActorSound::play("snd_kaif_grobble2");
    } else if (k == 1) {
        ActorSound::play("snd_kaif_grobble2");
    }
    ActorSound::play("sfx_grobble3_kaif");
}
