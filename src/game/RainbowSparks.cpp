/*
 * Creates the emitter and sets it up once; the start, stop and position calls in the class then
 * act directly on it.
 */
#include "game/RainbowSparks.h"

RainbowSparks::RainbowSparks(host::DisplayObject*) : emitter(host::Emitter::create()) {
    emitter->rate = 40;
    emitter->image = host::Emitter::radialDot(3);
    emitter->colorMin = 0xFFFF00FF;  // opaque magenta
    emitter->colorMax = 0xFF00FFFF;  // opaque cyan
    emitter->lifetimeMin = 0.1;
    emitter->lifetimeMax = 0.2;
    emitter->zone = host::Rect{-3, -9, 7, 18};
    emitter->scaleMin = 1;
    emitter->scaleMax = 3;
}
