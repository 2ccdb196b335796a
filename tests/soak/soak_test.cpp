// Soak: every distinct level document, 10,000 frames each of random play (fixed seeds): taps on the active
// objects and anywhere on the field, pauses, restarts, level loads, trips to the level selection and the main
// menu and back. After every frame the invariants that must always hold are checked:
//   - after a level clear only the finish line is registered, and the world holds only the finish line's
//     body and the fixed ground body, and no joints;
//   - in play, the finish-contact count equals the number of touching contacts between active objects and
//     the finish line that the physics world holds (while the finishing latch is clear);
//   - no actor is registered twice;
//   - the settings store's file stays readable.

#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../e2e/GameRun.h"
#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorFinish.h"
#include "game/screens/LevelFinishInfo.h"
#include "host/input.h"
#include "host/store.h"
#include "maps/LevelDocuments.h"

namespace {

using e2e::GameRun;
namespace at = e2e::at;

constexpr int kFramesPerLevel = 10000;

// The levels whose documents differ from every lower level's: a new src/maps/levelN.xml joins by itself.
std::vector<uint32_t> distinctLevels() {
    std::vector<uint32_t> levels;
    std::set<std::string_view> seen;
    for (uint32_t n = 1; n <= 31; ++n) {
        const std::string_view text = levelDocumentText(n);
        if (!text.empty() && seen.insert(text).second) levels.push_back(n);
    }
    return levels;
}

bool isActive(const Actor* a) { return dynamic_cast<const ActorActiveObject*>(a) != nullptr; }
bool isFinishLine(const Actor* a) { return dynamic_cast<const ActorFinish*>(a) != nullptr; }

int touchingFinishContacts() {
    int n = 0;
    for (b2Contact* c = PhysVals::world()->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        const Actor* a = Actor::fromBody(c->GetFixtureA()->GetBody());
        const Actor* b = Actor::fromBody(c->GetFixtureB()->GetBody());
        if ((isActive(a) && isFinishLine(b)) || (isActive(b) && isFinishLine(a))) ++n;
    }
    return n;
}

// The invariants; a description of the first one broken, or an empty string.
std::string brokenInvariant(bool afterClear) {
    const std::vector<Actor*>& actors = Defs::actorManager->actorsAll;
    if (std::set<Actor*>(actors.begin(), actors.end()).size() != actors.size()) return "an actor is registered twice";

    if (afterClear) {
        if (actors.size() != 1 || !isFinishLine(actors.front()))
            return "after a level clear " + std::to_string(actors.size()) + " actors are registered";
        b2World* world = PhysVals::world();
        std::set<const b2Body*> expected{Defs::game->actorFinish->body, PhysVals::groundBody()};
        std::set<const b2Body*> bodies;
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) bodies.insert(b);
        if (bodies != expected) return "after a level clear the world holds " + std::to_string(bodies.size()) + " bodies";
        if (world->GetJointCount() != 0) return "after a level clear the world holds joints";
    }

    if (Defs::gameState == Defs::GS_GAME && Defs::isGamePlay && !Defs::game->levelMayBeFinish) {
        const int held = touchingFinishContacts();
        if (Defs::game->isFinishCollide != held)
            return "finish count " + std::to_string(Defs::game->isFinishCollide) + " but " + std::to_string(held) +
                   " touching contacts";
    }

    std::ifstream file(host::KeyValueStore::getLocal("config").path());
    if (file) {
        nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return "the settings file is not readable";
    }
    const int64_t active = e2e::storedInt("LevelActive");
    if (active != -1 && (active < 1 || active > 31)) return "LevelActive holds " + std::to_string(active);
    return {};
}

// Random play of one level. Every choice comes from the level's own seed, so a failure replays exactly.
class Player {
public:
    Player(GameRun& run, uint32_t level, uint32_t seed) : run_(run), level_(level), rng_(seed) {}

    void frame() {
        const uint32_t state = Defs::gameState;
        bool cleared = false;
        if (state == Defs::GS_GAME || state == Defs::GS_GAMEFINISH) {
            // The closing scene plays in the game-finish state, with the same bar and taps.
            play();
        } else if (state == Defs::GS_LEVELFINISH) {
            // Wait a little for the dialog, then one of its ways out.
            if (chance(0.05)) {
                const int way = pick(3);
                if (way == 0) run_.app->tap(at::nextLevelX, at::nextLevelY);
                if (way == 1) run_.app->tap(at::barRestartX, at::barRestartY);
                if (way == 2) run_.app->tap(at::barLevelsX, at::barLevelsY);
            }
        } else if (state == Defs::GS_SELECTLEVEL) {
            if (chance(0.1)) {
                const int way = pick(4);
                if (way == 0) run_.app->tap(at::levelsBackX, at::levelsBackY);
                // Level 1's icon is always open; other levels may be locked, so they load as a button would.
                if (way == 1) run_.app->tap(at::iconX(1), at::iconY(1));
                if (way == 2) run_.app->tap(at::iconX(level_), at::iconY(level_));
                if (way == 3) load();
            }
        } else if (state == Defs::GS_MENU) {
            if (chance(0.1)) run_.app->tap(at::playX, at::playY);
        }
        // Now and then the level is cleared and loaded anew between frames, as the controller does.
        if (chance(0.002)) {
            Defs::main->levelClear();
            cleared = true;
            check(true);
            load();
        }
        run_.tick();
        ++frames_;
        check(Defs::gameState == Defs::GS_LEVELFINISH && !cleared);
    }

    void load() { Defs::main->loadMap(level_); }
    int frames() const { return frames_; }
    std::string failure;

private:
    void play() {
        const double r = uniform();
        if (r < 0.08) {
            // A tap on an active object, the way a player grows them.
            std::vector<const Actor*> active;
            for (const Actor* a : Defs::actorManager->actorsAll)
                if (isActive(a) && a->body) active.push_back(a);
            if (!active.empty()) {
                const b2Vec2 p = active[pick(static_cast<int>(active.size()))]->body->GetPosition();
                run_.app->tap(p.x * PhysVals::ratioValue, p.y * PhysVals::ratioValue);
            }
        } else if (r < 0.12) {
            // Anywhere on the field (the link buttons in the corners stay untouched).
            run_.app->tap(40 + uniform() * 560, 50 + uniform() * 320);
        } else if (r < 0.124) {
            run_.app->keyDown(chance(0.5) ? host::keys::P : host::keys::Pause);
        } else if (r < 0.128) {
            run_.app->keyUp(host::keys::P);
            run_.app->keyUp(host::keys::Pause);
        } else if (r < 0.1295) {
            run_.app->tap(at::barRestartX, at::barRestartY);
        } else if (r < 0.1305) {
            run_.app->tap(at::barLevelsX, at::barLevelsY);
        }
    }

    void check(bool afterClear) {
        if (!failure.empty()) return;
        std::string broken = brokenInvariant(afterClear);
        if (!broken.empty()) failure = "frame " + std::to_string(frames_) + ": " + broken;
    }

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    bool chance(double p) { return uniform() < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    GameRun& run_;
    uint32_t level_;
    std::mt19937 rng_;
    int frames_ = 0;
};

class Soak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Soak, TenThousandFramesOfRandomPlayKeepTheInvariants) {
    const uint32_t level = GetParam();
    e2e::SettingsFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GameRun run(folder.path(), 1000 + level);
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
    Player player(run, level, 7919u * level);
    player.load();
    std::map<uint32_t, int> statesSeen;
    while (player.frames() < kFramesPerLevel && player.failure.empty()) {
        player.frame();
        ++statesSeen[Defs::gameState];
    }
    for (const auto& [s, n] : statesSeen) std::printf("state 0x%x: %d frames\n", s, n);
    EXPECT_EQ(player.failure, "");
    // The walk went through play and the screens around it.
    EXPECT_GT(statesSeen[Defs::GS_GAME] + statesSeen[Defs::GS_GAMEFINISH], kFramesPerLevel / 4);
    EXPECT_GT(statesSeen[Defs::GS_SELECTLEVEL], 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDistinctDocument, Soak, ::testing::ValuesIn(distinctLevels()),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
