/*
 * Shows a record's picture by adding it to parentFrame and hides it by removing it; without a
 * picture, only the visible flag changes.
 */
#include "gui/Panel.h"

Panel::Panel(const PanelDef& def) : spr(def.spr) {
    group = def.group;
    parentFrame = def.parentFrame;
}

void Panel::setPosition(double x, double y) {
    if (!spr) return;
    spr->x = x;
    spr->y = y;
}

void Panel::update() {}

void Panel::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (!spr) return;
    if (on) {
        if (parentFrame) parentFrame->addChild(spr);
    } else if (auto* holder = spr->parent()) {
        holder->removeChild(spr.get());
    }
}
