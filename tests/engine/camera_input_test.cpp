/*
 * Checks the camera's placement, following and zoom, then the edge and held flags of pointer and
 * keyboard. The input classes keep their state in static members that outlive a test, so each
 * input test sets its starting state first and separates simulated frames with clear(). Stage and
 * camera reach the engine through global pointers to local objects, which are reset before the
 * test ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Camera.h"
#include "engine/Defs.h"
#include "host/display.h"
#include "host/stage.h"

TEST(CameraTest, PlacementRuleWithWholeNumberPositions) {
    auto cam = std::make_shared<Camera>();
    EXPECT_TRUE(cam->cacheAsBitmap);
    cam->init();
    EXPECT_DOUBLE_EQ(cam->screenPos.x, 320);
    EXPECT_DOUBLE_EQ(cam->screenPos.y, 222.5);
    struct Case {
        double x, y;
        double posX, posY, contX, contY, scrX, scrY;
    };
    // Positions are cut toward zero, so -7.9 becomes -7 and not -8. The container then gets the
    // screen centre minus the position, 222.5 + 7 = 229.5, and screenPos is its negative.
    const Case cases[] = {
        {320, 222.5, 320, 222, 0, 0.5, 0, -0.5},
        {-0.5, 0, 0, 0, 320, 222.5, -320, -222.5},
        {100.9, -7.9, 100, -7, 220, 229.5, -220, -229.5},
    };
    for (const Case& c : cases) {
        cam->setPosition(c.x, c.y);
        EXPECT_EQ(cam->pos.x, c.posX);
        EXPECT_EQ(cam->pos.y, c.posY);
        EXPECT_EQ(cam->posTarget.x, c.posX);
        EXPECT_DOUBLE_EQ(cam->x, c.contX);
        EXPECT_DOUBLE_EQ(cam->y, c.contY);
        EXPECT_DOUBLE_EQ(cam->screenPos.x, c.scrX);
        EXPECT_DOUBLE_EQ(cam->screenPos.y, c.scrY);
    }
}

TEST(CameraTest, FixedTypeIgnoresTargetsAndZoomWaitsForAMovingUpdate) {
    auto cam = std::make_shared<Camera>();
    cam->init();
    cam->moveTo(0, 0);
    // The zoom value changes at once, but the scale is written by update(), and only when the
    // camera type is not 0.
    cam->zoomIn(2);
    EXPECT_EQ(cam->zoom, 2);
    cam->update();
    EXPECT_EQ(cam->pos.x, 320);
    EXPECT_EQ(cam->scaleX, 1) << "type 0 does nothing";
    cam->setType(1);
    cam->update();
    EXPECT_EQ(cam->scaleX, 2);
}

TEST(CameraTest, FollowingStepsAndLimits) {
    auto cam = std::make_shared<Camera>();
    cam->init();
    cam->setType(1);
    cam->setPosition(0, 0);
    cam->moveTo(100, 10);
    cam->update();
    // The step is a fifth of the distance to the target: the root of 100² + 10² is 100.4988, and a
    // fifth is 20.0998. The y gap of 10 is smaller than that, so y lands on the target.
    EXPECT_NEAR(cam->pos.x, 20.0998, 1e-4);
    EXPECT_EQ(cam->pos.y, 10) << "an axis with a smaller gap arrives at once";

    cam->setType(2);
    cam->setLimit(0, 1000, 0, 445);
    cam->moveTo(-500, 9999);  // held inside the limits before it becomes the target
    // Half a screen is kept inside each limit, so x may run from 320 to 680. The height of 445
    // equals the screen's, which leaves 222.5 as the only y.
    EXPECT_EQ(cam->posTarget.x, 320);
    EXPECT_EQ(cam->posTarget.y, 222.5);
}

TEST(CameraTest, ZoomOutOnlyWhileZoomingAndSmoothZoomLowersQuality) {
    host::Stage stage;
    // The smooth zoom writes the quality to the stage, so the global link must be set before it is
    // used.
    Defs::stageLink = &stage;
    auto cam = std::make_shared<Camera>();
    cam->init();
    cam->setType(1);
    cam->zoomOut();
    EXPECT_FALSE(cam->zooming());
    cam->zoomIn(2, true);
    EXPECT_EQ(stage.quality, "medium");
    EXPECT_EQ(cam->zoom, 1);
    for (int i = 0; i < 10; ++i) cam->update();
    // Ten updates raise the zoom by 0.02 each, from 1 to 1.2, well short of the target 2. Zooming
    // out from there must still end the zoom.
    EXPECT_NEAR(cam->zoom, 1.2, 1e-9);
    cam->zoomOut();
    EXPECT_FALSE(cam->zooming());
    EXPECT_EQ(cam->zoomTarget, 1);
    EXPECT_EQ(cam->posTarget.x, 320);
    Defs::stageLink = nullptr;
}

namespace {
// Local coordinates are one less than stage coordinates, so a test can tell which pair was read.
host::Event ev(double x, double y) {
    host::Event e;
    e.stageX = x;
    e.stageY = y;
    e.localX = x - 1;
    e.localY = y - 1;
    return e;
}
}  // namespace

TEST(InputTest, PointerEdgesLastUntilClearAndTapUsesTheLastMove) {
    auto cam = std::make_shared<Camera>();
    cam->init();
    cam->setPosition(320, 222.5);
    Defs::camera = cam.get();
    CInputMouse::x = 5;  // start-up position
    CInputMouse::y = 6;
    CInputMouse::left = false;
    CInputMouse::clear();

    // Press and release fall in the same frame. Both edges must stay visible until clear(),
    // although the button is no longer held.
    CInputMouse::keyDown(ev(50, 60));
    CInputMouse::keyUp(ev(50, 60));
    EXPECT_TRUE(CInputMouse::leftDown);
    EXPECT_TRUE(CInputMouse::leftUp);
    EXPECT_FALSE(CInputMouse::left);
    EXPECT_EQ(CInputMouse::x, 5) << "a press keeps the move position";
    EXPECT_EQ(CInputMouse::mouseDownX, 50);
    CInputMouse::clear();
    EXPECT_FALSE(CInputMouse::leftDown);
    EXPECT_FALSE(CInputMouse::leftUp);

    CInputMouse::keyDown(ev(1, 1));
    CInputMouse::clear();
    CInputMouse::keyDown(ev(1, 1));  // release lost: no second edge
    EXPECT_FALSE(CInputMouse::leftDown);

    CInputMouse::move(ev(100, 200));
    EXPECT_TRUE(CInputMouse::isMove);
    EXPECT_EQ(CInputMouse::x, 100);
    EXPECT_EQ(CInputMouse::mouseXLocal, 99);
    // The camera's position is cut to 320 and 222, so screenPos is 0 and -0.5. Added to the
    // pointer's 100 and 200, this gives 100 and 199.5.
    EXPECT_DOUBLE_EQ(CInputMouse::cameraScrX, 100);
    EXPECT_DOUBLE_EQ(CInputMouse::cameraScrY, 199.5);
    CInputMouse::clear();
    EXPECT_TRUE(CInputMouse::left) << "held state survives the clear";
    CInputMouse::left = false;
    Defs::camera = nullptr;
}

TEST(InputTest, KeyFlagsEdgesAndTypedBuffer) {
    CInputKeyboard reset;
    (void)reset;
    struct Step {
        bool down;
        int code, ch;
    };
    // hold P, press Pause/Break: one edge; releasing either clears pause
    CInputKeyboard::onKeyDown(80, 'p');
    EXPECT_TRUE(CInputKeyboard::pauseDown);
    CInputKeyboard::clear();
    // P and Pause share one flag, which P already holds, so the second key makes no new edge.
    CInputKeyboard::onKeyDown(19, 0);
    EXPECT_FALSE(CInputKeyboard::pauseDown);
    CInputKeyboard::onKeyUp(19);
    EXPECT_FALSE(CInputKeyboard::pause);
    EXPECT_EQ(CInputKeyboard::keyCode, 19);

    CInputKeyboard::onKeyDown(32, ' ');
    CInputKeyboard::onKeyDown(32, ' ');  // repeat
    EXPECT_TRUE(CInputKeyboard::spaceDown && CInputKeyboard::space);
    CInputKeyboard::clear();
    CInputKeyboard::onKeyDown(32, ' ');
    EXPECT_FALSE(CInputKeyboard::spaceDown);
    CInputKeyboard::onKeyUp(32);

    CInputKeyboard::clear_keyChar();
    EXPECT_EQ(CInputKeyboard::keyCode, 0);
    CInputKeyboard::onKeyDown(65, 'a');
    // A repeat of the key just pressed is not stored again, so three calls leave two characters.
    CInputKeyboard::onKeyDown(65, 'a');
    CInputKeyboard::onKeyDown(66, 'b');
    EXPECT_EQ(CInputKeyboard::key_memory_count, 2u);
    EXPECT_EQ(CInputKeyboard::key_char[0], 'a');
    EXPECT_EQ(CInputKeyboard::key_char[1], 'b');
    // The buffer takes ten characters and already has two, so only the first eight of these fit,
    // ending with 'c' + 7. Later ones are dropped rather than pushing out old ones, while keyCode
    // still follows the last press.
    for (int i = 0; i < 20; ++i) CInputKeyboard::onKeyDown(48 + i % 10, 'c' + i);
    EXPECT_EQ(CInputKeyboard::key_memory_count, 10u);
    EXPECT_EQ(CInputKeyboard::key_char[9], 'c' + 7);
    EXPECT_EQ(CInputKeyboard::keyCode, 48 + 9);
    EXPECT_TRUE(CInputKeyboard::key_1);
}
