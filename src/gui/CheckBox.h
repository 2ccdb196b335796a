#pragma once

#include "gui/CheckBoxDef.h"
#include "gui/Item.h"

// A two-frame toggle that flips and calls its callback on every release over its picture.
// Its picture stands at frame 2 while `checked` is true and at frame 1 while it is false.
class CheckBox : public Item {
public:
    explicit CheckBox(const CheckBoxDef& def);

    std::shared_ptr<host::Clip> spr;
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    bool vtorika;
    bool scaling;
    bool shake;
    bool checked;

    void setPosition(double x, double y) override;
    void update() override;
    void click(host::Event& event) override;
    void show(bool on) override;
    // Sets the state and its frame and plays the click sound; the callback is not called.
    void setChecked(bool on);
    // Sets the state and its frame only: no sound, no callback.
    void setCheckedQuietly(bool on);

private:
    void showFrame();
    void playClick();

    host::ListenerId releaseListener{};
    bool listening = false;
};
