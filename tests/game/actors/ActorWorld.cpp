/*
 * Gives actor tests a real Box2D world to run in. One environment for the whole process writes
 * silent sound files to a temporary directory and starts the headless host. Then SetUp builds a
 * fresh world, registry, layers and sound engine for each test and publishes them through the
 * statics of PhysVals and Defs, which TearDown clears again. The make helpers put actors into
 * those layers, frame() moves physics and registry on together, and the names of requested sounds
 * come back through ActorSound::listener into the list that played() counts.
 */
#include "ActorWorld.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorCircle.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorGround.h"
#include "game/actors/ActorRectangle.h"
#include "game/actors/ActorSound.h"
#include "game/actors/ActorTriangle.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/headless_app.h"

namespace fs = std::filesystem;

namespace {
// Every sound the actors use, as short silent WAV files, so that plays give real channels.
const char* const kSoundNames[] = {
    "snd_hitObject", "snd_hitLava", "snd_level_fix", "snd_rainbow_back", "snd_grobble1_fall",
    "snd_grobble2_fall", "snd_grobble3_fall", "snd_ball_fall", "snd_triangle_fall", "sfx_expand1",
    "sfx_expand2", "sfx_expand3", "sfx_expand4", "sfx_grobble1_max_01", "sfx_grobble1_max_02",
    "sfx_grobble1_max_03", "sfx_grobble1_max_04", "sfx_grobble2_max_01", "sfx_grobble2_max_02",
    "sfx_grobble2_max_03", "sfx_grobble2_max_04", "sfx_grobble3_max1", "sfx_grobble3_max2", "sfx_grobble3_max3",
    "sfx_grobble3_max4", "sfx_ball_max_01", "sfx_ball_max_02", "sfx_ball_max_03", "sfx_triangle_max1",
    "sfx_triangle_max2", "sfx_triangle_max3", "sfx_triangle_max4", "snd_kaif_ball", "snd_triangle_kaif",
    "snd_kaif_grobble1", "snd_kaif_grobble2", "sfx_grobble3_kaif",
};

// Writes a 44-byte header for 16-bit stereo PCM at 44100 Hz, then zero samples. A frame takes 4
// bytes (two channels of 2), so 4410 frames give 17640 data bytes, or 0.1 s.
void writeSilentWav(const fs::path& path, int frames) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 + 17640 = 17676 for 4410 frames.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    std::vector<char> zeros(dataBytes, 0);
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class ActorEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ = fs::temp_directory_path() / ("corvilane-actors-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "settings");
        fs::create_directories(dir_ / "assets" / "sfx");
        for (const char* name : kSoundNames) writeSilentWav(dir_ / "assets" / "sfx" / (std::string(name) + ".wav"), 4410);
        app_ = std::make_unique<host::HeadlessApp>(host::HeadlessOptions{(dir_ / "settings").string(), 7, 1});
        host::assets().addRoot((dir_ / "assets").string());
    }
    void TearDown() override {
        app_.reset();
        // With an error code remove_all does not throw, so a leftover file cannot fail the run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
    std::unique_ptr<host::HeadlessApp> app_;
};

// Registered during static initialisation, before the tests run. gtest takes ownership and deletes
// the object; the pointer exists only to trigger the call.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ActorEnvironment);
}  // namespace

void ActorWorld::SetUp() {
    trace = std::make_unique<host::TraceCapture>();
    worldOwned = std::make_unique<b2World>(PhysVals::gravity);
    world = worldOwned.get();
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    // Box2D keeps just a raw pointer to the listener, so it must outlive its registration.
    listener = std::make_unique<CountingContactListener>();
    world->SetContactListener(listener.get());
    PhysVals::setWorld(world);
    PhysVals::worldActive = true;
    manager = std::make_unique<CActorManager>();
    Defs::actorManager = manager.get();
    Defs::GROUND = std::make_shared<host::Container>();
    Defs::OBJECTS = std::make_shared<host::Container>();
    Defs::SKY = std::make_shared<host::Container>();
    soundEngine = std::make_unique<SoundEngine>();
    Defs::soundEngine = soundEngine.get();
    // These statics outlast a test and some tests change them, so each test starts from known
    // values.
    Defs::soundsVolume = 1;
    Defs::levelProgress = 0;
    Defs::achievementKill30 = 0;
    sounds.clear();
    ActorSound::listener = [this](const std::string& name, double, int) { sounds.push_back(name); };
}

// The order matters. The sound callback captures this fixture, and destroying bodies can still
// report ended contacts, so both listeners are detached first. The registry goes while the world
// still exists.
void ActorWorld::TearDown() {
    ActorSound::listener = nullptr;
    world->SetContactListener(nullptr);
    manager.reset();
    Defs::actorManager = nullptr;
    Defs::soundEngine = nullptr;
    soundEngine.reset();
    PhysVals::setWorld(nullptr);
    worldOwned.reset();
    Defs::GROUND.reset();
    Defs::OBJECTS.reset();
    Defs::SKY.reset();
    host::Audio::stopAll();
}

void ActorWorld::step() {
    // The two tens are Box2D's velocity and position iterations.
    world->Step(static_cast<float>(PhysVals::timeStepPhys), 10, 10);
    world->ClearForces();
}

void ActorWorld::frame(int n) {
    for (int i = 0; i < n; ++i) {
        step();
        manager->update();
    }
}

ActorActiveObject* ActorWorld::makeActive(Shape shape, host::Point location, host::Point size, double angle) {
    switch (shape) {
        case Shape::Box:
            return Actor::create<ActorRectangle>(Defs::OBJECTS, PhysVals::FT_RECTANGLE, location, size, angle);
        case Shape::Ball:
            return Actor::create<ActorCircle>(Defs::OBJECTS, PhysVals::FT_CIRCLE, location, size, angle);
        case Shape::Triangle:
            return Actor::create<ActorTriangle>(Defs::OBJECTS, PhysVals::FT_TRIANGLE, location, size, angle);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

ActorGround* ActorWorld::makeGroundBox(host::Point location, host::Point size) {
    auto* g = Actor::create<ActorGround>(Defs::GROUND, PhysVals::FT_RECTANGLE, location, size, nullptr, nullptr, 0.0);
    g->createStuff();
    return g;
}

ActorEraser* ActorWorld::makeEraserBox(host::Point location, host::Point size, bool hidden) {
    auto* e = Actor::create<ActorEraser>(Defs::GROUND, PhysVals::FT_RECTANGLE, location, size, nullptr, nullptr, 0.0);
    // Set before createStuff() so that the flag is already in place when the eraser is built.
    e->isStatic = hidden;
    e->createStuff();
    return e;
}

ActorFinish* ActorWorld::makeFinish(int32_t y) {
    auto* f = Actor::create<ActorFinish>(Defs::SKY, PhysVals::FT_RECTANGLE, host::Point{-100, -100},
                                         host::Point{480, 10}, 0.0);
    f->setPosition(320, y);
    return f;
}

int ActorWorld::played(const std::string& name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}
