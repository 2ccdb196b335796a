/*
 * Supplies the ball's pictures, round body, sounds and crush test to the shared active-object
 * code. The base class decides when these hooks run: during creation, after growth, and on each
 * frame of level progress.
 */
#include "game/actors/ActorCircle.h"

#include <cmath>
#include <string>

#include "engine/Utils.h"
#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/random.h"

ActorCircle::ActorCircle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                         host::Point size, double angle)
    : ActorActiveObject(std::move(layer), figure, location, size, angle) {}

void ActorCircle::construct() {
    ActorActiveObject::construct();
    sndKill = ActorSound::get("snd_ball_fall");
}

void ActorCircle::loadCostume() { beginCostume("gfx_circle30", "gfx_faceDyingCircle"); }

void ActorCircle::loadCostumeFace() {
    ActorActiveObject::loadCostumeFace();
    fillFaces("gfx_grobbleCircleFaceNormal_1", "gfx_grobbleCircleFaceHigh_1", "gfx_faceHappyCircle",
              "gfx_faceCircleTalk");
}

void ActorCircle::createBody() { makeShapeBody(&BodyUtils::newBodyCircle); }

void ActorCircle::collidePowerCheck(const host::Point& point) {
    if (!costume) return;
    const double px = point.x * PhysVals::ratioValue;
    const double py = point.y * PhysVals::ratioValue;
    // At width 90 the limit is 45 - 8 = 37 pixels: a contact 30 from the centre counts towards
    // crushing, one at 40 does not.
    if (Utils::distance(px, py, costume->x, costume->y) < currentParams->size.x * 0.5 - 8) {
        if (addBadInfluence()) eraserCollide();
    }
}

void ActorCircle::playExpandSound() {
    ActorActiveObject::playExpandSound();
    // r runs from 0 to 5, so 4 and 5 choose the voice by width; 79.998 plays "sfx_ball_max_02".
    const int r = static_cast<int>(std::floor(host::random() * 6));
    if (r < 4) {
        ActorSound::play("sfx_expand" + std::to_string(r + 1));
        return;
    }
    const double w = currentParams->size.x;
    if (w <= 66.665) ActorSound::play("sfx_ball_max_01");
    else if (w <= 93.331) ActorSound::play("sfx_ball_max_02");
    else if (w <= 119.997) ActorSound::play("sfx_ball_max_03");
    faceTalk();
}

void ActorCircle::finishCollide() {
    ActorActiveObject::finishCollide();
    // Runs every frame during progress; the timer spaces the sounds out.
    if (joySoundDue()) ActorSound::play("snd_kaif_ball");
}
