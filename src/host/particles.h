#pragma once
// A small 2D particle system: emitters with a steady rate, a lifetime range, a colour range, a
// scale range and a rectangular start zone around their position; particles only age and vanish
// when their lifetime ends. ParticleRenderer draws its emitters' particles (one shared bitmap per
// emitter, tinted and scaled per particle) inside its canvas rectangle. Every running emitter is
// advanced by the app's tick (tickParticles); all randomness comes from host::random.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/display.h"

namespace host {

struct Particle {
  double x = 0, y = 0;      // in the renderer's coordinates
  double age = 0;           // seconds
  double lifetime = 0;      // seconds
  double scale = 1;
  std::uint32_t color = 0xFFFFFFFF;  // ARGB
};

class Emitter : public std::enable_shared_from_this<Emitter> {
 public:
  static std::shared_ptr<Emitter> create();
  ~Emitter();

  // Position of the emitter (the zone is relative to it).
  double x = 0, y = 0;
  double rate = 0;                                   // particles per second while running
  double lifetimeMin = 1, lifetimeMax = 1;           // seconds
  std::uint32_t colorMin = 0xFFFFFFFF, colorMax = 0xFFFFFFFF;  // ARGB, interpolated by one ratio
  double scaleMin = 1, scaleMax = 1;
  Rect zone{0, 0, 0, 0};                             // start points: x + zone.x .. x + zone.right()
  // The particle picture, centred on the particle; white pixels take the particle's colour.
  std::shared_ptr<BitmapData> image;

  void start();
  // Stops emitting and removes every particle.
  void stop();
  bool running() const { return running_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Ages the particles by dt seconds, removes the dead ones and emits at the steady rate.
  void update(double dt);

  // A white radial dot of that radius in design pixels, fading out to its edge.
  static std::shared_ptr<BitmapData> radialDot(double radius);

 private:
  Emitter() = default;
  bool running_ = false;
  double pending_ = 0;  // fractional particles owed by the steady rate
  std::vector<Particle> particles_;
};

class ParticleRenderer : public Container {
 public:
  // Particles outside the canvas (in the renderer's coordinates) are not drawn.
  static std::shared_ptr<ParticleRenderer> create(Rect canvas);
  ~ParticleRenderer() override;

  void addEmitter(std::shared_ptr<Emitter> e);
  void removeEmitter(const Emitter* e);
  const std::vector<std::shared_ptr<Emitter>>& emitters() const { return emitters_; }
  Rect canvas() const { return canvas_; }

  // Rebuilds the drawn particles from the emitters (the tick calls it).
  void sync();

  explicit ParticleRenderer(Rect canvas);

 private:
  Rect canvas_;
  std::vector<std::shared_ptr<Emitter>> emitters_;
  std::vector<std::shared_ptr<Bitmap>> pool_;
};

// Advances every running emitter by dt and refreshes every renderer (called once per tick).
void tickParticles(double dt);

}  // namespace host
