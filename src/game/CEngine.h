#pragma once
// The engine object: one display container created once by the application's root object.
// Its constructor configures the stage, builds the display layers and the physics world,
// creates the game controller and sets the audio mode, the analytics session and the ad client.
// Once it is on the display tree (onInit) it installs the input handlers and the frame handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "host/display.h"
#include "host/services.h"

class CMain;
class CContactListener;
class PhysicsDebugDraw;

class CEngine : public host::Container {
public:
    // Build switch for the physics debug drawing (off in a normal build).
    static constexpr bool DEBUG = CORVILANE_PHYSICS_DEBUG_DRAW != 0;

    // Runs the whole start-up (stage, layers, world, controller, audio mode, analytics, ads).
    // Create it with std::make_shared and add it as the root object's child.
    explicit CEngine(host::Stage& stage);
    ~CEngine() override;

    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // The game controller; the frame handler calls it.
    std::unique_ptr<CMain> main;
    // Exists only when DEBUG is true.
    std::unique_ptr<PhysicsDebugDraw> debugDraw;

    // Handler of this object's own added-to-stage event; runs once.
    void onInit(host::Event& event);
    // The frame handler: camera, one physics step, the controller's frame, clearing the one-frame input flags.
    void update(host::Event& event);
    void handleDeactivate(host::Event& event);
    void handleActivate(host::Event& event);

    // Appends a custom item to the context menu (nothing in the game calls it).
    void addCustomMenuItems(const std::string& caption, bool separatorBefore = false, bool enabled = true,
                            bool visible = true, std::function<void()> handler = {});
    // Meant as a handler of such an item; does nothing.
    void linkSponsor(host::Event& event);

    // Screen-ratio test of the start-up: sets Defs::screenXPanel / Defs::screenYPanel from a screen
    // resolution given in either orientation. Exposed for tests.
    static void applyScreenRatio(int width, int height);

    // The context menu of this object: built-in items hidden, custom items as added.
    host::ContextMenu myContextMenu;

private:
    std::unique_ptr<CContactListener> contactListener_;
    bool analyticsStarted_ = false;
    host::ListenerId onInitListener_ = 0;
};
