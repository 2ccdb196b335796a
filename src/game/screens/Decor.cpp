/*
 * Both functions change only the panel's picture and the state variables that the caller passes by
 * reference, so each picture needs its own set kept from frame to frame.
 */
#include "game/screens/Decor.h"

#include "engine/Defs.h"
#include "gui/Panel.h"
#include "host/random.h"

namespace decor {

void sway(Panel* picture, bool& up, double upper, double lower, double step) {
    auto& rotation = picture->spr->rotation;
    if (up) {
        // The bound is tested before the step, so the angle can pass it by up to one step, and the
        // call that flips `up` does not turn the picture.
        if (rotation < upper)
            rotation += step;
        else
            up = false;
    } else {
        if (rotation > lower)
            rotation -= step;
        else
            up = true;
    }
}

void blink(Panel* overlay, double& timer, double& openDelay, bool& isOpen, double closeDelay) {
    timer += Defs::timeStep;
    if (isOpen && timer >= openDelay) {
        openDelay = 1 + 2 * host::random();
        overlay->spr->visible = true;
        isOpen = false;
        timer = 0;
    }
    if (!isOpen && timer >= closeDelay) {
        overlay->spr->visible = false;
        isOpen = true;
        timer = 0;
    }
}

}  // namespace decor
