/*
 * Forwards click sounds and cursor shapes to the objects in Defs, and does nothing while the sound
 * engine or stage is null.
 */
#include "gui/WidgetSupport.h"

#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "host/stage.h"

namespace gui_detail {

void playClick(const std::shared_ptr<host::Sound>& sound, double startMs) {
    if (Defs::soundEngine) Defs::soundEngine->playSound(sound, startMs, Defs::soundsVolume, 0);
}

void setCursor(const std::string& shape) {
    if (Defs::stageLink) Defs::stageLink->setCursor(shape);
}

}  // namespace gui_detail
