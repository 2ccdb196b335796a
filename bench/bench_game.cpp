// The game's own costs, measured on the real game in the headless host:
//   BM_Logic/L              level L in play (every level of the catalogue): a frame of the game's logic
//                           (CEngine.update, no drawing) against one step of a bare copy of its physics world,
//                           side by side in each iteration (counters: both means, their ratio, awake bodies and
//                           touching contacts of both worlds)
//   BM_HostTick/L           the host's whole tick of level L without drawing (clips, particles, enter-frame)
//   BM_DrawFrame/S          drawing one frame of level 1 in play with the software renderer at content scale S
//   BM_LoadMap/N            CMain.loadMap(1): N=0 an ordinary load, N=1 the first load of a new game
//   BM_StartupToFirstFrame/S a fresh process: start-up to the first drawn frame of the main menu at scale S
//   BM_PeakMemory           a fresh process plays a headless run (menu, level selection, every level, each frame
//                           drawn at scale 2) and reports its peak resident memory
// scripts/bench prints the table; bench_screens draws the screens.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "host/headless_app.h"
#include "host/render.h"
#include "host/store.h"
#include "host/trace.h"
#include "engine/Actor.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Game;

// A copy of the game's world as it stands, made in the game's own creation order (Box2D keeps its bodies,
// fixtures and joints newest first): the same bodies, fixtures and joints, no listener.
std::unique_ptr<b2World> copyWorld(b2World& from) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    world->SetAllowSleeping(from.GetAllowSleeping());
    world->SetContinuousPhysics(from.GetContinuousPhysics());
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::unordered_map<const b2Body*, b2Body*> map;
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        const b2Body* b = *it;
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.bullet = b->IsBullet();
        def.fixedRotation = b->IsFixedRotation();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = world->CreateBody(&def);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fd;
            fd.shape = (*f)->GetShape();
            fd.density = (*f)->GetDensity();
            fd.friction = (*f)->GetFriction();
            fd.restitution = (*f)->GetRestitution();
            fd.isSensor = (*f)->IsSensor();
            fd.filter = (*f)->GetFilterData();
            copy->CreateFixture(&fd);
        }
        map[b] = copy;
    }
    std::vector<b2Joint*> joints;
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
    for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
        b2Joint* j = *it;
        b2Body* a = map[j->GetBodyA()];
        b2Body* b = map[j->GetBodyB()];
        if (!a || !b) continue;
        if (j->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            def.referenceAngle = r->GetReferenceAngle();
            def.enableLimit = r->IsLimitEnabled();
            def.lowerAngle = r->GetLowerLimit();
            def.upperAngle = r->GetUpperLimit();
            def.enableMotor = r->IsMotorEnabled();
            def.maxMotorTorque = r->GetMaxMotorTorque();
            def.motorSpeed = r->GetMotorSpeed();
            def.collideConnected = r->GetCollideConnected();
            world->CreateJoint(&def);
        } else if (j->GetType() == e_distanceJoint) {
            auto* d = static_cast<b2DistanceJoint*>(j);
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = d->GetLocalAnchorA();
            def.localAnchorB = d->GetLocalAnchorB();
            def.length = d->GetLength();
            def.minLength = d->GetMinLength();
            def.maxLength = d->GetMaxLength();
            def.stiffness = d->GetStiffness();
            def.damping = d->GetDamping();
            def.collideConnected = d->GetCollideConnected();
            world->CreateJoint(&def);
        } else if (j->GetType() == e_prismaticJoint) {
            auto* p = static_cast<b2PrismaticJoint*>(j);
            b2PrismaticJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.localAnchorA = p->GetLocalAnchorA();
            def.localAnchorB = p->GetLocalAnchorB();
            def.localAxisA = p->GetLocalAxisA();
            def.referenceAngle = p->GetReferenceAngle();
            def.enableLimit = p->IsLimitEnabled();
            def.lowerTranslation = p->GetLowerLimit();
            def.upperTranslation = p->GetUpperLimit();
            def.enableMotor = p->IsMotorEnabled();
            def.maxMotorForce = p->GetMaxMotorForce();
            def.motorSpeed = p->GetMotorSpeed();
            def.collideConnected = p->GetCollideConnected();
            world->CreateJoint(&def);
        }
    }
    return world;
}

// The game puts a dynamic body to sleep, every frame, while its picture lies wholly left of the screen or
// below it (Actor::childSpecUpdate); the bare world does the same from the pictures' extents at the copy.
struct BareWorld {
    std::unique_ptr<b2World> world;
    struct Watched {
        b2Body* body;
        double width, height;
    };
    std::vector<Watched> watched;

    void copyFromGame() {
        world.reset();
        world = copyWorld(*PhysVals::world());
        watched.clear();
        // the copy's bodies in creation order, against the game's actors in the same order
        std::vector<b2Body*> mine, theirs;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) mine.push_back(b);
        for (b2Body* b = PhysVals::world()->GetBodyList(); b; b = b->GetNext()) theirs.push_back(b);
        for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
            const Actor* actor = Actor::fromBody(theirs[i]);
            if (mine[i]->GetType() != b2_dynamicBody || !actor || !actor->costume) continue;
            watched.push_back({mine[i], actor->costume->width(), actor->costume->height()});
        }
    }
    [[gnu::noinline]] void step() {
        world->Step(static_cast<float>(PhysVals::timeStepPhys), 10, 10);
        world->ClearForces();
        for (const Watched& w : watched) {
            const b2Vec2 p = w.body->GetPosition();
            const double x = p.x * PhysVals::ratioValue, y = p.y * PhysVals::ratioValue;
            if ((x < 0 && x < -w.width) || (y > Defs::scrHeight && y > Defs::scrHeight + w.height))
                w.body->SetAwake(false);
        }
    }
};

// Awake bodies and touching contacts of a world.
std::pair<int, int> workOf(b2World& world) {
    int awake = 0, touching = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++touching;
    return {awake, touching};
}

// Both play and bare physics start the level afresh every this many frames, so that the figures cover the
// falling and settling of a level and not only its resting state.
constexpr int kRound = 300;

// One frame of the game's logic against one bare step of the same world, side by side: each iteration runs
// CEngine.update (camera, physics step with the game's listener, the controller's frame, the actors) and then
// one step of the bare copy (with the same out-of-area sleeping), each timed on its own. The iteration time is
// the game frame's; the counters give both means, their ratio, and the mean awake bodies and touching
// contacts of each world, so that a difference in work shows.
void BM_Logic(benchmark::State& state) {
    const auto level = static_cast<uint32_t>(state.range(0));
    // Each round starts the game afresh, so that its world has no history the bare copy lacks (a world that
    // has cleared a level before orders its contacts otherwise, and its bodies fall asleep at other frames).
    std::unique_ptr<Game> game;
    CEngine* engine = nullptr;
    host::Event event{};
    BareWorld bare;
    int bodies = 0, joints = 0;
    auto startRound = [&] {
        game.reset();
        game = std::make_unique<Game>(1);
        game->play(level);
        engine = dynamic_cast<CEngine*>(game->app->root().getChildAt(0).get());
        event = host::Event{};
        event.type = host::EventType::EnterFrame;
        event.target = event.currentTarget = engine;
        bare.copyFromGame();
        bodies = PhysVals::world()->GetBodyCount();
        joints = PhysVals::world()->GetJointCount();
    };
    startRound();
    if (!engine) {
        state.SkipWithError("no engine under the root");
        return;
    }
    // one round untimed first: the program's first calls (symbol binding, cold caches) are not the level's
    for (int i = 0; i < kRound; ++i) {
        engine->update(event);
        bare.step();
    }
    startRound();
    double gameSeconds = 0, bareSeconds = 0;
    long long frames = 0, gameAwake = 0, gameTouching = 0, bareAwake = 0, bareTouching = 0;
    for (auto _ : state) {
        if (frames > 0 && frames % kRound == 0) startRound();
        const auto t0 = std::chrono::steady_clock::now();
        engine->update(event);
        const auto t1 = std::chrono::steady_clock::now();
        bare.step();
        const auto t2 = std::chrono::steady_clock::now();
        const double g = std::chrono::duration<double>(t1 - t0).count();
        gameSeconds += g;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(g);
        ++frames;
        const auto [ga, gt] = workOf(*PhysVals::world());
        const auto [ba, bt] = workOf(*bare.world);
        gameAwake += ga;
        gameTouching += gt;
        bareAwake += ba;
        bareTouching += bt;
    }
    game->app->clearTrace();
    game.reset();
    const double n = static_cast<double>(std::max<long long>(frames, 1));
    state.counters["level"] = level;
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
    state.counters["game_us"] = gameSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
    state.counters["game_awake"] = gameAwake / n;
    state.counters["bare_awake"] = bareAwake / n;
    state.counters["game_contacts"] = gameTouching / n;
    state.counters["bare_contacts"] = bareTouching / n;
}

// The host's whole tick without drawing (events, clips, particles, enter-frame to every listener).
void BM_HostTick(benchmark::State& state) {
    const auto level = static_cast<uint32_t>(state.range(0));
    Game game(1);
    game.play(level);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRound == 0) {
            state.PauseTiming();
            game.play(level);
            state.ResumeTiming();
        }
        game.app->tick();
    }
    state.counters["level"] = level;
}

void BM_DrawFrame(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    Game game(scale);
    game.play(1);
    host::Stage& stage = game.app->stage();
    auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    renderer->renderStage(stage);  // the first frame makes the textures
    for (auto _ : state) {
        state.PauseTiming();
        game.app->tick();
        state.ResumeTiming();
        renderer->renderStage(stage);
    }
    state.counters["quads"] = renderer->quadsLastFrame();
}

void BM_LoadMap(benchmark::State& state) {
    const bool newGame = state.range(0) != 0;
    Game game(1);
    game.play(1);
    for (auto _ : state) {
        Defs::gameLevelActive = newGame ? 1 : 2;
        Defs::main->loadMap(1);
    }
    game.app->clearTrace();
}

// Runs this program again with one argument and reads the numbers it prints.
std::vector<double> child(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (rc != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<double> values;
    for (const char* p = text.c_str(); *p;) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        values.push_back(v);
        p = end;
    }
    return values;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string scale = std::to_string(state.range(0));
    for (auto _ : state) {
        const std::vector<double> v = child({"--child-startup", scale});
        if (v.empty()) {
            state.SkipWithError("the child run failed");
            return;
        }
        state.SetIterationTime(v[0]);
    }
}

void BM_PeakMemory(benchmark::State& state) {
    std::vector<double> v;
    for (auto _ : state) {
        v = child({"--child-run"});
        if (v.size() < 2) {
            state.SkipWithError("the child run failed");
            return;
        }
    }
    state.counters["startupMB"] = v[0];
    state.counters["peakMB"] = v[1];
}

// Peak resident memory of this process so far, in MB.
double peakMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Resident memory of this process now, in MB.
double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Frames of level L's logic, then as many bare steps, for counting instructions under callgrind
// (scripts/bench --instructions toggles collection on CEngine::update and BareWorld::step).
int childLogic(uint32_t level, int frames) {
    host::setTraceSink([](const std::string&) {});
    for (int done = 0; done < frames;) {
        Game game(1);  // afresh each round, as BM_Logic does
        game.play(level);
        auto* engine = dynamic_cast<CEngine*>(game.app->root().getChildAt(0).get());
        if (!engine) return 1;
        host::Event event{};
        event.type = host::EventType::EnterFrame;
        event.target = event.currentTarget = engine;
        BareWorld bare;
        bare.copyFromGame();
        for (int i = 0; i < kRound && done < frames; ++i, ++done) {
            engine->update(event);
            bare.step();
        }
        game.app->clearTrace();
    }
    return 0;
}

int childStartup(double scale) {
    host::setTraceSink([](const std::string&) {});
    const auto t0 = Clock::now();
    {
        Game game(scale);  // start-up and the first frame's logic
        host::Stage& stage = game.app->stage();
        auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
        renderer->renderStage(stage);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (Defs::gameState != Defs::GS_MENU) return 1;
        std::printf("%.9f\n", seconds);
        std::fflush(stdout);
    }
    return 0;
}

int childRun() {
    host::setTraceSink([](const std::string&) {});
    Game game(2);
    host::Stage& stage = game.app->stage();
    auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game.app->tick();
            renderer->renderStage(stage);
        }
        game.app->clearTrace();
    };
    frames(1);
    const double atStartup = peakMB();
    frames(30);
    Defs::main->showLevelSelection();
    frames(30);
    const bool verbose = std::getenv("CORVILANE_BENCH_VERBOSE") != nullptr;
    for (uint32_t level = 1; level <= 31; ++level) {
        game.play(level);
        frames(60);
        if (verbose) std::fprintf(stderr, "after level %u: resident %.1f MB, peak %.1f MB\n", level, residentMB(), peakMB());
    }
    Defs::main->showMenu();
    frames(30);
    std::printf("%.3f %.3f\n", atStartup, peakMB());
    return 0;
}

}  // namespace

BENCHMARK(BM_HostTick)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupToFirstFrame)->Arg(1)->Arg(2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child-startup") == 0) return childStartup(std::atof(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--child-run") == 0) return childRun();
    if (argc >= 4 && std::strcmp(argv[1], "--child-logic") == 0)
        return childLogic(static_cast<uint32_t>(std::atoi(argv[2])), std::atoi(argv[3]));
    host::setTraceSink([](const std::string&) {});
    // every level of the catalogue, as its document reads now
    benchmark::RegisterBenchmark("BM_Logic", BM_Logic)
        ->DenseRange(1, 31)
        ->UseManualTime()
        ->Iterations(kRound * 5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
