/*
 * Holds the settings from which a Panel takes its group, parent and picture.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/display.h"

class PanelDef {
public:
    PanelDef();

    uint32_t group;
    std::shared_ptr<host::Container> parentFrame;
    std::shared_ptr<host::Clip> spr;
    std::string hintText;
};
