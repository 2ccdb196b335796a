/*
 * Shows a host text field as a widget: the constructor sets its format, text and glow, and show()
 * attaches it to parentFrame or detaches it.
 */
#include "gui/Label.h"

Label::Label(const LabelDef& def)
    : textField(std::make_shared<host::TextField>()), glow(def.glow), color(def.color) {
    group = def.group;
    parentFrame = def.parentFrame;
    textField->selectable = false;
    textField->embedFonts = true;
    textField->setAutoSize("left");
    // Copied because the record's format may be the shared TextFormats object, which must not take
    // this label's colour.
    host::TextFormat format = def.format ? *def.format : host::TextFormat{};
    format.color = color & 0xFFFFFF;
    textField->defaultTextFormat = format;
    setText(def.text, def.html);
    textField->scaleX = 1;
    textField->scaleY = 1;
    if (glow) textField->filters = {*glow};
}

// Centres the text as it measures now: 80 wide at x 100 puts the left edge at 60.
void Label::setPosition(double x, double y) {
    textField->x = x - textField->textWidth() / 2;
    textField->y = y - textField->textHeight() / 2;
}

void Label::setText(const std::string& text, bool html) {
    if (html) {
        textField->setHtmlText(text);
    } else {
        textField->setText(text);
    }
}

void Label::update() {}

void Label::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (on) {
        if (parentFrame) parentFrame->addChild(textField);
    } else if (auto* holder = textField->parent()) {
        holder->removeChild(textField.get());
    }
}
