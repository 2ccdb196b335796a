#pragma once
// The application: the stage, its 30 Hz tick and the event sources.
//
//   int main() {
//     host::App app;
//     app.createRoot([](host::AppBase& a) { return std::make_shared<Game>(a.stage()); });
//     return app.run();
//   }
//
// One tick: deliver the events that arrived since the last tick (pointer, keys, activate and
// deactivate, in order), deliver sound completions, advance the playing clips, advance the
// particles, dispatch enter-frame (to the stage and every object on it that listens), then draw.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/input.h"
#include "host/stage.h"
#include "host/trace.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace host {

class Renderer;

class AppBase {
 public:
  using RootFactory = std::function<std::shared_ptr<DisplayObject>(AppBase&)>;
  static constexpr int kFrameRate = 30;

  AppBase();
  virtual ~AppBase();
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  // The program's root container, already on the stage.
  Container& root() { return *root_; }
  // Makes the game's root object through the factory (on a complete app) and adds it to root().
  std::shared_ptr<DisplayObject> createRoot(const RootFactory& factory);

  // Pointer targets and event routing (targetAt for tests and tools).
  InputRouter& input() { return input_; }

  virtual void quit() { quit_ = true; }
  // The run ends normally (the window closed, the player quit, SIGTERM or SIGINT, which arrive as a quit): changes
  // a failed save left unsaved get their last try (KeyValueStore::flushAllAtEnd). App::run does it as its loop ends.
  void endRun();
  bool quitRequested() const { return quit_; }
  // Ticks run so far.
  std::uint64_t frameCount() const { return frames_; }

 protected:
  enum class Kind { Move, Down, Up, DoubleClick, KeyDown, KeyUp, Activate, Deactivate };
  struct Pending {
    Kind kind;
    double x = 0, y = 0;
    int keyCode = 0, charCode = 0;
  };
  void enqueue(Pending p) { pending_.push_back(p); }
  // One tick without drawing.
  void step();
  // Delivers an event to the stage and every object on it that listens for it.
  void broadcast(EventType type);

  std::shared_ptr<Stage> stage_;
  std::shared_ptr<Container> root_;
  InputRouter input_;
  bool quit_ = false;
  bool active_ = true;
  std::uint64_t frames_ = 0;

 private:
  void deliver(const Pending& p);
  std::deque<Pending> pending_;
};

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window opened on a display of that size: landscape, with the display's shape turned to landscape (longer
// side across), the largest such window within 80 % of the display; 640 x 445 when the display is not known.
WindowSize initialWindowSize(int displayWidth, int displayHeight);

struct AppOptions {
  std::string title = "corvilane";
  int windowWidth = 0;   // 0: initialWindowSize of the display
  int windowHeight = 0;
  std::uint64_t seed = 0;  // 0: a fresh seed
};

class App : public AppBase {
 public:
  explicit App(AppOptions options = {});
  ~App() override;

  // Runs the tick loop until quit(); returns the exit status.
  int run();
  bool ok() const { return window_ != nullptr; }

 private:
  void pumpEvents();
  void applyPointerLook();
  void resized();
  // Whether the renderer's output fits the largest size it can draw; and the window held to that size.
  bool drawable() const;
  void holdWindowSize();
  SDL_Window* window_ = nullptr;
  int maxPixelWidth_ = 0, maxPixelHeight_ = 0;  // 0: no limit
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  std::string appliedCursor_;
  int appliedPointer_ = -1;
  bool leftHeld_ = false;
};

}  // namespace host
