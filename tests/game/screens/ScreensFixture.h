#pragma once
// A whole game in a headless app, for the tests of the menu, the level selection and the level-finish dialog.
// The settings store lives in a fresh folder per test; silent sounds of our own stand in for the effects, so
// that every effect the screens play gives a channel whatever sounds the asset folders hold.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CInputMouse.h"
#include "engine/Config.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/screens/LevelFinishInfo.h"
#include "game/screens/LevelIcon.h"
#include "game/screens/Menu.h"
#include "game/screens/ScreenLevels.h"
#include "gui/GUIInterface.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/headless_app.h"
#include "host/services.h"
#include "host/store.h"

namespace screens_test {

enum class Ads { Desktop, Supported, Unsupported };

using StoredValues = std::vector<std::pair<std::string, host::Value>>;

inline void writeSilentWav(const std::filesystem::path& path, int milliseconds) {
    const std::uint32_t rate = 44100, channels = 2, bytesPerFrame = 4;
    const std::uint32_t frames = rate * milliseconds / 1000;
    const std::uint32_t dataBytes = frames * bytesPerFrame;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * bytesPerFrame);
    u16(bytesPerFrame);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Silent effects in an asset root searched before the game's own: one root per process (ctest runs tests side by
// side), made on first use and removed at exit.
inline void addTestSounds() {
    struct Root {
        Root() : path(std::filesystem::temp_directory_path() /
                       ("corvilane-screens-sounds-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path / "sfx");
            for (const char* name : {"snd_click", "snd_OnButton", "sfx_closedLevel", "snd_gameInfoTick", "snd_star",
                                     "sfx_record_achieved"})
                writeSilentWav(path / "sfx" / (std::string(name) + ".wav"), 300);
            host::assets().addRoot(path.string());
        }
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Root root;
}

class ScreensGame : public ::testing::Test {
protected:
    void TearDown() override { stopGame(); }

    void startGame(const StoredValues& stored = {}, Ads ads = Ads::Desktop) {
        std::string fresh = (std::filesystem::temp_directory_path() / "corvilane-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(fresh.data()), nullptr);
        dir = fresh;
        addTestSounds();
        host::assets().clearCache();

        app = std::make_unique<host::HeadlessApp>(host::HeadlessOptions{(dir / "store").string(), 7});
        for (const auto& [key, value] : stored) Config::setConfig(key, value);

        Defs::admob = nullptr;
        if (ads != Ads::Desktop) {
            auto client = std::make_unique<host::FakeAdClient>();
            client->supported = ads == Ads::Supported;
            adClient = client.get();
            host::AdClient::setInstance(std::move(client));
        }
        engine = std::make_shared<CEngine>(app->stage());
        app->root().addChild(engine);
        app->tick();
    }

    void stopGame() {
        if (app && engine) app->root().removeChild(engine.get());
        engine.reset();
        // The layers outlive the engine in the registry; let go of them (and their pictures) with the game.
        for (auto* layer : {&Defs::GAMELayer, &Defs::BACKGROUND, &Defs::GROUND, &Defs::OBJECTS, &Defs::SKY, &Defs::GUI,
                            &Defs::DEBUGLayer})
            layer->reset();
        app.reset();
        Defs::admob = nullptr;
        if (adClient) host::AdClient::setInstance(nullptr);
        adClient = nullptr;
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    ScreenLevels& levels() { return *Defs::screenLevels; }
    Menu& menu() { return *Defs::menu; }
    LevelFinishInfo& dialog() { return *Defs::game->levelFinishInfo; }
    LevelIcon& icon(std::uint32_t level) { return *levels().sprites[level - 1]; }

    void enterLevelSelection() {
        Defs::main->showLevelSelection();
        app->tick();
    }

    // Effect channels started since the mark.
    std::size_t channelMark() const { return Defs::soundEngine->sounds.size(); }
    std::vector<std::shared_ptr<host::SoundChannel>> channelsSince(std::size_t mark) const {
        const auto& all = Defs::soundEngine->sounds;
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }

    static int64_t stored(const std::string& key) { return Config::getInt(key, int64_t{-1}); }

    std::filesystem::path dir;
    std::unique_ptr<host::HeadlessApp> app;
    std::shared_ptr<CEngine> engine;
    host::FakeAdClient* adClient = nullptr;
};

}  // namespace screens_test
