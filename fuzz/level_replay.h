#pragma once
// One run of a level document through the real game, shared by the level fuzzer and the test that replays
// its corpus and regressions: the level is cleared, the document read, a few frames of its scene played (a tap
// on the first active object included, as a player grows it) and the level cleared again. After each clear only
// the finish line may be left: its body and the fixed ground body in the world, and no joints.
#include <box2d/box2d.h>

#include <string>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/MapManager.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorFinish.h"
#include "host/headless_app.h"

namespace levelreplay {

// What is wrong after a level clear, or an empty string.
inline std::string clearedWorldFault() {
  const auto& actors = Defs::actorManager->actorsAll;
  if (actors.size() != 1 || dynamic_cast<const ActorFinish*>(actors.front()) == nullptr)
    return std::to_string(actors.size()) + " actors left after a level clear";
  b2World* world = PhysVals::world();
  if (world->GetJointCount() != 0) return "joints left after a level clear";
  if (world->GetBodyCount() != 2) return std::to_string(world->GetBodyCount()) + " bodies left after a level clear";
  for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b != PhysVals::groundBody() && b != Defs::game->actorFinish->body) return "a stray body after a level clear";
  }
  return {};
}

// Runs one document (any bytes) in a started game; returns the first fault found, or an empty string.
inline std::string run(host::HeadlessApp& app, const std::string& document) {
  // In play, as the level selection leaves it.
  if (Defs::gameState != Defs::GS_GAME || !Defs::isGamePlay || Defs::isPause) {
    Defs::main->loadMap(1);
    app.tick();
    if (Defs::isPause) Defs::main->pause(false);
  }
  Defs::main->levelClear();
  std::string fault = clearedWorldFault();
  if (!fault.empty()) return fault;

  if (Defs::main->mapManager->loadFromText(document)) {
    if (!Defs::mapLoaded) return "a document was read but the level is not marked loaded";
    for (int frame = 0; frame < 8; ++frame) {
      if (frame == 2) {
        for (const Actor* a : Defs::actorManager->actorsAll) {
          if (dynamic_cast<const ActorActiveObject*>(a) && a->body) {
            const b2Vec2 p = a->body->GetPosition();
            const double x = p.x * PhysVals::ratioValue, y = p.y * PhysVals::ratioValue;
            // The in-level bar (below y 410) holds the walkthrough link, which would open a browser.
            if (y < 410) app.tap(x, y);
            break;
          }
        }
      }
      app.tick();
    }
  }
  Defs::main->levelClear();
  app.clearTrace();
  return clearedWorldFault();
}

}  // namespace levelreplay
