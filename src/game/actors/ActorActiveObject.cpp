/*
 * Runs a growable object from creation to death. The costume is a container with the body picture
 * at the bottom and one face above it, while currentParams holds the placement from which bodies
 * are built. construct calls createStuff, which reaches the shapes' costume and body makers;
 * growth then replaces the physics body while keeping its motion. Each frame childSpecUpdate
 * advances the dying flight or selects the face, and contacts lead to hit sounds or to
 * eraserCollide. Death removes the body at once but lets the costume fly on until it leaves the
 * screen.
 */
#include "game/actors/ActorActiveObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Config.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorSound.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/random.h"

namespace {
// Detaches an object from whatever container holds it. Null and parentless objects are ignored, so
// callers need not know which face is on display.
void takeOut(host::DisplayObject* obj) {
    if (obj == nullptr) return;
    if (host::Container* p = obj->parent()) p->removeChild(obj);
}

double clampSize(double v) {
    if (v < ActorActiveObject::sizeMin) return ActorActiveObject::sizeMin;
    if (v > ActorActiveObject::sizeMax) return ActorActiveObject::sizeMax;
    return v;
}
}  // namespace

// Only records parameters: virtual calls made here would not reach the shape classes, so costume
// and body wait for construct. If either side is 0, both are replaced by the element size. The two
// parameter objects are separate, so growth does not alter the starting placement.
ActorActiveObject::ActorActiveObject(std::shared_ptr<host::Container> layer, uint32_t figure,
                                     host::Point location, host::Point size, double angle) {
    contactKind = ContactKind::ActiveObject;
    parentFrame = std::move(layer);
    if (size.x == 0 || size.y == 0) {
        size.x = PhysVals::elementSize;
        size.y = PhysVals::elementSize;
    }
    faceType = 0;
    typeFigure = figure;
    initParams = std::make_shared<ActorParams>(location, size, angle);
    currentParams = std::make_shared<ActorParams>(initParams->location, initParams->size, initParams->angle);
    arrCostumeFace.clear();
}

ActorActiveObject::~ActorActiveObject() {
    // A hit sound may still complete after the actor is gone.
    if (chanelHit) chanelHit->setOnComplete({});
}

void ActorActiveObject::construct() {
    Actor::construct();
    createStuff();
    show(true);
    isDying = false;
    sndHit = ActorSound::get("snd_hitObject");
    chanelHit = nullptr;
    badInfluenceTime = 0;
    badInfluenceDelay = 0.7;
    isHappy = false;
    faceTalkTime = 0;
    faceTalkDelay = 0.5;
    isFaceTalk = false;
    rainbowCollideSoundDelay = 2;
    // A random head start spreads out the first joy sounds of objects created together: starting
    // at 1.5 with a delay of 2 leaves 0.5 to wait.
    rainbowCollideSoundTime = host::random() * 2;
    init();
    renderBody();
    wakeUp(false);
}

host::Container* ActorActiveObject::costumeContainer() const {
    return dynamic_cast<host::Container*>(costume.get());
}

// ---------------------------------------------------------------- costume

void ActorActiveObject::createStuff() {
    // Costume and body are made only when absent, so a repeated call just refreshes them. The
    // faces must be loaded before prepareCostume, which chooses among them.
    if (!costume) {
        loadCostume();
        loadCostumeFace();
    }
    if (body == nullptr) createBody();
    prepareCostume();
    renderBody();
}

void ActorActiveObject::beginCostume(const char* bodyPicture, const char* dyingFace) {
    costume = std::make_shared<host::Container>();
    bodyCostume = host::assets().picture(bodyPicture);
    faceDying = host::assets().picture(dyingFace);
    if (parentFrame) parentFrame->addChild(costume);
    // stretchCostumeToBody divides by these two sizes, so they must be set before it runs.
    spriteWidth = PhysVals::elementSize;
    spriteHeight = PhysVals::elementSize;
    stretchCostumeToBody();
}

void ActorActiveObject::fillFaces(const char* normal, const char* high, const char* happy, const char* talk) {
    arrCostumeFace.assign(4, nullptr);
    // Above this width slot 0 stays null and faceByWidth falls back to the high face. The slot
    // order is fixed, because other methods pick faces by index.
    if (currentParams->size.x <= 106.664) arrCostumeFace[0] = host::assets().picture(normal);
    arrCostumeFace[1] = host::assets().picture(high);
    arrCostumeFace[2] = host::assets().picture(happy);
    arrCostumeFace[3] = host::assets().picture(talk);
    faceCostume = arrCostumeFace[2];
    if (faceCostume) faceCostume->stop();
}

void ActorActiveObject::prepateStuff() {
    prepareCostume();
    if (body == nullptr) createBody();
    stretchCostumeToBody();
}

void ActorActiveObject::prepareCostume() {
    prepareCostumeFace();
    host::Container* box = costumeContainer();
    if (box != nullptr) {
        // The body picture goes in at index 0 to stay under the face. The parent checks avoid
        // adding a picture that is already in place.
        if (bodyCostume && bodyCostume->parent() == nullptr) box->addChildAt(bodyCostume, 0);
        if (faceCostume && faceCostume->parent() == nullptr) box->addChild(faceCostume);
    }
    stretchCostumeToBody();
}

std::shared_ptr<host::Clip> ActorActiveObject::faceByWidth() const {
    if (arrCostumeFace.size() < 4) return nullptr;
    // Width 79.998 gets the normal face and 93.331 the high one. With fewer than four slots filled
    // there is no face at all, which callers must accept.
    if (currentParams->size.x <= 80 && arrCostumeFace[0]) return arrCostumeFace[0];
    return arrCostumeFace[1];
}

void ActorActiveObject::prepareCostumeFace() {
    // Also clears a dying face left from an earlier death, so a restarted object does not show two
    // faces.
    takeOut(faceDying.get());
    if (faceCostume) {
        takeOut(faceCostume.get());
        faceCostume->stop();
    }
    faceCostume = faceByWidth();
}

// Using one scale for both axes keeps the face undistorted on a stretched body. The body picture
// must be scaled first; without one the face keeps its natural size.
void ActorActiveObject::scaleFace(host::DisplayObject& face) const {
    const double s = bodyCostume ? bodyCostume->scaleX : 1;
    face.scaleX = s;
    face.scaleY = s;
}

void ActorActiveObject::makeShapeBody(BodyMaker maker) {
    Actor::createBody();
    // Box2D works in metres, so pixel positions and sizes are divided by the ratio, while the
    // angle is already in radians. currentParams must be up to date before this call, as resize
    // ensures.
    const ActorParams& p = *currentParams;
    body = maker(b2Vec2(static_cast<float>(p.location.x / PhysVals::ratioValue),
                        static_cast<float>(p.location.y / PhysVals::ratioValue)),
                 b2Vec2(static_cast<float>(p.size.x / PhysVals::ratioValue),
                        static_cast<float>(p.size.y / PhysVals::ratioValue)),
                 p.angle, b2_dynamicBody, false, false, 1, 0.5, 0.4, 1, 0);
    attachBody(body);
}

void ActorActiveObject::playGrowthVoice(const char* const (&voices)[4]) {
    // r runs from 0 to 6. A 2 plays "sfx_expand3" and leaves the face alone; a 5 at width 79.998
    // plays voices[1] and makes the face talk.
    const int r = static_cast<int>(std::floor(host::random() * 7));
    if (r < 4) {
        ActorSound::play("sfx_expand" + std::to_string(r + 1));
        return;
    }
    const double w = currentParams->size.x;
    int voice = 3;
    if (w <= 66.665) voice = 0;
    else if (w <= 79.998) voice = 1;
    else if (w <= 93.331) voice = 2;
    ActorSound::play(voices[voice]);
    faceTalk();
}

void ActorActiveObject::stretchCostumeToBody() {
    if (!currentParams) return;
    if (bodyCostume) {
        // A width of 45 over the reference 90 gives a scale of 0.5. The body comes before the
        // face, whose scale is copied from it.
        bodyCostume->scaleX = currentParams->size.x / spriteWidth;
        bodyCostume->scaleY = currentParams->size.y / spriteHeight;
    }
    if (faceCostume) scaleFace(*faceCostume);
}

void ActorActiveObject::updateMylook() {
    renderBody();
    Actor::updateMylook();
}

// The face is added last so that it draws above the body picture. A null face simply leaves the
// object without one.
void ActorActiveObject::putFaceOnTop(const std::shared_ptr<host::Clip>& face) {
    if (faceCostume) takeOut(faceCostume.get());
    faceCostume = face;
    if (!faceCostume) return;
    if (host::Container* box = costumeContainer()) box->addChild(faceCostume);
    scaleFace(*faceCostume);
}

void ActorActiveObject::setHappyFace() {
    // childSpecUpdate calls this on every frame of level progress; the flag lets the clip start
    // once instead of jumping back to its first frame each time.
    if (isHappy) return;
    putFaceOnTop(arrCostumeFace.size() > 2 ? arrCostumeFace[2] : nullptr);
    if (faceCostume) faceCostume->gotoAndPlay(1);
    isHappy = true;
}

void ActorActiveObject::faceTalk() {
    isFaceTalk = true;
    putFaceOnTop(arrCostumeFace.size() > 3 ? arrCostumeFace[3] : nullptr);
}

void ActorActiveObject::setCurrentFaceCostume() {
    putFaceOnTop(faceByWidth());
    isHappy = false;
}

// ---------------------------------------------------------------- visibility and clean-up

void ActorActiveObject::show(bool on) {
    // Hiding detaches the faces, but showing does not put them back; prepareCostume does that.
    if (!on) {
        takeOut(faceDying.get());
        takeOut(faceCostume.get());
    }
    Actor::show(on);
}

void ActorActiveObject::outOfArea() {
    Actor::outOfArea();
    show(false);
}

void ActorActiveObject::destroyCostume() {
    takeOut(faceDying.get());
    takeOut(faceCostume.get());
    Actor::destroyCostume();
}

void ActorActiveObject::loadInitParams() {
    isDying = false;
    isHappy = false;
    // Death leaves the actor without a body, so one is made again here, and the width-based face
    // restored, before the base call.
    prepateStuff();
    Actor::loadInitParams();
    renderBody();
    show(true);
}

// ---------------------------------------------------------------- growth

b2Body* ActorActiveObject::resizeAdd(double dw, double dh) {
    if (body == nullptr) return nullptr;
    // Sizes are clamped before the comparison. From 115, adding 10 gives 119.997 and a rebuild;
    // adding 10 again changes nothing, so the same body is returned without a sound.
    const double w = clampSize(currentParams->size.x + dw);
    const double h = clampSize(currentParams->size.y + dh);
    if (w != currentParams->size.x || h != currentParams->size.y) {
        currentParams->size = {w, h};
        return resize(w, h);
    }
    return body;
}

b2Body* ActorActiveObject::resize(double w, double h) {
    if (body == nullptr) return nullptr;
    currentParams->size = {w, h};
    // Everything worth keeping is read before removeBody. Placement goes through currentParams,
    // which createBody reads, and the speeds are put back on the new body. Callers must use the
    // returned pointer, since the old one is no longer valid.
    const b2Vec2 p = body->GetPosition();
    currentParams->location = {static_cast<double>(p.x) * PhysVals::ratioValue,
                               static_cast<double>(p.y) * PhysVals::ratioValue};
    currentParams->angle = body->GetAngle();
    const b2Vec2 v = body->GetLinearVelocity();
    const float av = body->GetAngularVelocity();
    removeBody(true);
    createBody();
    if (body == nullptr) return nullptr;
    body->SetLinearVelocity(v);
    body->SetAngularVelocity(av);
    if (!isHappy && w == 90) prepareCostume();
    stretchCostumeToBody();
    playExpandSound();
    return body;
}

// ---------------------------------------------------------------- frame update

void ActorActiveObject::childSpecUpdate() {
    if (isDying) updateDyingAnimation();
    if (!isOutOfArea && !isDying && faceCostume) {
        if (isFaceTalk && !isHappy) {
            faceTalkTime += Defs::timeStep;
            if (faceTalkTime >= faceTalkDelay) {
                isFaceTalk = false;
                setCurrentFaceCostume();
                faceTalkTime = 0;
                return;
            }
        }
        // Positive progress shows the happy face and runs the shape's finishCollide each frame;
        // once progress returns to 0, the width-based face comes back.
        if (Defs::levelProgress > 0) {
            setHappyFace();
            finishCollide();
        } else if (isHappy) {
            prepareCostume();
            isHappy = false;
        }
    }
    Actor::childSpecUpdate();
}

bool ActorActiveObject::joySoundDue() {
    if (isOutOfArea || isDying || body == nullptr) return false;
    // Each call adds a time step, so call this once per frame. The first wait is 2, later ones 5.
    rainbowCollideSoundTime += Defs::timeStep;
    if (rainbowCollideSoundTime >= rainbowCollideSoundDelay) {
        rainbowCollideSoundTime = 0;
        rainbowCollideSoundDelay = 5;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- contacts

void ActorActiveObject::groundCollide(b2Body* hitBody) {
    if (hitBody == nullptr) return;
    // Speed sets the loudness: 0.7 gives 0.2, while 0.35 or less stays silent. chanelHit allows
    // one hit sound at a time per object.
    const double volume = static_cast<double>(hitBody->GetLinearVelocity().Length()) / 3.5;
    // A hit sound stopped from outside (every effect stops when the app is deactivated) never completes:
    // its slot is free again, or the object would stay silent for the rest of the level.
    if (chanelHit && !chanelHit->isPlaying()) chanelHit = nullptr;
    if (volume > 0.1 && !chanelHit) {
        chanelHit = ActorSound::play(sndHit, volume);
        // The callback holds a plain this pointer, which is why the destructor clears it.
        if (chanelHit) chanelHit->setOnComplete([this] { clearChannel(); });
    }
}

void ActorActiveObject::clearChannel() { chanelHit = nullptr; }

bool ActorActiveObject::addBadInfluence() {
    // Separate touches add up until the limit is passed. With a step of 0.2 the fourth call
    // reaches 0.8, returns true and starts over from 0.
    badInfluenceTime += Defs::timeStep;
    if (badInfluenceTime > badInfluenceDelay) {
        badInfluenceTime = 0;
        return true;
    }
    return false;
}

void ActorActiveObject::eraserCollide() {
    if (isOutOfArea) return;
    // Within the step of a death the old body still touches things: a later call of that step (a second
    // eraser, a crush test) finds the object dying already and does not die again.
    if (isDying || body == nullptr) return;
    // Sets isDying before the body goes, so the guard above already holds for further calls in
    // this step.
    startDyingAnimation();
    removeBody();
}

// ---------------------------------------------------------------- death

void ActorActiveObject::startDyingAnimation() {
    isDying = true;
    sprSpdX = host::random() * 2;
    // Negative y is upward. Starting at -5 and gaining 0.8 a frame, the costume rises for six
    // frames and begins to fall on the seventh.
    sprSpdY = -5 - host::random();
    sprAccY = 0.8;
    if (faceDying) scaleFace(*faceDying);
    if (faceCostume) takeOut(faceCostume.get());
    if (faceDying) {
        if (host::Container* box = costumeContainer()) box->addChild(faceDying);
    }
    ActorSound::play(sndKill, 1);
    // The counter stops at 30, but its value is stored on every death.
    if (Defs::achievementKill30 < 30) ++Defs::achievementKill30;
    Config::setConfig(ConfigKeys::achievementKill30, static_cast<int64_t>(Defs::achievementKill30));
}

void ActorActiveObject::updateDyingAnimation() {
    if (!costume) return;
    sprSpdY += sprAccY;
    costume->x += sprSpdX;
    costume->y += sprSpdY;
    costume->rotation += 3 * sprSpdX;
    // The top edge is not tested, because the downward acceleration brings the costume back.
    if (costume->x < -costume->width() / 2 || costume->x > Defs::scrWidth || costume->y > Defs::scrHeight)
        endDyingAnimation();
}

void ActorActiveObject::endDyingAnimation() {
    takeOut(faceDying.get());
    show(false);
    // Ends the per-frame animation; the costume object itself is kept, so loadInitParams can show
    // it again.
    isDying = false;
}
