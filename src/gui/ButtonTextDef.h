/*
 * Carries the settings from which ButtonText builds its line, including whether the text is read
 * as HTML.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/audio.h"
#include "host/display.h"

class ButtonTextDef {
public:
    // Takes the registry's default sounds (Defs::gui) and TextFormats::formatButton as they are now.
    ButtonTextDef();

    std::string text;
    bool html;
    uint32_t group;
    std::function<void()> func;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Container> parentFrame;
    std::shared_ptr<host::GlowFilter> glow;
    bool vtorika;
    // May be null, which gives a plain default format; either way colorStandart replaces its
    // colour.
    std::shared_ptr<host::TextFormat> format;
    uint32_t colorStandart;
    uint32_t colorMouseOn;
    uint32_t colorMouseClick;
};
