#pragma once
// The growable triangle (document body type 3): apex up, side the width; never crushed.
#include "game/actors/ActorActiveObject.h"

class ActorTriangle : public ActorActiveObject {
    friend class Actor;

public:
    void construct() override;

protected:
    void loadCostume() override;

public:
    void createBody() override;
    void loadCostumeFace() override;
    void playExpandSound() override;

protected:
    void finishCollide() override;

    ActorTriangle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                  host::Point size, double angle = 0);
};
