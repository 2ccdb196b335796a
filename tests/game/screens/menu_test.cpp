// The main menu: its widgets by state, the credits, the switches, the filler strips and the decor animation.
#include <algorithm>

#include "ScreensFixture.h"

namespace screens_test {
namespace {

// Checks the main menu on a running headless game: which widgets are on which layer in each state,
// what a release on them changes, and how the decor moves. Releases go straight to a widget's
// click(), so their effects can be read at once, without a frame. A widget counts as shown when
// its picture's parent is the expected layer. The animation tests call update() themselves, one
// call for each step, and follow the live rotation and visibility values of the pictures.
class MainMenu : public ScreensGame {
protected:
    // Hands the widget a release event without moving the pointer, so no hit test is involved and
    // even a widget that is not on a layer can be triggered.
    static void release(Item* widget) {
        host::Event event;
        event.type = host::EventType::MouseUp;
        widget->click(event);
    }
    // Looks at the direct parent only; a picture nested in another widget's picture is not on the
    // layer by this test.
    static bool on(const std::shared_ptr<host::Clip>& picture, const std::shared_ptr<host::Container>& layer) {
        return picture->parent() == layer.get();
    }
};

TEST_F(MainMenu, StartsShownWithItsWidgetsOnTheirLayers) {
    startGame();
    EXPECT_EQ(Defs::gameState, Defs::GS_MENU);
    EXPECT_TRUE(menu().getIsShow());
    EXPECT_TRUE(on(menu().background->spr, Defs::BACKGROUND));
    EXPECT_TRUE(on(menu().menuStar->spr, Defs::SKY));
    EXPECT_TRUE(on(menu().btnPlay->spr, Defs::GUI));
    EXPECT_TRUE(on(menu().btnSoundsVolume->spr, Defs::GUI));
    // The credits panel exists from the start but stays off its layer until it is opened.
    EXPECT_FALSE(on(menu().panelCredits->spr, Defs::SKY));
    EXPECT_EQ(menu().btnPlay->spr->x, 318);
    EXPECT_EQ(menu().btnPlay->spr->y, 313);
    EXPECT_EQ(menu().btnSponsor->spr->x, 3);
    EXPECT_EQ(menu().btnSponsor->spr->y, 390);
    EXPECT_EQ(menu().btnCredits->spr->x, 530);
    EXPECT_EQ(menu().menuStar->spr->scaleX, 1.333);
    // Check boxes lie above the buttons of the top layer.
    EXPECT_GT(Defs::GUI->getChildIndex(menu().btnSoundsVolume->spr.get()),
              Defs::GUI->getChildIndex(menu().btnSponsor->spr.get()));
}

TEST_F(MainMenu, TheSwitchBoxesStartFromTheStoredSwitches) {
    struct Case {
        int64_t sounds, music;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        startGame({{"soundVolume", c.sounds}, {"musicVolume", c.music}});
        // A ticked box means switched off, so the stored 0 gives a checked box. The credits button
        // is a check box too and takes its first state from the music switch: with sounds 1 and
        // music 0 it starts checked.
        EXPECT_EQ(menu().btnSoundsVolume->checked, c.sounds == 0);
        EXPECT_EQ(menu().btnMusicVolume->checked, c.music == 0);
        EXPECT_EQ(menu().btnCredits->checked, c.music == 0);
        stopGame();
    }
}

TEST_F(MainMenu, TheSoundBoxFlipsTheEffectsSwitch) {
    startGame();
    release(menu().btnSoundsVolume);
    // One release has to change three things together: the switch in use, the box and the stored
    // value.
    EXPECT_EQ(Defs::soundsVolume, 0);
    EXPECT_TRUE(menu().btnSoundsVolume->checked);
    EXPECT_EQ(stored("soundVolume"), 0);
    release(menu().btnSoundsVolume);
    EXPECT_EQ(Defs::soundsVolume, 1);
}

TEST_F(MainMenu, TheCreditsOpenAndCloseWithinTheMenu) {
    startGame();
    release(menu().btnCredits);
    EXPECT_TRUE(on(menu().panelCredits->spr, Defs::SKY));
    // The closing button is a child of the panel's picture, so its position is relative to the
    // panel; that is why y can be -95.
    EXPECT_EQ(menu().btnHideCredits->spr->parent(), menu().panelCredits->spr.get());
    EXPECT_EQ(menu().btnHideCredits->spr->x, 155);
    EXPECT_EQ(menu().btnHideCredits->spr->y, -95);
    EXPECT_EQ(menu().btnPlay->spr->parent(), nullptr);
    // The test does not rely on the box's first state, which follows the music switch, but
    // remembers it and compares later flips with it.
    const bool boxAfterOpening = menu().btnCredits->checked;
    // The credits lie above the decor of their layer.
    EXPECT_EQ(Defs::SKY->getChildIndex(menu().panelCredits->spr.get()), Defs::SKY->numChildren() - 1);

    release(menu().btnCredits);
    EXPECT_NE(menu().btnCredits->checked, boxAfterOpening) << "a second release flips the box";
    EXPECT_TRUE(on(menu().panelCredits->spr, Defs::SKY)) << "and changes nothing else";
    EXPECT_EQ(menu().btnPlay->spr->parent(), nullptr);

    release(menu().btnHideCredits);
    EXPECT_EQ(menu().panelCredits->spr->parent(), nullptr);
    EXPECT_EQ(menu().btnHideCredits->spr->parent(), nullptr);
    EXPECT_TRUE(on(menu().btnPlay->spr, Defs::GUI));
    EXPECT_NE(menu().btnCredits->checked, boxAfterOpening) << "closing leaves the box as it was";

    // Open credits close at every change of state.
    release(menu().btnCredits);
    // Going to another state and back must close the panel and bring the play button back, without
    // a release on the closing button.
    Defs::main->showLevelSelection();
    Defs::main->showMenu();
    EXPECT_EQ(menu().panelCredits->spr->parent(), nullptr);
    EXPECT_TRUE(on(menu().btnPlay->spr, Defs::GUI));
}

TEST_F(MainMenu, ThePlayButtonLeadsToTheLevelSelectionWithTheSwitchesOnly) {
    startGame();
    release(menu().btnPlay);
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    EXPECT_FALSE(menu().getIsShow());
    // The two switches serve both screens and therefore stay on the layer, while the rest of the
    // menu is detached.
    EXPECT_TRUE(on(menu().btnSoundsVolume->spr, Defs::GUI));
    EXPECT_TRUE(on(menu().btnMusicVolume->spr, Defs::GUI));
    for (Button* hidden : {menu().btnPlay, menu().btnFacebook, menu().btnTwitter, menu().btnSponsor})
        EXPECT_EQ(hidden->spr->parent(), nullptr);
    EXPECT_EQ(menu().btnCredits->spr->parent(), nullptr);
    EXPECT_EQ(menu().menuStar->spr->parent(), nullptr);
    EXPECT_EQ(menu().background->spr->parent(), nullptr);
}

TEST_F(MainMenu, FillerStripsFollowTheScreensShapeAndShowInEveryState) {
    startGame();
    EXPECT_EQ(menu().panelStripA, nullptr) << "the headless screen has the design shape";
    EXPECT_EQ(menu().panelStripB, nullptr);
    struct Case {
        bool wider, taller;
        double ax, ay, bx, by;
    };
    // Strip A starts at the origin and strip B at the far edge of the design area, 640 across or
    // 445 down. If both flags are set, the wider shape wins and the strips go to the sides.
    for (const Case& c : {Case{true, false, 0, 0, 640, 0}, Case{false, true, 0, 0, 0, 445},
                          Case{true, true, 0, 0, 640, 0}}) {
        // The flags must be set before the menu is constructed, since its constructor decides from
        // them whether strips exist and where they lie.
        Defs::screenXPanel = c.wider;
        Defs::screenYPanel = c.taller;
        Menu shaped;
        ASSERT_NE(shaped.panelStripA, nullptr);
        ASSERT_NE(shaped.panelStripB, nullptr);
        EXPECT_EQ(shaped.panelStripA->spr->x, c.ax);
        EXPECT_EQ(shaped.panelStripA->spr->y, c.ay);
        EXPECT_EQ(shaped.panelStripB->spr->x, c.bx);
        EXPECT_EQ(shaped.panelStripB->spr->y, c.by);
        for (uint32_t state : {Defs::GS_MENU, Defs::GS_SELECTLEVEL, Defs::GS_GAME, Defs::GS_LEVELFINISH}) {
            Defs::gui->show(state);
            EXPECT_TRUE(on(shaped.panelStripA->spr, Defs::GUI)) << state;
            EXPECT_TRUE(on(shaped.panelStripB->spr, Defs::GUI)) << state;
        }
    }
    // These flags are static and would otherwise shape the menus built by later tests.
    Defs::screenXPanel = Defs::screenYPanel = false;
}

TEST_F(MainMenu, TheStarTurnsAndTheTreesKeepSwayingWhileHidden) {
    startGame();
    // References to the live fields, so each later read sees the value left by the latest
    // update().
    auto& star = menu().menuStar->spr->rotation;
    auto& tree = menu().panelTreeLeftTop->spr->rotation;
    const double starBefore = star;
    const double treeBefore = tree;
    menu().update();
    EXPECT_EQ(star, starBefore + 1);
    EXPECT_NE(tree, treeBefore);

    Defs::main->showLevelSelection();
    double low = tree, high = tree;
    const double hiddenStar = star;
    // Runs long enough for the tree to reach both ends of its sway while hidden, which the lower
    // and upper checks then require.
    for (int k = 0; k < 400; ++k) {
        menu().update();
        low = std::min(low, tree);
        high = std::max(high, tree);
    }
    EXPECT_EQ(star, hiddenStar) << "the star rests while the menu is hidden";
    // The tree turns back near -7 and near 5, with 0.15 allowed around each end. The extra 1e-9
    // absorbs rounding from adding up many small steps.
    EXPECT_LT(low, -6.85);
    EXPECT_GE(low, -7.15 - 1e-9);
    EXPECT_GT(high, 4.85);
    EXPECT_LE(high, 5.15 + 1e-9);
    const double rightTree = menu().panelTreeRightDown->spr->rotation;
    EXPECT_GE(rightTree, -4.1 - 1e-9);
    EXPECT_LE(rightTree, 3.1 + 1e-9);
}

TEST_F(MainMenu, EachEyeBlinksForThreeFramesOnItsOwnSchedule) {
    startGame();
    // Turns the visibility per frame into lengths of runs. The overlay is the closed lid, so a
    // visible panel means a shut eye.
    struct EyeLog {
        Panel* panel;
        std::vector<int> shut, open;
        int run = 0;
        bool wasShut = true;
    };
    std::vector<EyeLog> eyes{{menu().panelGrobbleLeftEye, {}, {}}, {menu().panelGrobbleRightEye, {}, {}}};
    for (int frame = 0; frame < 900; ++frame) {
        menu().update();
        for (auto& eye : eyes) {
            const bool shut = eye.panel->spr->visible;
            // A change files the finished run under the state that just ended and starts the new
            // one at 1. Three visible frames followed by a hidden one add 3 to shut. The run still
            // going at the end is never filed, so a cut-off blink cannot spoil the checks.
            if (shut == eye.wasShut) {
                ++eye.run;
            } else {
                (eye.wasShut ? eye.shut : eye.open).push_back(eye.run);
                eye.run = 1;
                eye.wasShut = shut;
            }
        }
    }
    for (auto& eye : eyes) {
        // At most 91 open and 3 shut frames make a cycle of 94, so 900 frames leave ample room for
        // five blinks.
        ASSERT_GE(eye.shut.size(), 5u);
        // The overlay is shown from the first showing on, until the first blink ends.
        for (std::size_t k = 1; k < eye.shut.size(); ++k) EXPECT_EQ(eye.shut[k], 3);
        // Open for 1 s to 3 s between two blinks.
        for (std::size_t k = 0; k < eye.open.size(); ++k) {
            // At 30 frames a second the range is 30 to 90 frames; one more is allowed at either
            // end.
            EXPECT_GE(eye.open[k], 29);
            EXPECT_LE(eye.open[k], 91);
        }
    }
    EXPECT_NE(eyes[0].open, eyes[1].open) << "the two eyes keep schedules of their own";
}

}  // namespace
}  // namespace screens_test
