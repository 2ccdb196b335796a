#pragma once

#include <cstdint>
#include <memory>

#include "host/display.h"

// Base of every widget. A widget copies `group` and `parentFrame` from its definition record.
class Item {
public:
    virtual ~Item() = default;

    uint32_t group = 0;                              // GS_ mask of the states the widget shows in
    bool visible = false;                            // kept by every kind except Button
    std::shared_ptr<host::Container> parentFrame;    // container that receives the widget's picture

    virtual void setPosition(double x, double y) {}
    virtual void update() {}
    // Whether update() does anything: the registry's frame pass calls only the widgets that say so.
    virtual bool updatesEachFrame() const { return false; }
    virtual void click(host::Event& event) {}
    virtual void show(bool on) {}
};
