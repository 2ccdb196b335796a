#pragma once
// The deadly piece (document body type 104): kills the active objects that touch it, then splashes and hisses.
// A hidden eraser (isStatic set) has no picture of its own.
#include <memory>

#include "game/actors/ActorShape.h"

namespace host {
class Clip;
class Sound;
}  // namespace host

class ActorEraser : public ActorShape {
    friend class Actor;

public:
    std::shared_ptr<host::Sound> sndHit;
    std::shared_ptr<host::Clip> splash;

    void createStuff() override;
    void createBody() override;
    void updateMylook() override;

protected:
    void childSpecUpdate() override;

public:
    void destroyCostume() override;
    void show(bool on) override;

    // An active object touches the eraser: body is its body (unused), point the first contact point in metres.
    void objectCollide(b2Body* body, const b2Vec2& point);

protected:
    std::shared_ptr<host::Container> createSpriteFromCoords(const std::shared_ptr<host::BitmapData>& bitmap,
                                                            const Points* outline);

    ActorEraser(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location, host::Point size,
                std::shared_ptr<Points> outline, std::shared_ptr<Pieces> pieces, double angle = 0);
};
