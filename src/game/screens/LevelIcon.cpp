/*
 * Shows one level's stars, glow and lock, and turns the polled pointer position into hover, hold
 * and release. The pictures are added straight to the GUI layer by show(), which reads the star
 * count and the active flag at that moment, so both must be set before it. update() compares the
 * new pointer state with the previous one to choose sounds, and a release over an active icon
 * loads its level.
 */
#include "game/screens/LevelIcon.h"

#include <utility>

#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "game/CMain.h"
#include "host/assets.h"
#include "host/display.h"
#include "host/stage.h"

namespace {

void setCursor(const char* shape) {
    if (Defs::stageLink) Defs::stageLink->setCursor(shape);
}

void takeOut(const std::shared_ptr<host::Clip>& picture) {
    if (auto* holder = picture->parent()) holder->removeChild(picture.get());
}

}  // namespace

LevelIcon::LevelIcon(int x, int y, std::uint32_t level, std::shared_ptr<host::Sound> click,
                     std::shared_ptr<host::Sound> onButton, std::shared_ptr<host::Sound> closedLevel)
    : levelID(level),
      startPosX(x),
      startPosY(y),
      sndClick(std::move(click)),
      sndOnButton(std::move(onButton)),
      sndClosedLevel(std::move(closedLevel)) {
    auto& library = host::assets();
    for (int k = 0; k < 3; ++k) {
        auto star = library.picture("gfx_levelIconStarOne");
        // The stars stand 13 pixels apart: an icon at x 100 has them at 88, 101 and 114.
        star->x = x - 12 + 13 * k;
        star->y = y + 15;
        spr.push_back(std::move(star));
    }
    // Levels up to 15 use one glow picture and higher levels the other.
    glow = library.picture(level <= 15 ? "gfx_levelScreenLevelIconGlow_1" : "gfx_levelScreenLevelIconGlow_2");
    glow->x = x;
    glow->y = y;
    glow->visible = false;
    lock = library.picture("gfx_lock");
    lock->x = x;
    lock->y = y;
    // These listeners change nothing but the cursor; clicks are handled in update().
    lock->addEventListener(host::EventType::RollOver, [](host::Event&) { setCursor("button"); });
    lock->addEventListener(host::EventType::RollOut, [](host::Event&) { setCursor("arrow"); });
}

LevelIcon::~LevelIcon() = default;

void LevelIcon::setActive(bool on) { active = on; }

void LevelIcon::setStar(int n) { starsCount = n; }

void LevelIcon::setTime(int t) { time = t; }

void LevelIcon::clear() { setStar(0); }

void LevelIcon::setValue(int) {}

void LevelIcon::show(bool on) {
    if (visible == on) return;
    visible = on;
    if (on) {
        // A stored star count outside 0..3 shows as many stars as there are pictures.
        for (int k = 0; k < starsCount && k < static_cast<int>(spr.size()); ++k) Defs::GUI->addChild(spr[k]);
        if (!glow->parent()) Defs::GUI->addChild(glow);
        if (!lock->parent() && !active) Defs::GUI->addChild(lock);
    } else {
        for (auto& star : spr)
            if (star->parent() == Defs::GUI.get()) Defs::GUI->removeChild(star.get());
        takeOut(glow);
        takeOut(lock);
    }
}

void LevelIcon::update() {
    if (!visible) return;
    const int previous = state;
    const double px = CInputMouse::x;
    const double py = CInputMouse::y;
    // The edges count as inside: an icon at x 100 reacts from 87 to 113.
    if (px >= startPosX - HIT_HALF_SIZE && px <= startPosX + HIT_HALF_SIZE && py >= startPosY - HIT_HALF_SIZE &&
        py <= startPosY + HIT_HALF_SIZE) {
        glow->visible = true;
        state = STATE_OVER;
        if (CInputMouse::left) state = STATE_HELD;
        // Tested after the held button, so a release wins when both flags are set. The click
        // sounds for a closed level too, but no level is loaded.
        if (CInputMouse::leftUp) {
            if (active) Defs::main->loadMap(levelID);
            state = STATE_RELEASED;
            Defs::soundEngine->playSound(sndClick, 0.2, 1);
        }
        // Nothing later in this frame, the other icons included, sees this frame's pointer edges.
        CInputMouse::clear();
    } else {
        state = STATE_OUT;
        glow->visible = false;
    }
    // Plays once on arrival, not on each frame the pointer rests here. Going from held to over is
    // excluded, as the pointer was already on the icon.
    if (state == STATE_OVER && state != previous && previous != STATE_HELD) {
        if (active)
            Defs::soundEngine->playSound(sndOnButton, 0.2, 1);
        else
            Defs::soundEngine->playSound(sndClosedLevel, 0, 1);
    }
}
