#pragma once

#include "gui/ButtonDef.h"
#include "gui/Item.h"

// Calls its callback when the pointer is released over its picture.
class Button : public Item {
public:
    explicit Button(const ButtonDef& def);

    std::shared_ptr<host::Clip> spr;  // the record's very picture, kept at frame 1
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    bool vtorika;
    bool scaling;
    bool shake;

    void setPosition(double x, double y) override;
    void update() override;
    void click(host::Event& event) override;
    // Acts on every call: the button does not keep `visible`.
    void show(bool on) override;

private:
    host::ListenerId releaseListener{};
    bool listening = false;
};
