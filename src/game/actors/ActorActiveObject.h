#pragma once
// Base of the three growable active objects (box, ball, triangle): costume of a body picture with a face,
// face states, growth by taps with the rebuilding of the body, the hit sound, death, the crush accumulator
// and the joy-sound timer. Never made itself: make a shape with Actor::create<ActorRectangle>(...) etc.
#include <box2d/box2d.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Actor.h"
#include "host/display.h"

namespace host {
class Clip;
class Container;
class Sound;
class SoundChannel;
}  // namespace host

class ActorActiveObject : public Actor {
    friend class Actor;

public:
    using SoundPtr = std::shared_ptr<host::Sound>;
    using ChannelPtr = std::shared_ptr<host::SoundChannel>;

    // Growth limits of either axis, in pixels.
    static constexpr double sizeMin = 26.666;
    static constexpr double sizeMax = 119.997;

    ~ActorActiveObject() override;

    double rainbowCollideSoundTime = 0;
    double rainbowCollideSoundDelay = 2;
    bool isDying = false;
    double badInfluenceTime = 0;
    double badInfluenceDelay = 0.7;
    bool isHappy = false;
    double sprSpdX = 0;
    double sprSpdY = 0;
    double sprAccY = 0;
    SoundPtr sndHit;
    ChannelPtr chanelHit;
    SoundPtr sndKill;
    std::shared_ptr<host::Clip> faceCostume;
    std::shared_ptr<host::DisplayObject> faceDying;
    std::shared_ptr<host::DisplayObject> bodyCostume;
    std::vector<std::shared_ptr<host::Clip>> arrCostumeFace;  // normal, high, happy, talking
    int32_t faceType = 0;
    double faceTalkTime = 0;
    double faceTalkDelay = 0.5;
    bool isFaceTalk = false;

    // Overrides of Actor.
    void construct() override;
    void createStuff() override;
    void stretchCostumeToBody() override;
    void updateMylook() override;

protected:
    void childSpecUpdate() override;
    void outOfArea() override;

public:
    void destroyCostume() override;
    void loadInitParams() override;
    void show(bool on) override;
    b2Body* resizeAdd(double dw, double dh) override;
    b2Body* resize(double w, double h) override;

protected:
    virtual void loadCostume() {}

public:
    virtual void loadCostumeFace() {}

protected:
    virtual void prepateStuff();
    virtual void prepareCostume();
    virtual void prepareCostumeFace();

public:
    virtual void groundCollide(b2Body* hitBody);
    // point: the averaged contact point, in metres.
    virtual void collidePowerCheck(const host::Point& point) {}
    virtual void eraserCollide();

protected:
    virtual void clearChannel();

public:
    virtual void setHappyFace();

protected:
    virtual void finishCollide() {}

public:
    virtual void playExpandSound() {}
    virtual void faceTalk();

    // The costume as the container it is (none before loadCostume).
    host::Container* costumeContainer() const;

protected:
    // layer: the display container of the costume (Defs::OBJECTS); figure: the document's figure kind;
    // location and size in pixels; angle in radians.
    ActorActiveObject(std::shared_ptr<host::Container> layer, uint32_t figure, host::Point location,
                      host::Point size, double angle = 0);

    // Shared by the shapes' loadCostume: a new empty costume container in the layer, the reference size 90.
    void beginCostume(const char* bodyPicture, const char* dyingFace);
    // Shared by the shapes' loadCostumeFace: fills the four face slots, the happy face current and stopped.
    void fillFaces(const char* normal, const char* high, const char* happy, const char* talk);
    // The crush accumulator: one successful crush test; true when it kills.
    bool addBadInfluence();
    // The joy-sound timer: one frame of progress; true when the joy sound is due.
    bool joySoundDue();
    // Scales a face by the body picture's horizontal scale on both axes.
    void scaleFace(host::DisplayObject& face) const;
    // A body maker of the kind of BodyUtils::newBodyRectangle, newBodyCircle and newBodyTriangle.
    using BodyMaker = b2Body* (*)(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType, bool sensor,
                                  bool continuous, double density, double friction, double restitution,
                                  int32_t group, uint32_t category);
    // Shared by the shapes' createBody: drops the old body and makes a dynamic one (density 1, friction 0.5,
    // restitution 0.4, group 1) at the current placement, attached to this actor.
    void makeShapeBody(BodyMaker maker);
    // Shared by the box's and the triangle's playExpandSound: four times in seven a plain growth sound, else
    // the voice for the current width (up to 66.665, 79.998, 93.331 pixels, or above) and the talking face.
    void playGrowthVoice(const char* const (&voices)[4]);

private:
    void startDyingAnimation();
    void updateDyingAnimation();
    void endDyingAnimation();
    void setCurrentFaceCostume();
    // The normal face (width at most 80, when made) or the high face.
    std::shared_ptr<host::Clip> faceByWidth() const;
    void putFaceOnTop(const std::shared_ptr<host::Clip>& face);
};
