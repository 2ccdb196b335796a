#pragma once
// The growable ball (document body type 4): a circle of the width; crushed by contact points closer to its
// centre than width / 2 - 8 pixels.
#include "game/actors/ActorActiveObject.h"

class ActorCircle : public ActorActiveObject {
    friend class Actor;

public:
    void construct() override;

protected:
    void loadCostume() override;

public:
    void loadCostumeFace() override;
    void createBody() override;
    void collidePowerCheck(const host::Point& point) override;
    void playExpandSound() override;

protected:
    void finishCollide() override;

    ActorCircle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location, host::Point size,
                double angle = 0);
};
