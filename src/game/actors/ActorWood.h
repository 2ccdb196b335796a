/*
 * Declares a movable terrain piece that supplies only its material and pictures, leaving placement
 * and body building to ActorShape.
 */
#pragma once
// Movable wood (document body type 105).
#include "game/actors/ActorShape.h"

class ActorWood : public ActorShape {
    // The constructor is protected, so this lets Actor::create build the piece.
    friend class Actor;

public:
    void createStuff() override;
    void createBody() override;
    void updateMylook() override;

    // Wood ignores what touches it.
    void objectCollide(b2Body* body) {}

protected:
    // Reached through the callback that createStuff hands to createMaterialCostume, and used for
    // polygons only.
    std::shared_ptr<host::Container> createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                            const Points* outline);

    ActorWood(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location, host::Point size,
              std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces, double angle = 0);
};
