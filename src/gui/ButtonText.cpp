/*
 * Shows a line of text as a button, with a transparent shape following it to catch the pointer.
 * Each change of the text's place or scale here is followed by fitHitArea(), which keeps the two
 * aligned. show() attaches both and manages the hover listeners, while click() waits for an
 * owner's call and uses up the shared CInputMouse::leftUp flag.
 */
#include "gui/ButtonText.h"

#include "engine/CInputMouse.h"
#include "gui/WidgetSupport.h"

namespace {
constexpr double textScale = 0.9;
}

ButtonText::ButtonText(const ButtonTextDef& def)
    : textField(std::make_shared<host::TextField>()),
      hitArea(std::make_shared<host::Shape>()),
      func(def.func),
      sndClick(def.sndClick),
      sndOnButton(def.sndOnButton),
      glow(def.glow),
      vtorika(def.vtorika),
      colorStandart(def.colorStandart),
      colorMouseOn(def.colorMouseOn),
      colorMouseClick(def.colorMouseClick) {
    group = def.group;
    parentFrame = def.parentFrame;
    textField->selectable = false;
    textField->embedFonts = true;
    textField->setAutoSize("left");
    // Works on a copy, so setting the colour leaves a format shared by other records unchanged.
    host::TextFormat format = def.format ? *def.format : host::TextFormat{};
    format.color = colorStandart;
    textField->defaultTextFormat = format;
    if (def.html) {
        textField->setHtmlText(def.text);
    } else {
        textField->setText(def.text);
    }
    textField->scaleX = textScale;
    textField->scaleY = textScale;
    if (glow) textField->filters = {*glow};
    fitHitArea();
}

// The rectangle is drawn in unscaled field units and then given the text's scale: a field of 100
// by 20 covers 90 by 18 on the layer.
void ButtonText::fitHitArea() {
    auto& drawing = hitArea->graphics();
    drawing.clear();
    drawing.beginFill(0x000000, 0);
    drawing.drawRect(0, 0, textField->fieldWidth(), textField->fieldHeight());
    drawing.endFill();
    hitArea->x = textField->x;
    hitArea->y = textField->y;
    hitArea->scaleX = textField->scaleX;
    hitArea->scaleY = textField->scaleY;
}

// Centres the scaled text on the point: for x = 300 and a text width of 100, the left edge is 300
// - 50 * 0.9 = 255.
void ButtonText::setPosition(double x, double y) {
    textField->x = x - textField->textWidth() / 2 * textScale;
    textField->y = y - textField->textHeight() / 2 * textScale;
    fitHitArea();
}

void ButtonText::update() {}

void ButtonText::click(host::Event& /*event*/) {
    if (!CInputMouse::leftUp) return;
    gui_detail::playClick(sndClick, 0.1);
    if (func) func();
    CInputMouse::leftUp = false;
}

void ButtonText::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (on) {
        host::TextFormat format = textField->defaultTextFormat;
        format.color = colorStandart;
        textField->defaultTextFormat = format;
        // The default format serves text set later; this call recolours the characters already
        // there.
        textField->setTextFormat(format);
        textField->scaleX = textScale;
        textField->scaleY = textScale;
        fitHitArea();
        if (parentFrame) {
            // The shape is added first so that the text is drawn above it.
            parentFrame->addChild(hitArea);
            parentFrame->addChild(textField);
        }
        if (!listening) {
            overListener = hitArea->addEventListener(
                host::EventType::RollOver, [](host::Event&) { gui_detail::setCursor("button"); });
            outListener = hitArea->addEventListener(
                host::EventType::RollOut, [](host::Event&) { gui_detail::setCursor("arrow"); });
            listening = true;
        }
        return;
    }
    if (auto* holder = textField->parent()) holder->removeChild(textField.get());
    if (auto* holder = hitArea->parent()) holder->removeChild(hitArea.get());
    if (listening) {
        hitArea->removeEventListener(overListener);
        hitArea->removeEventListener(outListener);
        listening = false;
    }
    // The button may vanish under the pointer after its listeners are gone, so the cursor is reset
    // here.
    gui_detail::setCursor("arrow");
}
