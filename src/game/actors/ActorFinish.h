#pragma once
// The finish line: a full-width static sensor strip drawn as a rainbow, with a progress picture sliding over
// it and a looping sound while the progress rises (snd_level_fix) or falls (snd_rainbow_back).
// Made once by Game: Actor::create<ActorFinish>(Defs::SKY, PhysVals::FT_RECTANGLE, location, size, 0).
#include <cstdint>
#include <memory>

#include "engine/Actor.h"
#include "host/display.h"

namespace host {
class Container;
class Sound;
class SoundChannel;
}  // namespace host

class ActorFinish : public Actor {
    friend class Actor;

public:
    std::shared_ptr<host::SoundChannel> sndBadChanel;
    std::shared_ptr<host::SoundChannel> sndGoodChanel;
    std::shared_ptr<host::Sound> sndGood;
    std::shared_ptr<host::Sound> sndBad;
    double _oldCostumeProgressX = -1;
    std::shared_ptr<host::DisplayObject> costumeProgress;

    void construct() override;
    void createBody() override;
    void show(bool on) override;

protected:
    virtual void loadCostume();

public:
    // Centre of the strip, in pixels.
    virtual void setPosition(int32_t x, int32_t y);
    // p: the finish timer's fill (above 0; 1 when full).
    virtual void setAnimationProgress(double p);
    virtual void resetTimer();

protected:
    // Only the layer is used.
    ActorFinish(std::shared_ptr<host::Container> layer, uint32_t figure = 0, host::Point location = {},
                host::Point size = {}, double angle = 0);

private:
    void stopChannel(std::shared_ptr<host::SoundChannel>& channel);
};
