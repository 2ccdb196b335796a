#pragma once

// A headless stage with the registry, the sound engine, the text formats and two layers, as the
// game's start-up leaves them before the first screen is built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "gui/GUIInterface.h"
#include "gui/TextFormats.h"
#include "host/headless_app.h"
#include "host/audio.h"
#include "host/display.h"
#include "host/stage.h"
#include "host/store.h"

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvilane-gui-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        settingsDir = pattern;
        host::HeadlessOptions options;
        options.settingsDir = settingsDir;
        options.seed = 7;
        app = std::make_unique<host::HeadlessApp>(options);
        Defs::stageLink = &app->stage();

        guiLayer = std::make_shared<host::Container>();
        otherLayer = std::make_shared<host::Container>();
        app->root().addChild(otherLayer);
        app->root().addChild(guiLayer);
        Defs::GUI = guiLayer;

        CInputMouse::leftUp = false;
        TextFormats::create();
        soundEngine = std::make_unique<SoundEngine>();
        Defs::soundEngine = soundEngine.get();
        gui = std::make_unique<GUIInterface>();
        Defs::gui = gui.get();
        // A sound that always exists, so that every played click leaves a channel behind.
        gui->sndClick = host::Sound::silence(1000, "click");
        gui->sndOnButton = host::Sound::silence(1000, "hover");
    }

    void TearDown() override {
        Defs::gui = nullptr;
        gui.reset();
        Defs::soundEngine = nullptr;
        soundEngine.reset();
        TextFormats::reset();
        Defs::GUI.reset();
        Defs::stageLink = nullptr;
        Defs::gameState = Defs::GS_NONE;
        CInputMouse::leftUp = false;
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(settingsDir, ignored);
    }

    // A picture of `frames` frames, each a filled 40 x 40 square from the origin.
    static std::shared_ptr<host::Clip> square(int frames = 1) {
        std::vector<std::shared_ptr<host::DisplayObject>> list;
        for (int i = 0; i < frames; ++i) {
            auto shape = std::make_shared<host::Shape>();
            shape->graphics().beginFill(0x336699);
            shape->graphics().drawRect(0, 0, 40, 40);
            shape->graphics().endFill();
            list.push_back(shape);
        }
        return std::make_shared<host::Clip>(list);
    }

    // Number of effect channels the sound engine has started.
    std::size_t effectsPlayed() const { return soundEngine->sounds.size(); }

    // A release over the point: the press starts elsewhere, as the widgets act on the release alone.
    void releaseAt(double x, double y) {
        app->pointerMove(600, 430);
        app->pointerDown();
        app->pointerMove(x, y);
        app->pointerUp();
        app->tick();
    }

    std::string settingsDir;
    std::unique_ptr<host::HeadlessApp> app;
    std::shared_ptr<host::Container> guiLayer;
    std::shared_ptr<host::Container> otherLayer;
    std::unique_ptr<SoundEngine> soundEngine;
    std::unique_ptr<GUIInterface> gui;
};

// Whether a widget's picture is in a container (the toolkit's meaning of "shown").
inline bool onLayer(const std::shared_ptr<host::DisplayObject>& picture) {
    return picture && picture->parent() != nullptr;
}
