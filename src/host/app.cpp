#include "host/app.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "host/assets.h"
#include "host/audio.h"
#include "host/particles.h"
#include "host/random.h"
#include "host/render.h"
#include "host/store.h"

namespace host {

// ---------------------------------------------------------------- AppBase

AppBase::AppBase() : stage_(std::make_shared<Stage>()), root_(std::make_shared<Container>()), input_(*stage_) {
  stage_->addChild(root_);
}

AppBase::~AppBase() {
  // Take the tree down while the app's services still exist.
  if (root_) root_->removeChildren();
  if (stage_) stage_->removeChildren();
}

std::shared_ptr<DisplayObject> AppBase::createRoot(const RootFactory& factory) {
  auto obj = factory ? factory(*this) : nullptr;
  if (obj) root_->addChild(obj);
  return obj;
}

void AppBase::endRun() { KeyValueStore::flushAllAtEnd(); }

void AppBase::broadcast(EventType type) {
  // The stage first, then every object on it that listens, parents before children. The list is
  // fixed (and held) before delivery, so listeners may change the tree.
  std::vector<std::shared_ptr<DisplayObject>> targets;
  std::vector<DisplayObject*> todo{stage_.get()};
  while (!todo.empty()) {
    DisplayObject* o = todo.back();
    todo.pop_back();
    if (o->hasEventListener(type)) targets.push_back(o->shared_from_this());
    if (const Container* c = o->asContainer()) {
      const auto& kids = c->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (*it) todo.push_back(it->get());
    }
  }
  Event e;
  e.type = type;
  e.stageX = stage_->mouseX();
  e.stageY = stage_->mouseY();
  for (auto& t : targets) {
    e.target = t.get();
    t->dispatchEvent(e);
  }
}

void AppBase::deliver(const Pending& p) {
  switch (p.kind) {
    case Kind::Move: input_.pointerMove(p.x, p.y); break;
    case Kind::Down: input_.pointerDown(); break;
    case Kind::Up: input_.pointerUp(); break;
    case Kind::DoubleClick: input_.pointerDoubleClick(); break;
    case Kind::KeyDown: input_.keyDown(p.keyCode, p.charCode); break;
    case Kind::KeyUp: input_.keyUp(p.keyCode, p.charCode); break;
    case Kind::Activate:
      if (!active_) {
        active_ = true;
        broadcast(EventType::Activate);
      }
      break;
    case Kind::Deactivate:
      if (active_) {
        active_ = false;
        broadcast(EventType::Deactivate);
      }
      break;
  }
}

void AppBase::step() {
  Audio::advanceTick();
  // Events that arrived since the last tick, in order; those raised while delivering wait.
  std::deque<Pending> now;
  now.swap(pending_);
  for (const auto& p : now) deliver(p);
  Audio::deliverCompletions();
  Clip::advanceAll();
  broadcast(EventType::EnterFrame);
  tickParticles(1.0 / kFrameRate);
  ++frames_;
}

// ---------------------------------------------------------------- App

namespace {
// The user's cache folder of the game ($XDG_CACHE_HOME/corvilane, else ~/.cache/corvilane), or empty.
std::string userCacheFolder() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::string(x) + "/corvilane";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/corvilane";
  return {};
}

// A start-up failure the player must see, on the standard error.
void startFailed(const std::string& what) { std::fprintf(stderr, "corvilane: %s\n", what.c_str()); }

bool envSet(const char* name) {
  const char* v = SDL_getenv(name);
  return v != nullptr && *v != '\0';
}

// True when SDL fell back to a video driver that shows nothing although the user did not ask for one: there
// is no display, and a game running invisibly at full tick helps no one.
bool noDisplay() {
  if (envSet("SDL_VIDEODRIVER")) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

WindowSize initialWindowSize(int displayWidth, int displayHeight) {
  if (displayWidth <= 0 || displayHeight <= 0) return {640, 445};
  constexpr double kShare = 0.8;
  if (displayWidth >= displayHeight) {
    // The display's own shape, 80 % of its height.
    const int h = static_cast<int>(displayHeight * kShare);
    return {static_cast<int>(std::lround(h * static_cast<double>(displayWidth) / displayHeight)), h};
  }
  // A portrait display: the same shape turned across, as wide as 80 % of the display's width allows.
  const int w = static_cast<int>(displayWidth * kShare);
  return {w, static_cast<int>(std::lround(w * static_cast<double>(displayWidth) / displayHeight))};
}

App::App(AppOptions options) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touch drives the primary pointer
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    startFailed(std::string("the video system could not start: ") + SDL_GetError());
    return;
  }
  if (noDisplay()) {
    const bool named = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
    startFailed(std::string("no display found (") +
                (named ? "the one DISPLAY or WAYLAND_DISPLAY names cannot be opened"
                       : "neither DISPLAY nor WAYLAND_DISPLAY is set") +
                "); set SDL_VIDEODRIVER to choose a video driver");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return;
  }
  seedRandom(options.seed ? options.seed : freshSeed());
  assets().setUserRasterCache(userCacheFolder());
  Audio::open(AudioClock::Device);

  int w = options.windowWidth, h = options.windowHeight;
  if (w <= 0 || h <= 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
    const WindowSize size = initialWindowSize(mode.w, mode.h);
    w = size.width;
    h = size.height;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE);
  if (!window_) {
    startFailed(std::string("no window: ") + SDL_GetError());
    return;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    startFailed(std::string("no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  // The window never grows beyond what the renderer can draw (its largest texture, in window units).
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    maxPixelWidth_ = info.max_texture_width;
    maxPixelHeight_ = info.max_texture_height;
  }
  holdWindowSize();
  renderer_ = std::make_unique<Renderer>(sdlRenderer_);
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  resized();
}

App::~App() {
  if (root_) root_->removeChildren();
  Audio::close();
  renderer_.reset();
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool App::drawable() const {
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return false;
  return maxPixelWidth_ <= 0 || maxPixelHeight_ <= 0 || (pw <= maxPixelWidth_ && ph <= maxPixelHeight_);
}

void App::holdWindowSize() {
  if (maxPixelWidth_ <= 0 || maxPixelHeight_ <= 0) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
  // Window units per pixel (below 1 on a high-density screen).
  const double ux = static_cast<double>(ww) / pw, uy = static_cast<double>(wh) / ph;
  const int maxW = static_cast<int>(std::floor(maxPixelWidth_ * ux));
  const int maxH = static_cast<int>(std::floor(maxPixelHeight_ * uy));
  SDL_SetWindowMaximumSize(window_, maxW, maxH);
  if (ww > maxW || wh > maxH) SDL_SetWindowSize(window_, std::min(ww, maxW), std::min(wh, maxH));
}

void App::resized() {
  if (!drawable()) {
    // Made larger than the renderer can draw (by the window manager or a tool): back to the largest it can.
    holdWindowSize();
    return;
  }
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  if (pw <= 0 || ph <= 0) return;
  stage_->fitToWindow(pw, ph);
  BitmapData::setDefaultPixelScale(stage_->contentScale());
  assets().setContentScale(stage_->contentScale());
}

void App::pumpEvents() {
  auto toDesign = [this](int wx, int wy) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    const double sx = ww > 0 ? static_cast<double>(pw) / ww : 1, sy = wh > 0 ? static_cast<double>(ph) / wh : 1;
    return stage_->windowToDesign({wx * sx, wy * sy});
  };
  auto moveTo = [this](Point p) {
    if (p.x != stage_->mouseX() || p.y != stage_->mouseY()) enqueue({Kind::Move, p.x, p.y});
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit(); break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: enqueue({Kind::Deactivate}); break;
      case SDL_APP_DIDENTERFOREGROUND: enqueue({Kind::Activate}); break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: enqueue({Kind::Activate}); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: enqueue({Kind::Deactivate}); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION: {
        Point p = toDesign(ev.motion.x, ev.motion.y);
        enqueue({Kind::Move, p.x, p.y});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          moveTo(toDesign(ev.button.x, ev.button.y));
          enqueue({Kind::Down});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          moveTo(toDesign(ev.button.x, ev.button.y));
          enqueue({Kind::Up});
          if (ev.button.clicks == 2) enqueue({Kind::DoubleClick});
        }
        break;
      case SDL_KEYDOWN: {
        const int sym = ev.key.keysym.sym;
        // Repeats of a held key arrive as further key-downs.
        enqueue({Kind::KeyDown, 0, 0, keyCodeFromSdl(sym), charCodeFromSdl(sym, ev.key.keysym.mod)});
        break;
      }
      case SDL_KEYUP: {
        const int sym = ev.key.keysym.sym;
        enqueue({Kind::KeyUp, 0, 0, keyCodeFromSdl(sym), charCodeFromSdl(sym, ev.key.keysym.mod)});
        break;
      }
      default: break;
    }
  }
}

void App::applyPointerLook() {
  if (stage_->cursor() != appliedCursor_) {
    appliedCursor_ = stage_->cursor();
    SDL_Cursor* c = appliedCursor_ == "button" ? hand_ : arrow_;
    if (c) SDL_SetCursor(c);
  }
  const int want = stage_->pointerVisible() ? 1 : 0;
  if (want != appliedPointer_) {
    appliedPointer_ = want;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
  }
}

namespace {
// With CORVILANE_TICK_REPORT=FILE set, the run writes its tick count and length to FILE when it ends
// ("ticks N" and "seconds S", one a line), so that a test can check the frame rate of the real loop.
// With CORVILANE_FIRST_FRAME_REPORT=FILE set, the run writes the monotonic time of its first presented frame
// there (seconds), so that a benchmark can time the start-up from exec.
void reportFirstFrame() {
  const char* path = std::getenv("CORVILANE_FIRST_FRAME_REPORT");
  if (path == nullptr || *path == '\0') return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::ofstream out(path, std::ios::trunc);
  out << std::fixed << now.tv_sec + now.tv_nsec / 1e9 << "\n";
}

void reportTicks(std::uint64_t ticks, double seconds) {
  const char* path = std::getenv("CORVILANE_TICK_REPORT");
  if (path == nullptr || *path == '\0') return;
  std::ofstream out(path, std::ios::trunc);
  out << "ticks " << ticks << "\nseconds " << seconds << "\n";
  if (!out) trace("App: could not write the tick report to", path);
}
}  // namespace

int App::run() {
  if (!window_) return 1;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / kFrameRate;
  Uint64 next = SDL_GetPerformanceCounter();
  const Uint64 started = next;
  const std::uint64_t framesBefore = frames_;
  bool firstPresented = false;
  while (!quit_) {
    pumpEvents();
    if (quit_) break;
    step();
    // A frame is drawn only at a size the renderer can draw (a resize beyond it is being taken back).
    if (drawable()) {
      renderer_->renderStage(*stage_);
      SDL_RenderPresent(sdlRenderer_);
      if (!firstPresented) reportFirstFrame();
      firstPresented = true;
    }
    applyPointerLook();

    // One step per tick, no catch-up: a late frame moves the schedule instead of running extra steps.
    next += period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= next) {
      next = now;
      continue;
    }
    const Uint64 waitMs = (next - now) * 1000 / freq;
    if (waitMs > 1) SDL_Delay(static_cast<Uint32>(waitMs - 1));
    while (SDL_GetPerformanceCounter() < next) {
    }
  }
  reportTicks(frames_ - framesBefore, static_cast<double>(SDL_GetPerformanceCounter() - started) / freq);
  endRun();
  return 0;
}

}  // namespace host
