/*
 * Simulates emitters and shows their particles as pooled bitmaps. Emitters and renderers enter a
 * registry when created, and tickParticles walks both: it updates the emitters first and then
 * syncs the renderers, so a frame shows the state of the same tick. The emitter registry holds
 * weak references and is pruned on each tick, while the renderer registry holds plain pointers
 * that the destructor takes out.
 */
#include "host/particles.h"

#include <algorithm>
#include <cmath>

#include "host/random.h"

namespace host {

namespace {
// The registries are never destroyed: emitters and renderers held by static owners may be freed
// during static destruction, after function-local registries would already be gone.
std::vector<std::weak_ptr<Emitter>>& emitterRegistry() {
  static auto* r = new std::vector<std::weak_ptr<Emitter>>;
  return *r;
}
std::vector<ParticleRenderer*>& rendererRegistry() {
  static auto* r = new std::vector<ParticleRenderer*>;
  return *r;
}

double between(double a, double b) { return a + (b - a) * random(); }

std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}
}  // namespace

std::shared_ptr<Emitter> Emitter::create() {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Emitter> e(new Emitter());
  emitterRegistry().push_back(e);
  return e;
}

Emitter::~Emitter() = default;

void Emitter::start() {
  running_ = true;
  pending_ = 0;
}

void Emitter::stop() {
  running_ = false;
  pending_ = 0;
  particles_.clear();
}

void Emitter::update(double dt) {
  // Ageing: a particle vanishes once its age reaches its lifetime.
  for (auto& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Written as negated comparisons so that NaN also stops here. Ageing has already happened by
  // now, so new particles begin at age 0.
  if (!running_ || !(rate > 0) || !(dt > 0)) return;
  pending_ += rate * dt;
  // The fraction is carried over: at rate 20 and dt 0.04 each call adds 0.8, so the first emits
  // none and the second reaches 1.6, emits one and keeps 0.6. The small tolerance counts a sum
  // that rounding left just under a whole number.
  const int n = static_cast<int>(std::floor(pending_ + 1e-9));
  pending_ = std::max(0.0, pending_ - n);
  for (int i = 0; i < n; ++i) {
    Particle p;
    // Each particle takes five random draws in this order; changing the order or number changes
    // what a given seed produces.
    p.lifetime = between(lifetimeMin, lifetimeMax);
    p.color = lerpColor(colorMin, colorMax, random());
    p.scale = between(scaleMin, scaleMax);
    // The emitter's position is added once, at birth, so moving the emitter later leaves existing
    // particles in place.
    p.x = x + between(zone.x, zone.x + zone.width);
    p.y = y + between(zone.y, zone.y + zone.height);
    particles_.push_back(p);
  }
}

std::shared_ptr<BitmapData> Emitter::radialDot(double radius) {
  const int size = std::max(1, static_cast<int>(std::ceil(radius * 2)));
  auto bd = std::make_shared<BitmapData>(size, size, true, 0);
  const double scale = bd->pixelScale();
  const int pw = bd->pixelWidth(), ph = bd->pixelHeight();
  uint32_t* px = bd->mutablePixels();
  const double c = size * scale / 2.0, r = radius * scale;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      // Distance is measured from the pixel's centre as a share of the radius. With radius 3 at
      // pixel scale 1, pixel (3, 3) lies 0.707 from the centre, a share of 0.236, and gets alpha
      // 195.
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / r;
      const double a = d >= 1 ? 0 : 1 - d;
      px[static_cast<size_t>(y) * pw + x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFF;
    }
  bd->markChanged();
  return bd;
}

std::shared_ptr<ParticleRenderer> ParticleRenderer::create(Rect canvas) {
  return std::make_shared<ParticleRenderer>(canvas);
}

ParticleRenderer::ParticleRenderer(Rect canvas) : canvas_(canvas) { rendererRegistry().push_back(this); }

ParticleRenderer::~ParticleRenderer() {
  auto& r = rendererRegistry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ParticleRenderer::addEmitter(std::shared_ptr<Emitter> e) {
  if (e && std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(std::move(e));
}

void ParticleRenderer::removeEmitter(const Emitter* e) {
  emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(), [e](const auto& p) { return p.get() == e; }),
                  emitters_.end());
}

void ParticleRenderer::sync() {
  size_t used = 0;
  for (const auto& e : emitters_) {
    if (!e->image) e->image = Emitter::radialDot(3);
    const double half = e->image->width() / 2.0;
    for (const auto& p : e->particles()) {
      if (!canvas_.contains(p.x, p.y)) continue;
      // The pool grows to the largest number of particles shown at once; bitmaps are reused across
      // emitters, so every property is set again below.
      if (used == pool_.size()) {
        auto b = std::make_shared<Bitmap>(e->image, true);
        b->mouseEnabled = false;
        pool_.push_back(b);
        addChild(b);
      }
      auto& b = pool_[used++];
      b->bitmapData = e->image;
      b->visible = true;
      b->scaleX = b->scaleY = p.scale;
      // Centres the scaled picture: a 6 wide image at scale 2 on x 100 starts at 94 and ends at
      // 106.
      b->x = p.x - half * p.scale;
      b->y = p.y - half * p.scale;
      b->colorTransform.redMultiplier = ((p.color >> 16) & 0xFF) / 255.0;
      b->colorTransform.greenMultiplier = ((p.color >> 8) & 0xFF) / 255.0;
      b->colorTransform.blueMultiplier = (p.color & 0xFF) / 255.0;
      b->colorTransform.alphaMultiplier = ((p.color >> 24) & 0xFF) / 255.0;
    }
  }
  for (size_t i = used; i < pool_.size(); ++i) pool_[i]->visible = false;
}

void tickParticles(double dt) {
  auto& reg = emitterRegistry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [](const auto& w) { return w.expired(); }), reg.end());
  // Copy: an update never creates emitters, but stay safe against it.
  auto list = reg;
  for (auto& w : list)
    if (auto e = w.lock()) e->update(dt);
  auto renderers = rendererRegistry();
  for (auto* r : renderers) r->sync();
}

}  // namespace host
