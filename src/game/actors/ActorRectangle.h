#pragma once
// The growable box (document body type 2), in three variants with their own pictures and voices; it grows
// only while both of its axes can grow, and is crushed by contact points within 6 pixels of its centre.
#include "game/actors/ActorActiveObject.h"

class ActorRectangle : public ActorActiveObject {
    friend class Actor;

protected:
    void loadCostume() override;

public:
    void loadCostumeFace() override;
    void createBody() override;
    b2Body* resizeAdd(double dw, double dh) override;
    void collidePowerCheck(const host::Point& point) override;
    void playExpandSound() override;

protected:
    void finishCollide() override;

    ActorRectangle(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                   host::Point size, double angle = 0);
};
