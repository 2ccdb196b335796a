/*
 * Holds an on/off state and mirrors it in the clip's frame. A release reaches click(), which flips
 * the state, plays the sound and calls the callback, while the two setters let other code change
 * the state without that callback. show() attaches the clip and its listener, and repeated calls
 * with the same value do nothing.
 */
#include "gui/CheckBox.h"

#include "gui/WidgetSupport.h"

CheckBox::CheckBox(const CheckBoxDef& def)
    : spr(def.spr),
      func(def.func),
      sndClick(def.sndClick),
      sndOnButton(def.sndOnButton),
      vtorika(def.vtorika),
      scaling(def.scaling),
      shake(def.shake),
      checked(def.checked) {
    group = def.group;
    parentFrame = def.parentFrame;
    showFrame();
    if (spr) {
        spr->scaleX = 1;
        spr->scaleY = 1;
    }
}

void CheckBox::showFrame() {
    if (spr) spr->gotoAndStop(checked ? 2 : 1);
}

void CheckBox::playClick() { gui_detail::playClick(sndClick, 0.2); }

void CheckBox::setPosition(double x, double y) {
    if (!spr) return;
    spr->x = x;
    spr->y = y;
}

void CheckBox::update() {}

void CheckBox::click(host::Event& /*event*/) {
    checked = !checked;
    showFrame();
    // The sound goes out at the switch's present volume, before the callback may flip it.
    playClick();
    // The callback already finds the new value in `checked`.
    if (func) func();
}

void CheckBox::setChecked(bool on) {
    checked = on;
    showFrame();
    playClick();
}

void CheckBox::setCheckedQuietly(bool on) {
    checked = on;
    showFrame();
}

void CheckBox::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (!spr) return;
    if (on) {
        // A clip that already has a parent stays where it is, yet still gets its listener below.
        if (!spr->parent() && parentFrame) parentFrame->addChild(spr);
        // The state can change while the box is hidden, so the frame is set again.
        showFrame();
        if (!listening) {
            releaseListener = spr->addEventListener(host::EventType::MouseUp,
                                                    [this](host::Event& event) { click(event); });
            listening = true;
        }
        return;
    }
    if (auto* holder = spr->parent()) holder->removeChild(spr.get());
    if (listening) {
        spr->removeEventListener(releaseListener);
        listening = false;
    }
    gui_detail::setCursor("arrow");
}
