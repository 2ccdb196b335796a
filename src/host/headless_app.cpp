/*
 * Runs the program with no window: construction sets the settings folder, random seed, content
 * scale and virtual audio clock, ticks then advance the stage frame by frame, and a software
 * renderer made at the first save draws it.
 */
#include "host/headless_app.h"

#include "host/assets.h"
#include "host/audio.h"
#include "host/random.h"
#include "host/render.h"
#include "host/store.h"

#include <cmath>

namespace host {

HeadlessApp::HeadlessApp(HeadlessOptions options)
    : options_(std::move(options)), capture_(std::make_unique<TraceCapture>()) {
  if (!options_.settingsDir.empty()) KeyValueStore::setFolder(options_.settingsDir);
  seedRandom(options_.seed);
  // Zero, negative and NaN scales fall back to 1.
  const double scale = options_.contentScale > 0 ? options_.contentScale : 1;
  stage_->setContentScale(scale);
  BitmapData::setDefaultPixelScale(scale);
  assets().setContentScale(scale);
  Audio::open(AudioClock::Virtual);
}

HeadlessApp::~HeadlessApp() {
  if (root_) root_->removeChildren();
  Audio::close();
  renderer_.reset();
}

void HeadlessApp::tick(int n) {
  for (int i = 0; i < n && !quit_; ++i) {
    step();
    Clip::markFrameDrawn();
  }
}

void HeadlessApp::tap(double x, double y) {
  pointerMove(x, y);
  pointerDown();
  pointerUp();
}

bool HeadlessApp::saveStagePng(const std::string& path) {
  // Rounded up so a partial last pixel is kept: a width of 100.5 at scale 1.5 is 150.75, giving
  // 151.
  const int w = static_cast<int>(std::ceil(stage_->stageWidth() * stage_->contentScale()));
  const int h = static_cast<int>(std::ceil(stage_->stageHeight() * stage_->contentScale()));
  if (!renderer_) renderer_ = Renderer::createSoftware(w, h);
  if (!renderer_) return false;
  renderer_->renderStage(*stage_);
  return renderer_->savePng(path);
}

}  // namespace host
