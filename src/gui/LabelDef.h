#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/display.h"

class LabelDef {
public:
    // Takes TextFormats::formatButton as it is now.
    LabelDef();

    std::string text;
    bool html;
    uint32_t group;
    std::shared_ptr<host::Container> parentFrame;
    std::shared_ptr<host::GlowFilter> glow;
    std::shared_ptr<host::TextFormat> format;
    uint32_t color;  // the text takes the low 24 bits as RGB
};
