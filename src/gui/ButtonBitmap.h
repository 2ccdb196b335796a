#pragma once

#include "gui/ButtonBitmapDef.h"
#include "gui/Item.h"

// A button drawn from a list of bitmap images, with an optional hint line. It registers no release
// listener of its own: an owner that wants clicks calls `click` in the frame of a release.
class ButtonBitmap : public Item {
public:
    explicit ButtonBitmap(const ButtonBitmapDef& def);

    std::shared_ptr<host::Bitmap> spr;
    std::shared_ptr<host::TextField> hint;  // none unless the record had a hint text

    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<BitmapList> frame;
    bool scaling;
    std::shared_ptr<Color4V> colorStandart;
    std::shared_ptr<Color4V> colorMouseOn;
    std::shared_ptr<Color4V> colorMouseClick;
    std::shared_ptr<host::GlowFilter> glow;
    bool vtorika;

    void setPosition(double x, double y) override;
    void update() override;
    void click(host::Event& event) override;
    void show(bool on) override;

private:
    void applyColor();
};
