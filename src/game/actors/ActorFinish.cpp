/*
 * Lays a static sensor strip as the finish, with a rainbow picture and a progress picture that
 * slides across it. construct makes the body, then the pictures, then calls init.
 * setAnimationProgress compares each new position with the stored one and swaps between two sound
 * channels, stopping one before starting the other. resetTimer silences both and forgets the
 * stored position.
 */
#include "game/actors/ActorFinish.h"

#include "engine/Defs.h"
#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/display.h"

ActorFinish::ActorFinish(std::shared_ptr<host::Container> layer, uint32_t /*figure*/, host::Point /*location*/,
                         host::Point /*size*/, double /*angle*/) {
    // CContactListener recognises the finish by this value when it counts contacts.
    contactKind = ContactKind::Finish;
    parentFrame = std::move(layer);
    sndGood = ActorSound::get("snd_level_fix");
    sndBad = ActorSound::get("snd_rainbow_back");
    // Compared with the first progress update after construction or a reset.
    _oldCostumeProgressX = -1;
}

void ActorFinish::construct() {
    Actor::construct();
    createBody();
    loadCostume();
    init();
}

void ActorFinish::createBody() {
    Actor::createBody();
    // The strip is parked at (-10, -10) metres until setPosition moves it. Its size is given in
    // pixels and converted: the full screen width by 10 pixels.
    body = BodyUtils::newBodyRectangle(
        b2Vec2(-10.0f, -10.0f),
        b2Vec2(static_cast<float>(Defs::scrWidth / PhysVals::ratioValue), static_cast<float>(10.0 / PhysVals::ratioValue)),
        0, b2_staticBody, true, false, 0, 0, 0, 1, 1);
    attachBody(body);
}

void ActorFinish::loadCostume() {
    costume = host::assets().picture("gfx_rainbow");
    costumeProgress = host::assets().picture("gfx_rainbowProgress");
}

void ActorFinish::setPosition(int32_t x, int32_t y) {
    if (body != nullptr)
        body->SetTransform(b2Vec2(static_cast<float>(x / static_cast<double>(PhysVals::ratioValue)),
                                  static_cast<float>(y / static_cast<double>(PhysVals::ratioValue))),
                           0);
    renderBody();
    // Copied after renderBody, so that the progress picture takes the height the rainbow has just
    // been given.
    if (costumeProgress && costume) costumeProgress->y = costume->y;
}

// Takes the member by reference so that clearing it also marks the sound as not playing, which
// lets setAnimationProgress start it again later.
void ActorFinish::stopChannel(std::shared_ptr<host::SoundChannel>& channel) {
    if (!channel) return;
    channel->stop();
    channel = nullptr;
}

void ActorFinish::setAnimationProgress(double p) {
    if (!costumeProgress) return;
    // Maps progress to an offset from the middle: with a width of 640 and a half width of 320, p =
    // 0.5 gives 0, 0.75 gives 160 and 1 gives 320.
    const double x = p * Defs::scrWidth - Defs::scrHalfWidth;
    costumeProgress->x = x;
    if (x > _oldCostumeProgressX) {
        stopChannel(sndBadChanel);
        // Started only while no channel is held, so repeated updates in the same direction do not
        // stack copies of the sound.
        if (!sndGoodChanel) sndGoodChanel = ActorSound::play(sndGood, Defs::soundsVolume, 50);
    } else {
        stopChannel(sndGoodChanel);
        if (!sndBadChanel) sndBadChanel = ActorSound::play(sndBad, Defs::soundsVolume, 50);
    }
    _oldCostumeProgressX = x;
}

void ActorFinish::resetTimer() {
    if (costumeProgress) costumeProgress->x = -costumeProgress->width() / 2;
    stopChannel(sndGoodChanel);
    stopChannel(sndBadChanel);
    _oldCostumeProgressX = -1;
}

void ActorFinish::show(bool on) {
    Actor::show(on);
    if (!costumeProgress) return;
    if (on) {
        // The parent test keeps a repeated show(true) from adding the picture again.
        if (costumeProgress->parent() == nullptr && parentFrame) parentFrame->addChild(costumeProgress);
        costumeProgress->x = -costumeProgress->width() / 2;
    } else if (host::Container* p = costumeProgress->parent()) {
        p->removeChild(costumeProgress.get());
    }
}
