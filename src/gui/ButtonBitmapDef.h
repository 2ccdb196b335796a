/*
 * Carries the settings from which ButtonBitmap copies its images, colours, sounds and callback at
 * construction; later changes to the record's own fields do not reach a built button.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/display.h"

struct Color4V;

using BitmapList = std::vector<std::shared_ptr<host::BitmapData>>;

class ButtonBitmapDef {
public:
    // Takes the registry's default sounds (Defs::gui) as they are now.
    ButtonBitmapDef();

    uint32_t group;
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Container> parentFrame;
    std::shared_ptr<host::GlowFilter> glow;
    bool vtorika;
    bool scaling;
    // When empty, no hint field is built.
    std::string hintText;
    // The first entry is the picture shown.
    std::shared_ptr<BitmapList> frame;
    bool isPaint;
    std::shared_ptr<Color4V> colorStandart;
    std::shared_ptr<Color4V> colorMouseOn;
    std::shared_ptr<Color4V> colorMouseClick;
};
