/*
 * Keeps a clip on its layer and a release listener on that clip, both added and removed together
 * by show(). A release runs click(), which plays the sound and then the callback. Without a
 * picture, show() and setPosition() do nothing.
 */
#include "gui/Button.h"

#include "gui/WidgetSupport.h"

Button::Button(const ButtonDef& def)
    : spr(def.spr),
      func(def.func),
      sndClick(def.sndClick),
      sndOnButton(def.sndOnButton),
      vtorika(def.vtorika),
      scaling(def.scaling),
      shake(def.shake) {
    group = def.group;
    parentFrame = def.parentFrame;
    if (spr) {
        spr->gotoAndStop(1);
        spr->scaleX = 1;
        spr->scaleY = 1;
    }
}

void Button::setPosition(double x, double y) {
    if (!spr) return;
    spr->x = x;
    spr->y = y;
}

void Button::update() {}

void Button::click(host::Event& /*event*/) {
    if (spr) spr->gotoAndStop(1);
    gui_detail::playClick(sndClick, 0.1);
    // The callback comes last because it may change the screen and so hide this very button.
    if (func) func();
}

void Button::show(bool on) {
    if (!spr) return;
    if (on) {
        spr->gotoAndStop(1);
        // A repeated show(true) finds the parent set and only rewinds the clip, so no second
        // listener is added.
        if (!spr->parent() && parentFrame) {
            parentFrame->addChild(spr);
            if (!listening) {
                // The listener holds a bare `this`, so the button has to outlive it or be hidden
                // first.
                releaseListener = spr->addEventListener(host::EventType::MouseUp,
                                                        [this](host::Event& event) { click(event); });
                listening = true;
            }
        }
        return;
    }
    if (auto* holder = spr->parent()) {
        holder->removeChild(spr.get());
        if (listening) {
            spr->removeEventListener(releaseListener);
            listening = false;
        }
    }
    gui_detail::setCursor("arrow");
}
