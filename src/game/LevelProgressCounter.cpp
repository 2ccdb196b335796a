/*
 * Adds up signed time steps into the fill of the finish bar and hands that fill to the finish
 * actor, which it reaches through Defs::game.
 */
#include "game/LevelProgressCounter.h"

#include "engine/Defs.h"
#include "game/Game.h"
#include "game/actors/ActorFinish.h"

LevelProgressCounter::LevelProgressCounter(host::Container* container) : container_(container) {
    delay = 2.5;
    Defs::levelProgress = 0;
}

bool LevelProgressCounter::update(double dt) {
    // An empty timer does not drain further.
    if (time <= 0 && dt <= 0) return false;
    time += dt;
    if (time <= 0) {
        resetTimer();
        return false;
    }
    // One second held gives 1 / 2.5 = 0.4. The last step may carry the fill slightly above 1.
    Defs::levelProgress = time / 2.5;
    if (Defs::game && Defs::game->actorFinish) Defs::game->actorFinish->setAnimationProgress(Defs::levelProgress);
    return time >= 2.5;
}

void LevelProgressCounter::resetTimer() {
    time = 0;
    Defs::levelProgress = 0;
    if (Defs::game && Defs::game->actorFinish) Defs::game->actorFinish->resetTimer();
}

void LevelProgressCounter::setTimerMaxValue() { time = delay; }

void LevelProgressCounter::pause(bool) {}
