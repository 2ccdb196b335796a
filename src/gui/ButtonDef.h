#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/audio.h"
#include "host/display.h"

class ButtonDef {
public:
    // Takes the registry's default sounds (Defs::gui) and the top layer (Defs::GUI) as they are now.
    ButtonDef();

    uint32_t group;
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Container> parentFrame;
    bool vtorika;
    bool scaling;
    bool shake;
    std::shared_ptr<host::Clip> spr;
    std::string hintText;
};
