#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/audio.h"
#include "host/display.h"

class CheckBoxDef {
public:
    // Takes the registry's default sounds (Defs::gui) as they are now.
    CheckBoxDef();

    uint32_t group;
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Container> parentFrame;
    bool vtorika;
    bool scaling;
    bool shake;
    std::shared_ptr<host::Clip> spr;  // frame 1 unchecked, frame 2 checked
    bool checked;
    std::string hintText;
};
