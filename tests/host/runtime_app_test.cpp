/*
 * Checks the host's tick through a headless app that the test steps itself and a windowed app fed
 * by SDL's event queue. The headless scene writes what every tick produced into one string, so two
 * whole runs can be compared as text. In the windowed tests run() holds control, so their
 * EnterFrame listeners must call quit() to get it back. The first window's size is tested as plain
 * arithmetic from a table, without opening a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "host/app.h"
#include "host/audio.h"
#include "host/headless_app.h"
#include "host/particles.h"
#include "host/random.h"

using host::Event;
using host::EventType;

namespace {

// A small scene that uses everything the tick drives: random numbers, clips, particles, sounds and
// injected input. Its log is the run's result.
std::string runScene(std::uint64_t seed) {
  host::HeadlessApp app({.settingsDir = "", .seed = seed});
  std::ostringstream log;
  auto frames = std::vector<std::shared_ptr<host::DisplayObject>>{std::make_shared<host::Shape>(),
                                                                  std::make_shared<host::Shape>(),
                                                                  std::make_shared<host::Shape>()};
  auto clip = std::make_shared<host::Clip>(frames);
  app.root().addChild(clip);
  auto emitter = host::Emitter::create();
  emitter->rate = 40;
  emitter->lifetimeMin = 0.1;
  emitter->lifetimeMax = 0.2;
  emitter->zone = {-3, -9, 7, 18};
  emitter->colorMin = 0xFFFF00FF;
  emitter->colorMax = 0xFF00FFFF;
  emitter->scaleMin = 1;
  emitter->scaleMax = 3;
  auto renderer = host::ParticleRenderer::create({0, 0, 640, 445});
  renderer->addEmitter(emitter);
  app.stage().addChild(renderer);
  emitter->start();
  auto snd = host::Sound::silence(170);
  int tick = 0;
  app.stage().addEventListener(EventType::EnterFrame, [&](Event&) {
    ++tick;
    emitter->x = 100 + host::random() * 400;
    emitter->y = 200;
    // Starts a sound in about one tick in twenty, some 50 times over the run. For random values
    // from 0 up to but not including 1, the play starts less than 100 ms into the 170 ms sound and
    // has one to three loops.
    if (host::random() < 0.05) {
      // play() gives a null handle when no mixer channel is free, and the tick then goes on
      // without a sound.
      if (auto ch = snd->play(host::random() * 100, 1 + static_cast<int>(host::random() * 3))) {
        const int started = tick;
        // Completions are delivered before the tick's EnterFrame raises the counter, hence the +
        // 1: one arriving at the start of tick 13 still sees 12. The start tick is captured by
        // value because the counter moves on.
        ch->setOnComplete([&log, &tick, started] { log << "done " << started << "->" << tick + 1 << "\n"; });
      }
    }
    log << tick << " " << clip->currentFrame() << " " << emitter->particles().size();
    // Floating-point values are printed with the stream's default six significant digits, so
    // smaller differences between runs do not show in the log.
    for (const auto& p : emitter->particles()) log << " " << p.x << "," << p.y << "," << p.color << "," << p.scale;
    log << "\n";
  });
  app.stage().addEventListener(EventType::MouseUp, [&](Event& e) { log << "up " << e.stageX << "\n"; });
  for (int i = 0; i < 1000; ++i) {
    // Taps at i = 0, 97, up to 970, eleven in all. The remainders keep the point inside 640 x 445:
    // i = 679 taps at (39, 234).
    if (i % 97 == 0) app.tap(i % 640, i % 445);
    app.tick();
  }
  return log.str();
}

}  // namespace

TEST(HeadlessDeterminism, AThousandTicksWithAFixedSeedGiveTheSameResultTwice) {
  const std::string a = runScene(99);
  const std::string b = runScene(99);
  // Guards the comparison below: two empty logs, or logs without a completion or a tap, would also
  // be equal.
  EXPECT_GT(a.size(), 10000u);
  EXPECT_NE(a.find("done "), std::string::npos);
  EXPECT_NE(a.find("up "), std::string::npos);
  EXPECT_EQ(a, b);
  // Another seed must change the log, or equal logs would not show that the seed matters.
  EXPECT_NE(a, runScene(100));
}

TEST(HeadlessApp, RootFactoryRunsOnACompleteAppAndItsObjectIsOnTheStage) {
  host::HeadlessApp app;
  host::AppBase* seen = nullptr;
  auto obj = app.createRoot([&](host::AppBase& a) {
    seen = &a;
    EXPECT_EQ(a.root().stage(), &a.stage());
    return std::make_shared<host::Container>();
  });
  EXPECT_EQ(seen, &app);
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->stage(), &app.stage());
  EXPECT_EQ(obj->parent(), &app.root());
}

namespace {
void pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.key.repeat = repeat;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = mod;
  // SDL copies the event into its queue, so the local may go out of scope.
  SDL_PushEvent(&ev);
}
void pushWindow(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  SDL_PushEvent(&ev);
}
}  // namespace

// The window is landscape on every display: a portrait display gets its own shape turned across, not a tall
// window that the letterbox leaves mostly black; a landscape display keeps its shape at 80 % of its height.
TEST(WindowedApp, TheFirstWindowIsLandscapeWithTheDisplaysShapeTurnedAcross) {
  struct Case {
    int displayWidth, displayHeight;
    host::WindowSize window;
  };
  // For 1920 x 1080 the height is 1080 * 0.8 = 864 and the width 864 * 1920 / 1080 = 1536. For 720
  // x 1280 the width is 720 * 0.8 = 576 and the height 576 * 720 / 1280 = 324. A display size of
  // zero gives 640 x 445.
  const Case cases[] = {
      {1920, 1080, {1536, 864}}, {1280, 720, {1024, 576}}, {2560, 1600, {2048, 1280}}, {1000, 1000, {800, 800}},
      {720, 1280, {576, 324}},   {1080, 1920, {864, 486}}, {1600, 2560, {1280, 800}},  {0, 0, {640, 445}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.displayWidth) + " x " + std::to_string(c.displayHeight));
    const host::WindowSize w = host::initialWindowSize(c.displayWidth, c.displayHeight);
    EXPECT_EQ(w.width, c.window.width);
    EXPECT_EQ(w.height, c.window.height);
  }
}

// The windowed app under SDL's dummy video driver: real SDL events through the same tick.
TEST(WindowedApp, HeldKeyRepeatsAndFocusChangesArriveThroughTheTick) {
  // The last argument, 0, keeps a driver already set in the environment.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  host::App app({.title = "test", .windowWidth = 640, .windowHeight = 445, .seed = 1});
  if (!app.ok()) GTEST_SKIP() << "no video driver";
  std::vector<std::string> seen;
  app.stage().addEventListener(EventType::KeyDown, [&](Event& e) {
    seen.push_back("down " + std::to_string(e.keyCode) + " " + std::to_string(e.charCode));
  });
  app.stage().addEventListener(EventType::KeyUp, [&](Event& e) { seen.push_back("up " + std::to_string(e.keyCode)); });
  app.stage().addEventListener(EventType::Deactivate, [&](Event&) { seen.push_back("deactivate"); });
  app.stage().addEventListener(EventType::Activate, [&](Event&) { seen.push_back("activate"); });
  int frames = 0;
  app.stage().addEventListener(EventType::EnterFrame, [&](Event&) {
    if (++frames == 3) app.quit();
  });
  // Drops the events that opening the window queued, which could otherwise add activate or
  // deactivate entries to the list. This has to come before the pushes below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 0);
  pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1);
  pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1);
  pushKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT, 0);
  pushKey(SDL_KEYDOWN, SDLK_SPACE, 0, 0);
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 65 65", "down 65 65", "down 65 65", "up 65", "down 32 32",
                                            "deactivate", "activate"}));
}

// Run by hand under X: CORVILANE_TICK_CHECK=1 SDL_VIDEODRIVER=x11 xvfb-run -a <this test> --gtest_filter='*TickRate*'
TEST(WindowedApp, TickRateOverFiveSeconds) {
  if (!std::getenv("CORVILANE_TICK_CHECK")) GTEST_SKIP() << "set CORVILANE_TICK_CHECK=1 to measure";
  host::App app({.title = "tick check", .windowWidth = 0, .windowHeight = 0, .seed = 1});
  ASSERT_TRUE(app.ok());
  auto shape = std::make_shared<host::Shape>();
  shape->graphics().beginFill(0x3366CC);
  shape->graphics().drawCircle(0, 0, 40);
  app.root().addChild(shape);
  int frames = 0;
  std::chrono::steady_clock::time_point start, last;
  app.stage().addEventListener(EventType::EnterFrame, [&](Event&) {
    last = std::chrono::steady_clock::now();
    // The clock starts at the first frame, so start-up time is not measured.
    if (frames++ == 0) start = last;
    shape->x = 320 + 200 * std::sin(frames / 10.0);
    shape->y = 222;
    if (last - start >= std::chrono::seconds(5)) app.quit();
  });
  app.run();
  const double secs = std::chrono::duration<double>(last - start).count();
  // N frames span N - 1 intervals: 151 frames over 5 s give 150 / 5 = 30 ticks per second.
  const double rate = (frames - 1) / secs;
  std::printf("video driver %s: %d ticks in %.3f s = %.2f ticks/s\n", SDL_GetCurrentVideoDriver(), frames - 1, secs,
              rate);
  EXPECT_NEAR(rate, 30, 1);
}
