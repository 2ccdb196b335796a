#pragma once

#include <memory>
#include <string>

#include "host/display.h"

// The game's text formats. The game controller creates them once at start-up, before the widget
// registry and before any definition record; the text records take `formatButton` as their default
// format and the bitmap button's hint uses `formatHint`. `formatButton` is the same object as
// `format32`, `formatHint` the same object as `format16`.
struct TextFormats {
    static std::shared_ptr<host::TextFormat> format14;  // 21 pt
    static std::shared_ptr<host::TextFormat> format16;  // 23 pt
    static std::shared_ptr<host::TextFormat> format18;  // 25 pt
    static std::shared_ptr<host::TextFormat> format20;  // 27 pt
    static std::shared_ptr<host::TextFormat> format25;  // 32 pt
    static std::shared_ptr<host::TextFormat> format32;  // 39 pt
    static std::shared_ptr<host::TextFormat> format50;  // 60 pt
    static std::shared_ptr<host::TextFormat> formatButton;
    static std::shared_ptr<host::TextFormat> formatHint;

    static constexpr const char* gameFont = "fnt_gameFont";

    // Loads the font asset and makes the seven formats (that font in white at their sizes) and the
    // two aliases.
    static void create(const std::string& font = gameFont);
    // Forgets every format (tests use it to start from nothing).
    static void reset();
};
