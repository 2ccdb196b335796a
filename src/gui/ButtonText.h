#pragma once

#include "gui/ButtonTextDef.h"
#include "gui/Item.h"

// A button made of one line of text, drawn at scale 0.9. It registers no release listener of its
// own: an owner that wants clicks calls `click` in the frame of a release.
class ButtonText : public Item {
public:
    explicit ButtonText(const ButtonTextDef& def);

    std::shared_ptr<host::TextField> textField;

    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::GlowFilter> glow;
    bool vtorika;
    uint32_t colorStandart;
    uint32_t colorMouseOn;
    uint32_t colorMouseClick;

    void setPosition(double x, double y) override;
    void update() override;
    void click(host::Event& event) override;
    void show(bool on) override;

private:
    host::ListenerId overListener{};
    host::ListenerId outListener{};
    bool listening = false;
};
