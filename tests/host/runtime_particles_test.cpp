/*
 * Steps a particle emitter by fixed time slices and checks birth count, value ranges and expiry,
 * first by calling update directly and then through the app's tick. The tests share one emitter
 * setup and change its fields before or between steps. In the last test the emitter reaches the
 * tick through a renderer on the stage, and visible children are compared with live particles.
 */
#include <gtest/gtest.h>

#include "host/headless_app.h"
#include "host/particles.h"
#include "host/random.h"

using host::Emitter;

namespace {
std::shared_ptr<Emitter> sparks() {
  auto e = Emitter::create();
  e->rate = 40;
  e->lifetimeMin = 0.1;
  e->lifetimeMax = 0.2;
  e->colorMin = 0xFFFF00FF;
  e->colorMax = 0xFF00FFFF;
  e->scaleMin = 1;
  e->scaleMax = 3;
  // Offset from the emitter, then width and height: with x 100 and y 50, births fall in 97 to 104
  // and 41 to 59.
  e->zone = {-3, -9, 7, 18};
  return e;
}
}  // namespace

TEST(Particles, SteadyRateLifetimeColourScaleAndZone) {
  host::seedRandom(3);
  auto e = sparks();
  e->x = 100;
  e->y = 50;
  e->start();
  int born = 0;
  std::size_t before = 0;
  for (int tick = 0; tick < 90; ++tick) {
    const std::size_t alive = e->particles().size();
    e->update(1.0 / 30);
    // New ones have age 0 and come last.
    for (const auto& p : e->particles())
      if (p.age == 0) ++born;
    for (const auto& p : e->particles()) {
      // Strictly less: update must already have dropped a particle whose age reached its lifetime.
      EXPECT_LT(p.age, p.lifetime);
      EXPECT_GE(p.lifetime, 0.1);
      EXPECT_LE(p.lifetime, 0.2);
      EXPECT_GE(p.scale, 1);
      EXPECT_LE(p.scale, 3);
      EXPECT_GE(p.x, 97);
      EXPECT_LE(p.x, 104);
      EXPECT_GE(p.y, 41);
      EXPECT_LE(p.y, 59);
      // Between opaque magenta and opaque cyan: red falls as green rises; blue stays full.
      EXPECT_EQ(p.color >> 24, 0xFFu);
      EXPECT_EQ(p.color & 0xFF, 0xFFu);
      EXPECT_EQ(((p.color >> 16) & 0xFF) + ((p.color >> 8) & 0xFF), 0xFFu);
    }
    before = alive;
  }
  (void)before;
  // 40 a second for 3 seconds.
  EXPECT_GE(born, 119);
  // One short is allowed because summed fractions of 40/30 per tick may end just below 120.
  EXPECT_LE(born, 120);
}

TEST(Particles, AParticleDiesWhenItsLifetimeIsReached) {
  auto e = sparks();
  e->lifetimeMin = e->lifetimeMax = 0.1;  // three ticks
  e->rate = 30;                            // one per tick
  e->start();
  e->update(1.0 / 30);
  ASSERT_EQ(e->particles().size(), 1u);
  e->stop();
  e->start();
  // With no births, a particle that survived stop would still show here, being only 1/30 s old.
  e->rate = 0;
  e->update(1.0 / 30);
  EXPECT_TRUE(e->particles().empty()) << "stop removes every particle";

  e->rate = 30;
  e->update(1.0 / 30);  // born, age 0
  e->rate = 0;
  std::vector<std::size_t> alive;
  for (int i = 0; i < 4; ++i) {
    e->update(1.0 / 30);
    alive.push_back(e->particles().size());
  }
  // Ages after each tick are 1/30, 2/30, then 3/30, which reaches 0.1 and removes it.
  EXPECT_EQ(alive, (std::vector<std::size_t>{1, 1, 0, 0}));
}

TEST(Particles, TheTickDrivesRunningEmittersAndTheRendererDrawsThemInsideItsCanvas) {
  host::HeadlessApp app;
  auto e = sparks();
  auto r = host::ParticleRenderer::create({0, 0, 640, 445});
  r->addEmitter(e);
  app.stage().addChild(r);
  EXPECT_FALSE(e->running());
  app.tick(10);
  EXPECT_TRUE(e->particles().empty());
  e->x = 320;
  e->y = 200;
  e->start();
  EXPECT_TRUE(e->running());
  app.tick(10);
  ASSERT_FALSE(e->particles().empty());
  int shown = 0;
  for (int i = 0; i < r->numChildren(); ++i) shown += r->getChildAt(i)->visible ? 1 : 0;
  EXPECT_EQ(shown, static_cast<int>(e->particles().size()));
  EXPECT_EQ(app.input().targetAt(320, 200), nullptr) << "particles never take the pointer";

  // The zone now spans x -323 to -316, left of the canvas edge at 0.
  e->x = -320;  // off the canvas: alive but not drawn
  app.tick(10);
  shown = 0;
  for (int i = 0; i < r->numChildren(); ++i) shown += r->getChildAt(i)->visible ? 1 : 0;
  EXPECT_FALSE(e->particles().empty());
  EXPECT_EQ(shown, 0);
  e->stop();
  EXPECT_FALSE(e->running());
}
