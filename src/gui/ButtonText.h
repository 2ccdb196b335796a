#pragma once

#include "gui/ButtonTextDef.h"
#include "gui/Item.h"

// A button made of one line of text, drawn at scale 0.9. It registers no release listener of its
// own: an owner that wants clicks calls `click` in the frame of a release. Texts are never pointer
// targets, so the hover listeners that set the cursor shape sit on a transparent hit area that
// covers the line and lies right beneath it in the same container.
class ButtonText : public Item {
public:
    explicit ButtonText(const ButtonTextDef& def);

    std::shared_ptr<host::TextField> textField;
    std::shared_ptr<host::Shape> hitArea;  // transparent, the line's size and place; carries the hover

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
    // Gives the hit area the line's place, scale and size.
    void fitHitArea();

    host::ListenerId overListener{};
    host::ListenerId outListener{};
    bool listening = false;
};
