#pragma once
// Static invisible ground (document body type 101): drawn by the level's background picture.
#include "game/actors/ActorShape.h"

class ActorGround : public ActorShape {
    friend class Actor;

public:
    void createStuff() override;
    void createBody() override;

    void render() {}
    // Keeps the body's offset from the pointer's position in the game area, in metres.
    void setMovePoint();
    b2Vec2 movePoint{0.0f, 0.0f};

protected:
    std::shared_ptr<host::Container> createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                            const Points* outline);

    ActorGround(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location, host::Point size,
                std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces, double angle = 0);
};
