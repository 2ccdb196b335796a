#pragma once
// A game started as the program starts it, in the headless host, with its settings store in a fresh
// temporary folder. Frames are ticked one by one by the tests.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/LevelProgressCounter.h"
#include "game/MapManager.h"
#include "game/actors/ActorCircle.h"
#include "game/actors/ActorFinish.h"
#include "game/screens/LevelFinishInfo.h"
#include "host/headless_app.h"
#include "host/store.h"
#include "../../support/GameStart.h"

namespace flowtest {

// A ball resting on a flat static box; the finish line far above it (screen y 65), where nothing reaches.
inline const char* kRestingBall = R"(<map>
  <FinishPos><location1X>0</location1X><location1Y>270</location1Y><type>0</type></FinishPos>
  <gameScore><scoreLevelGold>10</scoreLevelGold><scoreLevelSilver>20</scoreLevelSilver></gameScore>
  <body><type>101</type><id>1</id><locationX>245</locationX><locationY>110</locationY><sizeX>200</sizeX>
    <sizeY>20</sizeY><angle>0</angle><bodyFigureType>1</bodyFigureType><isStatic>1</isStatic></body>
  <body><type>4</type><id>2</id><locationX>245</locationX><locationY>140</locationY><sizeX>40</sizeX>
    <sizeY>40</sizeY><angle>0</angle><bodyFigureType>2</bodyFigureType><isStatic>0</isStatic></body>
</map>)";

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvilane-flow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // A run starts from the registry's initial values.
        testsupport::resetRegistry();
    }

    void TearDown() override {
        testsupport::stopGame(app);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts the game with the given values already in the store.
    void start(const std::map<std::string, host::Value>& stored = {}) {
        host::KeyValueStore::setFolder(dir_);
        host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
        store.clear();
        for (const auto& [key, value] : stored) store.set(key, value);
        store.flush();
        host::HeadlessOptions options;
        options.settingsDir = dir_;
        options.seed = 7;
        app = testsupport::startGame(options);
    }

    host::Value stored(const std::string& key) { return host::KeyValueStore::getLocal("config").get(key); }
    int64_t storedInt(const std::string& key) { return testsupport::storedInt(key); }

    Game& game() { return *Defs::game; }
    void tick(int n = 1) { app->tick(n); }

    // Loads level n between ticks, as a button's release does, with the given document in place of
    // the level's own; then runs the frame that makes it ready and starts its play.
    void loadAndStart(uint32_t level, const char* document = kRestingBall) {
        Defs::main->loadMap(level);
        if (document) {
            Defs::main->levelClear();
            ASSERT_TRUE(Defs::main->mapManager->loadFromText(document));
        }
        tick();
        ASSERT_TRUE(Defs::isGamePlay);
    }

    ActorCircle* ball() {
        for (Actor* a : Defs::actorManager->actorsAll)
            if (auto* c = dynamic_cast<ActorCircle*>(a)) return c;
        return nullptr;
    }

    // Puts the finish line through the ball's centre (between ticks); the contact begins in the next step.
    void finishOnBall() {
        ActorCircle* b = ball();
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->body, nullptr);
        game().actorFinish->setPosition(320, static_cast<int32_t>(b->body->GetPosition().y * PhysVals::ratioValue));
        b->body->SetAwake(true);
    }

    // Plays frames until the level is won or `limit` frames have passed; returns the play frame of the win, or 0.
    int playUntilWon(int limit) {
        for (int f = 1; f <= limit; ++f) {
            tick();
            if (Defs::gameState == Defs::GS_LEVELFINISH) return f;
        }
        return 0;
    }

    std::unique_ptr<host::HeadlessApp> app;

private:
    std::string dir_;
};

}  // namespace flowtest
