/*
 * Builds the display layers and the Box2D world, then drives one camera, physics and controller
 * pass per frame. The constructor publishes the stage, camera and layers through Defs and the
 * world through PhysVals before it creates CMain; the added-to-stage event later leads to
 * onInit(), which installs the input and frame handlers. In update() the shared flag
 * PhysVals::worldActive decides whether the world steps. PhysicsDebugDraw turns Box2D's drawing
 * callbacks from metres into pixels when DEBUG is on.
 */
#include "game/CEngine.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Camera.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/Utils.h"
#include "engine/physics/PhysVals.h"
#include "game/CMain.h"
#include "game/GameSettings.h"
#include "game/actors/CContactListener.h"
#include "host/audio.h"
#include "host/services.h"
#include "host/stage.h"

// Draws the physics world's shapes and joints into a container of the debug layer.
class PhysicsDebugDraw : public b2Draw {
public:
    explicit PhysicsDebugDraw(std::shared_ptr<host::Shape> canvas) : canvas_(std::move(canvas)) {}

    void clear() { canvas_->graphics().clear(); }

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        outline(vertices, count, color);
    }
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        // Guards the read of vertices[0] below, which an empty list does not have.
        if (count <= 0) return;
        auto& g = canvas_->graphics();
        g.lineStyle(kLine, rgb(color), kAlpha);
        g.beginFill(rgb(color), kFillAlpha);
        g.moveTo(vertices[0].x * kScale, vertices[0].y * kScale);
        for (int32 i = 1; i < count; ++i) g.lineTo(vertices[i].x * kScale, vertices[i].y * kScale);
        g.lineTo(vertices[0].x * kScale, vertices[0].y * kScale);
        g.endFill();
    }
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override {
        auto& g = canvas_->graphics();
        g.lineStyle(kLine, rgb(color), kAlpha);
        g.drawCircle(center.x * kScale, center.y * kScale, radius * kScale);
    }
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override {
        auto& g = canvas_->graphics();
        g.lineStyle(kLine, rgb(color), kAlpha);
        g.beginFill(rgb(color), kFillAlpha);
        g.drawCircle(center.x * kScale, center.y * kScale, radius * kScale);
        g.endFill();
        g.moveTo(center.x * kScale, center.y * kScale);
        // Box2D passes a unit axis that turns with the body, so this spoke from centre to rim
        // makes the circle's rotation visible.
        g.lineTo((center.x + axis.x * radius) * kScale, (center.y + axis.y * radius) * kScale);
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
        auto& g = canvas_->graphics();
        g.lineStyle(kLine, rgb(color), kAlpha);
        g.moveTo(p1.x * kScale, p1.y * kScale);
        g.lineTo(p2.x * kScale, p2.y * kScale);
    }
    // Pure virtual in b2Draw, so an empty body is needed; the flags set by CEngine ask only for
    // shapes and joints.
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override {
        auto& g = canvas_->graphics();
        g.lineStyle(-1);
        g.beginFill(rgb(color), kAlpha);
        // Box2D gives the point size in pixels, unlike positions and radii, so it is halved to a
        // radius but not scaled.
        g.drawCircle(p.x * kScale, p.y * kScale, size / 2);
        g.endFill();
    }

private:
    // Pixels per metre: with ratioValue 30, a vertex at x = 2.5 m is drawn at 75.
    static constexpr double kScale = PhysVals::ratioValue;
    static constexpr double kLine = 1;
    static constexpr double kFillAlpha = 0.3;
    static constexpr double kAlpha = 0.7;

    static uint32_t rgb(const b2Color& c) {
        // Each channel is held to 0..1 before scaling, as a value above 1 would spill into the
        // neighbouring channel's bits. For (0.5, 1, 0), 127.5 rounds to 128 and the result is
        // 0x80FF00.
        auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
        return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
    void outline(const b2Vec2* vertices, int32 count, const b2Color& color) {
        if (count <= 0) return;
        auto& g = canvas_->graphics();
        g.lineStyle(kLine, rgb(color), kAlpha);
        g.moveTo(vertices[0].x * kScale, vertices[0].y * kScale);
        for (int32 i = 1; i < count; ++i) g.lineTo(vertices[i].x * kScale, vertices[i].y * kScale);
        g.lineTo(vertices[0].x * kScale, vertices[0].y * kScale);
    }

    std::shared_ptr<host::Shape> canvas_;
};

namespace {
// The engine owns the physics world; PhysVals publishes it.
std::unique_ptr<b2World> g_world;
}  // namespace

// Compares how far each side of the screen scales from the original size, taking the longer side
// as the width so that portrait and landscape give the same answer. If the shorter side scales by
// 2.0 and the longer by 1.5, spare room is left vertically and screenYPanel is set; with 1.5 and
// 2.0 it is screenXPanel. Equal factors leave both false.
void CEngine::applyScreenRatio(int width, int height) {
    const double longer = std::max(width, height);
    const double shorter = std::min(width, height);
    const double vertical = shorter / Defs::scrHeightOriginal;
    const double horizontal = longer / Defs::scrWidthOriginal;
    Defs::screenXPanel = false;
    Defs::screenYPanel = false;
    if (vertical > horizontal) {
        Defs::screenYPanel = true;
    } else if (vertical < horizontal) {
        Defs::screenXPanel = true;
    }
}

CEngine::CEngine(host::Stage& stage) {
    // 1. The stage.
    Defs::stageLink = &stage;
    stage.scaleMode = "showAll";
    stage.tabChildren = false;
    stage.focus = stage.weak_from_this();
    stage.quality = "high";
    Defs::drawQuality = 2;

    // 2. Screen-ratio test.
    const host::ScreenResolution resolution = host::screenResolution();
    applyScreenRatio(resolution.width, resolution.height);
    Defs::mobileScreenScaleFactor = 1;
    Defs::mobileScreenScaleFactorPhys = 1 / Defs::mobileScreenScaleFactor;
    Defs::screenDiffX = 0;
    Defs::screenDiffY = 0;

    // 3.
    onInitListener_ = addEventListener(host::EventType::AddedToStage, [this](host::Event& e) { onInit(e); });

    // 4. The camera and the display layers.
    auto camera = std::make_shared<Camera>();
    Defs::camera = camera.get();
    Defs::GAMELayer = std::make_shared<host::Container>();
    addChild(Defs::GAMELayer);
    Defs::BACKGROUND = std::make_shared<host::Container>();
    Defs::GAMELayer->addChild(Defs::BACKGROUND);
    // BACKGROUND is the camera's sibling, while GROUND, OBJECTS and SKY are its children, so a
    // transform of the camera container reaches only those.
    Defs::GAMELayer->addChild(camera);
    Defs::GROUND = std::make_shared<host::Container>();
    camera->addChild(Defs::GROUND);
    Defs::OBJECTS = std::make_shared<host::Container>();
    camera->addChild(Defs::OBJECTS);
    Defs::SKY = std::make_shared<host::Container>();
    camera->addChild(Defs::SKY);
    if constexpr (DEBUG) {
        Defs::DEBUGLayer = std::make_shared<host::Container>();
        camera->addChild(Defs::DEBUGLayer);
    }
    Defs::GUI = std::make_shared<host::Container>();
    addChild(Defs::GUI);

    // 5. The physics world.
    g_world = std::make_unique<b2World>(PhysVals::gravity);
    g_world->SetAllowSleeping(true);
    g_world->SetContinuousPhysics(true);
    // Also creates the ground body, and comes before CMain is built so that the controller's
    // constructors can find a world.
    PhysVals::setWorld(g_world.get());
    // The world stores only raw pointers to its contact listener and debug drawer, so the engine
    // owns both and must detach them before they go.
    contactListener_ = std::make_unique<CContactListener>();
    g_world->SetContactListener(contactListener_.get());
    PhysVals::worldActive = false;

    // 6. Debug drawing.
    if constexpr (DEBUG) {
        auto canvas = std::make_shared<host::Shape>();
        auto holder = std::make_shared<host::Container>();
        holder->addChild(canvas);
        Defs::DEBUGLayer->addChild(holder);
        debugDraw = std::make_unique<PhysicsDebugDraw>(canvas);
        debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
        g_world->SetDebugDraw(debugDraw.get());
    }

    // 7. The whole game.
    main = std::make_unique<CMain>();

    // 8.
    if (Defs::mouseState == Defs::MOUSE_HIDE) stage.showPointer(false);

    // 9.
    myContextMenu.hideBuiltInItems();

    // 10.
    host::Audio::setPlaybackMode("ambient");

    // 11. Analytics.
    host::AnalyticsClient& analytics = host::AnalyticsClient::instance();
    if (analytics.isSupported()) {
        analytics.setApiKey(GameSettings::analyticsKey);
        analytics.startSession();
        analyticsStarted_ = true;
    }

    // 12. Ads.
    Utils::setAdMob(GameSettings::adUnitId1, GameSettings::adUnitId2);
}

CEngine::~CEngine() {
    // The controller goes first because its destructor removes the actors, whose bodies need a
    // living world.
    main.reset();
    if (g_world) {
        g_world->SetContactListener(nullptr);
        g_world->SetDebugDraw(nullptr);
    }
    // Clears the published pointers before the world dies. The world is a file-level object, so
    // without the explicit reset below it would outlive this engine.
    PhysVals::setWorld(nullptr);
    g_world.reset();
    // The layers this engine built go with it.
    for (auto* layer : {&Defs::GUI, &Defs::DEBUGLayer, &Defs::SKY, &Defs::OBJECTS, &Defs::GROUND, &Defs::BACKGROUND,
                        &Defs::GAMELayer}) {
        // The null check is needed for DEBUGLayer, which is never created here when DEBUG is off.
        if (*layer) (*layer)->removeChildren();
        layer->reset();
    }
    Defs::camera = nullptr;
    Defs::stageLink = nullptr;
}

void CEngine::onInit(host::Event&) {
    // Without this, adding the engine to the display tree again would register the handlers below
    // a second time.
    removeEventListener(onInitListener_);
    addEventListener(host::EventType::EnterFrame, [this](host::Event& e) { update(e); });

    host::Stage& stage = *Defs::stageLink;
    stage.addEventListener(host::EventType::KeyDown, [](host::Event& e) { CInputKeyboard::static_keyDown(e); });
    stage.addEventListener(host::EventType::KeyUp, [](host::Event& e) { CInputKeyboard::static_keyUp(e); });
    stage.addEventListener(host::EventType::MouseDown, [](host::Event& e) { CInputMouse::keyDown(e); });
    stage.addEventListener(host::EventType::MouseUp, [](host::Event& e) { CInputMouse::keyUp(e); });
    stage.addEventListener(host::EventType::MouseMove, [](host::Event& e) { CInputMouse::move(e); });
    stage.doubleClickEnabled = true;
    stage.addEventListener(host::EventType::DoubleClick, [](host::Event& e) { CInputMouse::doubleClick(e); });
    stage.addEventListener(host::EventType::Deactivate, [this](host::Event& e) { handleDeactivate(e); });
    stage.addEventListener(host::EventType::Activate, [this](host::Event& e) { handleActivate(e); });

    CInputMouse::x = stage.mouseX();
    CInputMouse::y = stage.mouseY();

    // The camera is initialised first because CMain::init() then sets its position and type.
    Defs::camera->init();
    main->init();
}

void CEngine::update(host::Event&) {
    Defs::camera->update();
    if (PhysVals::worldActive) {
        b2World* world = PhysVals::world();
        // Each active frame advances the simulation by 1/30 s whatever its real length, so 30
        // frames make one simulated second. The two tens are the velocity and position iterations.
        // Contact callbacks run inside this call, while the world is locked and bodies cannot be
        // created or destroyed.
        world->Step(static_cast<float>(PhysVals::timeStepPhys), 10, 10);
        world->ClearForces();
        if constexpr (DEBUG) {
            if (debugDraw) {
                // Wipes the last frame's shapes, which would otherwise pile up on the canvas.
                debugDraw->clear();
                world->DebugDraw();
            }
        }
    }
    main->update();
    // Input is cleared last, after the controller has had its chance to read this frame's flags.
    CInputMouse::clear();
    CInputKeyboard::clear();
}

void CEngine::handleDeactivate(host::Event&) {
    // Relies on CMain's constructor having set Defs::soundEngine, which happens before onInit()
    // can register this handler.
    Defs::soundEngine->playMusic(false, false);
    Defs::soundEngine->clear();
}

void CEngine::handleActivate(host::Event&) { Defs::soundEngine->playMusic(true, true); }

void CEngine::addCustomMenuItems(const std::string& caption, bool separatorBefore, bool enabled, bool visible,
                                 std::function<void()> handler) {
    host::ContextMenu::Item item;
    item.caption = caption;
    item.separatorBefore = separatorBefore;
    item.enabled = enabled;
    item.visible = visible;
    item.handler = std::move(handler);
    myContextMenu.addCustomItem(std::move(item));
}

void CEngine::linkSponsor(host::Event&) {}
