/*
 * Keeps the shared text formats in static pointers, which are null until create() fills them and
 * again after reset().
 */
#include "gui/TextFormats.h"

#include "host/assets.h"

std::shared_ptr<host::TextFormat> TextFormats::format14;
std::shared_ptr<host::TextFormat> TextFormats::format16;
std::shared_ptr<host::TextFormat> TextFormats::format18;
std::shared_ptr<host::TextFormat> TextFormats::format20;
std::shared_ptr<host::TextFormat> TextFormats::format25;
std::shared_ptr<host::TextFormat> TextFormats::format32;
std::shared_ptr<host::TextFormat> TextFormats::format50;
std::shared_ptr<host::TextFormat> TextFormats::formatButton;
std::shared_ptr<host::TextFormat> TextFormats::formatHint;

namespace {
std::shared_ptr<host::TextFormat> makeFormat(const std::string& font, double size) {
    auto format = std::make_shared<host::TextFormat>();
    format->font = font;
    format->size = size;
    format->color = 0xFFFFFF;
    return format;
}
}  // namespace

void TextFormats::create(const std::string& font) {
    // Finding the font asset registers its name with the text renderer.
    host::assets().fontPath(font);
    // For the first six the size is the number in the name plus 7, so format14 gets 21; format50
    // gets 60.
    format14 = makeFormat(font, 21);
    format16 = makeFormat(font, 23);
    format18 = makeFormat(font, 25);
    format20 = makeFormat(font, 27);
    format25 = makeFormat(font, 32);
    format32 = makeFormat(font, 39);
    format50 = makeFormat(font, 60);
    // Copies the pointer, so the sized formats must exist first, and a change made through either
    // name shows in both.
    formatButton = format32;
    formatHint = format16;
}

// Drops only these references: a label record that holds a format keeps it alive.
void TextFormats::reset() {
    format14.reset();
    format16.reset();
    format18.reset();
    format20.reset();
    format25.reset();
    format32.reset();
    format50.reset();
    formatButton.reset();
    formatHint.reset();
}
