#pragma once

// Helpers the widgets share: the click sound at the effects switch and the cursor shape.
#include <memory>
#include <string>

#include "host/audio.h"

namespace gui_detail {
// Plays `sound` through the sound engine from `startMs` at the effects switch's present volume.
void playClick(const std::shared_ptr<host::Sound>& sound, double startMs);
// Sets the pointer's cursor shape on the game's stage, when there is one.
void setCursor(const std::string& shape);
}  // namespace gui_detail
