#pragma once
// HeadlessApp: the same stage and tick with no window and no waiting. Tests and tools inject
// pointer and key events at design coordinates (queued, delivered in order at the start of the
// next tick, as real events are), tick frame by frame, read the trace lines and save the stage as
// PNG through the software renderer. Sound runs on the virtual clock, so completions come at the
// same tick in every run.
//
//   host::HeadlessApp app({.settingsDir = dir, .seed = 42});
//   app.createRoot([](host::AppBase& a) { return std::make_shared<Game>(a.stage()); });
//   app.tap(100, 200);
//   app.tick(30);
#include <memory>
#include <string>
#include <vector>

#include "host/app.h"

namespace host {

struct HeadlessOptions {
  std::string settingsDir;   // folder of the settings store (empty: leave it as set)
  std::uint64_t seed = 1;    // the random source's seed
  double contentScale = 1;   // pixels per design pixel of pictures and saved PNGs
};

class HeadlessApp : public AppBase {
 public:
  explicit HeadlessApp(HeadlessOptions options = {});
  ~HeadlessApp() override;

  void tick(int n = 1);

  void pointerMove(double x, double y) { enqueue({Kind::Move, x, y}); }
  void pointerDown() { enqueue({Kind::Down}); }
  void pointerUp() { enqueue({Kind::Up}); }
  void pointerDoubleClick() { enqueue({Kind::DoubleClick}); }
  // Move, press and release at a point.
  void tap(double x, double y);
  void keyDown(int keyCode, int charCode = 0) { enqueue({Kind::KeyDown, 0, 0, keyCode, charCode}); }
  void keyUp(int keyCode, int charCode = 0) { enqueue({Kind::KeyUp, 0, 0, keyCode, charCode}); }
  void activate() { enqueue({Kind::Activate}); }
  void deactivate() { enqueue({Kind::Deactivate}); }

  // Draws the stage now and writes it as PNG; false on failure.
  bool saveStagePng(const std::string& path);
  // Every trace line since the app was made.
  std::vector<std::string> traceLines() const { return capture_->lines(); }
  void clearTrace() { capture_->clear(); }

 private:
  HeadlessOptions options_;
  std::unique_ptr<TraceCapture> capture_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace host
