/*
 * Draws a button from the first image of its list and runs its callback when an owner passes on a
 * click. The constructor prepares the image, tint and optional hint, setPosition() places them,
 * and show() attaches them to the layer or takes them off. Clicks depend on the shared
 * CInputMouse::leftUp flag, which click() also clears.
 */
#include "gui/ButtonBitmap.h"

#include "engine/CInputMouse.h"
#include "engine/Utils.h"
#include "gui/TextFormats.h"
#include "gui/WidgetSupport.h"
#include "host/trace.h"

namespace {
constexpr double scaledSize = 0.9;
constexpr double hintWidth = 200;
}  // namespace

ButtonBitmap::ButtonBitmap(const ButtonBitmapDef& def)
    : spr(std::make_shared<host::Bitmap>()),
      func(def.func),
      sndClick(def.sndClick),
      sndOnButton(def.sndOnButton),
      frame(def.frame),
      scaling(def.scaling),
      colorStandart(def.colorStandart),
      colorMouseOn(def.colorMouseOn),
      colorMouseClick(def.colorMouseClick),
      glow(def.glow),
      vtorika(def.vtorika) {
    group = def.group;
    parentFrame = def.parentFrame;
    // Without an image the constructor stops here: `spr` exists but stays blank, and neither the
    // hint nor the scale is set up.
    if (!frame || frame->empty()) {
        host::trace("ButtonBitmap error!!! frame = [];");
        return;
    }
    spr->bitmapData = frame->front();
    applyColor();
    if (!def.hintText.empty()) {
        hint = std::make_shared<host::TextField>();
        hint->selectable = false;
        hint->embedFonts = true;
        if (TextFormats::formatHint) hint->defaultTextFormat = *TextFormats::formatHint;
        hint->filters = {host::GlowFilter{0x000000, 1, 3, 3, 2, 1, false, false}};
        hint->setText(def.hintText);
        hint->setWidth(hintWidth);
        // show() puts the hint on the layer but does not change this flag.
        hint->visible = false;
    }
    const double scale = scaling ? scaledSize : 1;
    spr->scaleX = scale;
    spr->scaleY = scale;
}

void ButtonBitmap::applyColor() {
    if (colorStandart) Utils::setColor4V(*spr, *colorStandart);
}

// The hint is placed from its text width at this moment, so a changed text needs another call.
// With x = 300, a picture 40 wide and a text 60 wide, the hint starts at 300 - 20 - 30 = 250.
void ButtonBitmap::setPosition(double x, double y) {
    spr->x = x;
    spr->y = y;
    if (hint) {
        hint->x = x - spr->width() / 2 - hint->textWidth() / 2;
        hint->y = y + spr->height() / 2;
    }
}

void ButtonBitmap::update() {}

void ButtonBitmap::click(host::Event& /*event*/) {
    if (!CInputMouse::leftUp) return;
    gui_detail::playClick(sndClick, 0.1);
    if (func) func();
    // Uses up the release, so another button that checks the flag later does not act on it too.
    CInputMouse::leftUp = false;
}

void ButtonBitmap::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (on) {
        if (scaling) {
            spr->scaleX = scaledSize;
            spr->scaleY = scaledSize;
        }
        if (frame && !frame->empty()) spr->bitmapData = frame->front();
        // The picture goes in before the hint, which therefore lies above it.
        if (parentFrame) parentFrame->addChild(spr);
        applyColor();
        if (hint && parentFrame) parentFrame->addChild(hint);
        return;
    }
    if (auto* holder = spr->parent()) holder->removeChild(spr.get());
    if (hint) {
        if (auto* holder = hint->parent()) holder->removeChild(hint.get());
    }
}
