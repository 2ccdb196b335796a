// The game's own costs, measured on the real game in the headless host:
//   BM_PlayFrame/L          one frame of play of level L (CEngine.update with its physics step, no drawing)
//   BM_HostTick/L           the host's whole tick of level L without drawing (clips, particles, enter-frame)
//   BM_BarePhysicsStep/L    one bare step of a copy of the same physics world (no listener, no game)
//   BM_DrawFrame/S          drawing one frame of level 1 in play with the software renderer at content scale S
//   BM_LoadMap/N            CMain.loadMap(1): N=0 an ordinary load, N=1 the first load of a new game
//   BM_StartupToFirstFrame/S a fresh process: start-up to the first drawn frame of the main menu at scale S
//   BM_PeakMemory           a fresh process plays a headless run (menu, level selection, every level, each frame
//                           drawn at scale 2) and reports its peak resident memory
// L is level 1 and the heaviest distinct level document (most bodies and joints). scripts/bench prints the table.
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
#include <set>
#include <string>
#include <string_view>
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
#include "maps/LevelDocuments.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Game;

// The level with the most bodies and joints among the distinct documents.
uint32_t heaviestLevel() {
    uint32_t best = 1;
    size_t bestCount = 0;
    std::set<std::string_view> seen;
    for (uint32_t n = 1; n <= 31; ++n) {
        const std::string_view text = levelDocumentText(n);
        if (text.empty() || !seen.insert(text).second) continue;
        size_t count = 0;
        for (const char* tag : {"<body>", "<joint>"})
            for (size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + 1)) ++count;
        if (count > bestCount) {
            bestCount = count;
            best = n;
        }
    }
    return best;
}

// A copy of the game's world as it stands: the same bodies, fixtures and revolute joints, no listener.
std::unique_ptr<b2World> copyWorld(b2World& from) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    world->SetAllowSleeping(from.GetAllowSleeping());
    world->SetContinuousPhysics(from.GetContinuousPhysics());
    std::vector<std::pair<const b2Body*, b2Body*>> map;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.awake = b->IsAwake();
        def.bullet = b->IsBullet();
        def.fixedRotation = b->IsFixedRotation();
        b2Body* copy = world->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        map.emplace_back(b, copy);
    }
    auto find = [&](const b2Body* b) {
        for (auto& [orig, copy] : map)
            if (orig == b) return copy;
        return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.bodyA = find(r->GetBodyA());
        def.bodyB = find(r->GetBodyB());
        if (!def.bodyA || !def.bodyB) continue;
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
    }
    return world;
}

// Both play and bare physics start the level afresh every this many frames, so that the figures cover the
// falling and settling of a level and not only its resting state.
constexpr int kRound = 300;

// CEngine.update alone, as the host's frame event calls it: camera, physics step, the controller's frame.
void BM_PlayFrame(benchmark::State& state) {
    const auto level = static_cast<uint32_t>(state.range(0));
    Game game(1);
    game.play(level);
    auto* engine = dynamic_cast<CEngine*>(game.app->root().getChildAt(0).get());
    if (!engine) {
        state.SkipWithError("no engine under the root");
        return;
    }
    host::Event event{};
    event.type = host::EventType::EnterFrame;
    event.target = event.currentTarget = engine;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRound == 0) {
            state.PauseTiming();
            game.play(level);
            state.ResumeTiming();
        }
        engine->update(event);
    }
    state.counters["level"] = level;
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

void BM_BarePhysicsStep(benchmark::State& state) {
    const auto level = static_cast<uint32_t>(state.range(0));
    Game game(1);
    game.play(level);
    std::unique_ptr<b2World> world = copyWorld(*PhysVals::world());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRound == 0) {
            state.PauseTiming();
            world.reset();
            world = copyWorld(*PhysVals::world());
            state.ResumeTiming();
        }
        world->Step(static_cast<float>(PhysVals::timeStepPhys), 10, 10);
        world->ClearForces();
    }
    state.counters["level"] = level;
    state.counters["bodies"] = world->GetBodyCount();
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

BENCHMARK(BM_PlayFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePhysicsStep)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostTick)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupToFirstFrame)->Arg(1)->Arg(2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child-startup") == 0) return childStartup(std::atof(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--child-run") == 0) return childRun();
    host::setTraceSink([](const std::string&) {});
    const uint32_t heavy = heaviestLevel();
    if (heavy != 1) {
        benchmark::RegisterBenchmark("BM_PlayFrame", BM_PlayFrame)->Arg(heavy)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_BarePhysicsStep", BM_BarePhysicsStep)->Arg(heavy)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
