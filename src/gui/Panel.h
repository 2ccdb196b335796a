#pragma once

#include "gui/Item.h"
#include "gui/PanelDef.h"

// A picture shown by state: backgrounds, decor, dialog frames, filler strips.
class Panel : public Item {
public:
    explicit Panel(const PanelDef& def);

    std::shared_ptr<host::Clip> spr;  // the record's very picture

    void setPosition(double x, double y) override;
    void update() override;
    void show(bool on) override;
};
