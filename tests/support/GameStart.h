#pragma once
// What the game tests share: the registry back at its initial values (as in a fresh process), the game
// started under the root object of a headless app as the program starts it, and stored numbers read back.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CEngine.h"
#include "host/headless_app.h"
#include "host/store.h"

namespace testsupport {

inline void resetRegistry() {
    Defs::gameState = Defs::GS_NONE;
    Defs::isPause = false;
    Defs::isGamePlay = false;
    Defs::isLaunchGame = false;
    Defs::mapLoaded = true;
    Defs::levelProgress = 0;
    Defs::gameLevelCurrent = 1;
    Defs::gameLevelActive = 1;
    Defs::screenXPanel = false;
    Defs::screenYPanel = false;
    Defs::achievementLevel20 = false;
    PhysVals::worldActive = false;
    // A test that ends with the pointer held must not leave it held for the next one, whose first press
    // would then not count as a press.
    CInputMouse::left = false;
    CInputMouse::clear();
    CInputKeyboard::clear();
}

// A headless app with the game's engine under its root object.
inline std::unique_ptr<host::HeadlessApp> startGame(const host::HeadlessOptions& options) {
    auto app = std::make_unique<host::HeadlessApp>(options);
    app->root().addChild(std::make_shared<CEngine>(app->stage()));
    return app;
}

// Takes the game down before the app.
inline void stopGame(std::unique_ptr<host::HeadlessApp>& app) {
    if (app) app->root().removeChildren();
    app.reset();
}

// A stored whole number, whichever type it was stored as; -1 when absent or not a number.
inline int64_t storedInt(const std::string& key) {
    host::Value v = host::KeyValueStore::getLocal("config").get(key);
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stoll(*s);
        } catch (...) {
            return -1;
        }
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return -1;
}

}  // namespace testsupport
