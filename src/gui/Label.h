#pragma once

#include <string>

#include "gui/Item.h"
#include "gui/LabelDef.h"

// One line of text.
class Label : public Item {
public:
    explicit Label(const LabelDef& def);

    std::shared_ptr<host::TextField> textField;
    std::shared_ptr<host::GlowFilter> glow;
    uint32_t color;

    void setPosition(double x, double y) override;
    // Replaces the text; the line keeps its left edge and top.
    void setText(const std::string& text, bool html = false);
    void update() override;
    void show(bool on) override;
};
