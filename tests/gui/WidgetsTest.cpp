// Panel, Button and CheckBox driven by pointer releases on a headless stage.
#include <gtest/gtest.h>

#include <vector>

#include "GuiFixture.h"
#include "host/audio.h"

namespace {

// Drives buttons and check boxes with pointer releases at stage points and checks their callbacks,
// sounds and frames. A test adds widgets from records, calls enter() to bring those of a matching
// group onto the layer, and then releases the pointer over or beside their pictures. A release
// counts only after that show, and the click sound starts before the widget's callback runs.
// Defs::gameState, Defs::soundsVolume and the sound engine are shared with the widgets, so
// callbacks that change them affect the releases that follow.
class Widgets : public GuiFixture {
protected:
    // Leaves parentFrame at the record's default, which does give a button a container; a check
    // box has to be given one, as addBox does.
    Button* addButton(uint32_t group, double x, double y, std::function<void()> func) {
        ButtonDef def;
        def.group = group;
        def.spr = square(2);
        def.func = std::move(func);
        return gui->addButton(def, {x, y});
    }

    CheckBox* addBox(uint32_t group, double x, double y, bool checked, std::function<void()> func) {
        CheckBoxDef def;
        def.group = group;
        def.parentFrame = guiLayer;
        def.spr = square(2);
        def.checked = checked;
        def.func = std::move(func);
        return gui->addCheckBox(def, {x, y});
    }

    // Switches the game state as the controller does: the state, then the registry's show.
    void enter(uint32_t state) {
        // The toggling callbacks further down read gameState to choose where to go next, so the
        // state has to be stored as well as shown.
        Defs::gameState = state;
        gui->show(state);
    }
};

TEST_F(Widgets, ButtonReleasePlaysItsClickFromAFractionOfAMillisecondThenCallsBack) {
    std::size_t playedBeforeCallback = 0;
    double startOfClick = -1;
    int calls = 0;
    // Samples the sound engine from inside the callback: a count of 1 there proves that the click
    // was started before the callback and not after it.
    Button* button = addButton(Defs::GS_MENU, 100, 100, [&] {
        playedBeforeCallback = effectsPlayed();
        // back() on an empty list is undefined, so startOfClick keeps its -1 when no sound exists,
        // and the range check then fails cleanly.
        if (!soundEngine->sounds.empty()) startOfClick = soundEngine->sounds.back()->position();
        ++calls;
    });
    // A null callback gives an empty std::function, and calling one throws, so the button has to
    // test it first.
    addButton(Defs::GS_MENU, 200, 100, nullptr);
    enter(Defs::GS_MENU);
    // Moved off frame 1 so that the return to it on release can be seen.
    button->spr->gotoAndStop(2);

    releaseAt(120, 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(playedBeforeCallback, 1u);
    EXPECT_NEAR(startOfClick, 0.1, 0.05);
    EXPECT_EQ(button->spr->currentFrame(), 1);
    ASSERT_EQ(effectsPlayed(), 1u);
    EXPECT_DOUBLE_EQ(soundEngine->sounds.back()->volume(), 1);

    // Without a callback the click still sounds.
    releaseAt(220, 120);
    EXPECT_EQ(effectsPlayed(), 2u);

    // A release beside the pictures reaches no widget.
    releaseAt(160, 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(effectsPlayed(), 2u);
}

TEST_F(Widgets, ReleaseOverAChildOfTheButtonsPictureCounts) {
    int calls = 0;
    Button* button = addButton(Defs::GS_MENU, 100, 100, [&] { ++calls; });
    auto badge = square();
    badge->x = 50;  // sticks out to the right of the button's own square
    button->spr->addChild(badge);
    enter(Defs::GS_MENU);
    // 170 lies 70 to the right of the button's position and 20 into the badge, so only the child
    // can catch this release.
    releaseAt(170, 110);
    EXPECT_EQ(calls, 1);
}

TEST_F(Widgets, HiddenWidgetsIgnoreReleasesAndShowingTwiceRegistersOneListener) {
    int buttonCalls = 0, boxCalls = 0;
    Button* button = addButton(Defs::GS_MENU, 100, 100, [&] { ++buttonCalls; });
    CheckBox* box = addBox(Defs::GS_MENU, 200, 100, false, [&] { ++boxCalls; });
    // Both widgets belong to GS_MENU, so this state keeps them off the layer.
    enter(Defs::GS_GAME);
    releaseAt(120, 120);
    releaseAt(220, 120);
    EXPECT_EQ(buttonCalls, 0);
    EXPECT_EQ(boxCalls, 0);
    EXPECT_EQ(effectsPlayed(), 0u);

    enter(Defs::GS_MENU);
    // Shows both widgets again, directly and then through the registry. A listener added by each
    // show would push the counts below above 1.
    button->show(true);
    box->show(true);
    enter(Defs::GS_MENU);
    releaseAt(120, 120);
    releaseAt(220, 120);
    EXPECT_EQ(buttonCalls, 1);
    EXPECT_EQ(boxCalls, 1);
}

TEST_F(Widgets, CheckBoxFlipsSetsItsFrameAndSoundsBeforeItsCallback) {
    for (bool initially : {false, true}) {
        SCOPED_TRACE(testing::Message() << "checked " << initially);
        struct Seen {
            bool checked;
            int frame;
            std::size_t played;
            double start;
        };
        std::vector<Seen> seen;
        // Declared before it is assigned because the callback refers to it; by the time a release
        // runs the callback, it points to the finished box.
        CheckBox* box = nullptr;
        box = addBox(Defs::GS_MENU, 100, 100, initially, [&] {
            seen.push_back({box->checked, box->spr->currentFrame(), effectsPlayed(),
                            soundEngine->sounds.empty() ? -1.0 : soundEngine->sounds.back()->position()});
        });
        // Both passes expect their first release to be the first effect, so sounds left from the
        // earlier pass have to go.
        soundEngine->clear();
        enter(Defs::GS_MENU);
        EXPECT_EQ(box->spr->currentFrame(), initially ? 2 : 1);

        releaseAt(120, 120);
        releaseAt(120, 120);
        // Each entry was recorded inside the callback, so it shows the box already flipped.
        // Starting unchecked, the first release gives checked and frame 2, the second gives
        // unchecked and frame 1.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].checked, !initially);
        EXPECT_EQ(seen[0].frame, initially ? 1 : 2);
        EXPECT_EQ(seen[0].played, 1u);
        EXPECT_NEAR(seen[0].start, 0.2, 0.05);
        EXPECT_EQ(seen[1].checked, initially);
        EXPECT_EQ(seen[1].frame, initially ? 2 : 1);
        EXPECT_EQ(seen[1].played, 2u);

        // The state and its frame survive hiding and showing.
        enter(Defs::GS_GAME);
        // Puts the picture on the wrong frame while hidden; the next show must derive the frame
        // from the checked state again.
        box->spr->gotoAndStop(initially ? 1 : 2);
        enter(Defs::GS_MENU);
        EXPECT_EQ(box->spr->currentFrame(), initially ? 2 : 1);
        enter(Defs::GS_NONE);
        box->show(false);
    }
}

// The effects switch: the click is chosen with the switch as it was before the callback flips it.
TEST_F(Widgets, SoundSwitchBoxSoundsWhenTurningEffectsOffAndNotWhenTurningThemOn) {
    ASSERT_EQ(Defs::soundsVolume, 1);
    CheckBox* box = addBox(Defs::GS_MENU, 100, 100, true, [] { Defs::soundEngine->soundsVolumeReverse(); });
    enter(Defs::GS_MENU);

    releaseAt(120, 120);
    EXPECT_EQ(Defs::soundsVolume, 0);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(effectsPlayed(), 1u);

    // The volume is still 0 when the click is chosen, so this release is silent and the count
    // stays at 1; its callback then turns effects on, and the third release sounds again.
    releaseAt(120, 120);
    EXPECT_EQ(Defs::soundsVolume, 1);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(effectsPlayed(), 1u);

    releaseAt(120, 120);
    EXPECT_EQ(effectsPlayed(), 2u);
}

TEST_F(Widgets, SetCheckedSetsTheFrameAndSoundsButNeverCallsBack) {
    int calls = 0;
    CheckBox* box = addBox(Defs::GS_MENU, 100, 100, true, [&] { ++calls; });
    // Starts with the value the box already has and repeats false, so setting an unchanged value
    // must sound as well.
    for (bool value : {true, false, false, true}) {
        const std::size_t before = effectsPlayed();
        box->setChecked(value);
        EXPECT_EQ(box->checked, value);
        EXPECT_EQ(box->spr->currentFrame(), value ? 2 : 1);
        EXPECT_EQ(effectsPlayed(), before + 1);
    }
    EXPECT_EQ(calls, 0);
}

// A callback that changes the state hides (and here shows again) the very widget whose release is
// being delivered: the release must run the callback once, and the widget must go on working.
TEST_F(Widgets, CallbackChangingTheStateDuringItsOwnReleaseRunsOnce) {
    int stayCalls = 0, leaveCalls = 0, beneathCalls = 0, boxCalls = 0;
    CheckBox* box = nullptr;
    Button* stay = addButton(Defs::GS_MENU | Defs::GS_GAME, 100, 100, [&] {
        ++stayCalls;
        // Toggles between the two states. A release handled twice would end in the state it
        // started from with a count of 2.
        enter(Defs::gameState == Defs::GS_MENU ? Defs::GS_GAME : Defs::GS_MENU);
    });
    // Shown only in GS_GAME, right beneath the leaving button: the release that enters GS_GAME is
    // not delivered to it.
    addButton(Defs::GS_GAME, 200, 100, [&] { ++beneathCalls; });
    Button* leave = addButton(Defs::GS_MENU, 200, 100, [&] {
        ++leaveCalls;
        enter(Defs::GS_GAME);
    });
    box = addBox(Defs::GS_MENU | Defs::GS_GAME, 300, 100, false, [&] {
        ++boxCalls;
        enter(Defs::gameState == Defs::GS_MENU ? Defs::GS_GAME : Defs::GS_MENU);
    });
    enter(Defs::GS_MENU);

    releaseAt(120, 120);
    EXPECT_EQ(stayCalls, 1);
    EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_TRUE(onLayer(stay->spr));
    releaseAt(120, 120);
    EXPECT_EQ(stayCalls, 2);
    EXPECT_EQ(Defs::gameState, Defs::GS_MENU);

    releaseAt(220, 120);
    EXPECT_EQ(leaveCalls, 1);
    EXPECT_EQ(beneathCalls, 0);
    EXPECT_FALSE(onLayer(leave->spr));
    // Same point again, and now the button beneath does answer: it missed the earlier release
    // because of when it was shown, not where it lies.
    releaseAt(220, 120);
    EXPECT_EQ(leaveCalls, 1);
    EXPECT_EQ(beneathCalls, 1);

    enter(Defs::GS_MENU);
    // A doubled delivery would flip the box twice and leave it unchecked, so the checked state is
    // tested along with the count.
    releaseAt(320, 120);
    EXPECT_EQ(boxCalls, 1);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(box->spr->currentFrame(), 2);
    releaseAt(320, 120);
    EXPECT_EQ(boxCalls, 2);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(box->spr->currentFrame(), 1);
}

TEST_F(Widgets, HidingAShownWidgetResetsTheCursor) {
    Button* button = addButton(Defs::GS_MENU, 100, 100, nullptr);
    CheckBox* box = addBox(Defs::GS_MENU, 200, 100, false, [] {});
    enter(Defs::GS_MENU);
    for (Item* item : std::vector<Item*>{button, box}) {
        // Set anew for each widget, as hiding the first one leaves an arrow that would let the
        // second pass unnoticed.
        app->stage().setCursor("button");
        item->show(false);
        EXPECT_EQ(app->stage().cursor(), "arrow");
    }
}

TEST_F(Widgets, WidgetWithoutAContainerStaysOffTheTree) {
    PanelDef panelDef;
    panelDef.spr = square();
    CheckBoxDef boxDef;
    boxDef.spr = square(2);
    ButtonDef buttonDef;
    // Cleared explicitly because a button record comes with a container, while the panel and check
    // box records start without one.
    buttonDef.parentFrame = nullptr;
    buttonDef.spr = square();
    Panel* panel = gui->addPanel(panelDef, {0, 0});
    CheckBox* box = gui->addCheckBox(boxDef, {0, 0});
    Button* button = gui->addButton(buttonDef, {0, 0});
    // The show must cope with having no parent to add the pictures to.
    gui->show(0);
    EXPECT_FALSE(onLayer(panel->spr));
    EXPECT_FALSE(onLayer(box->spr));
    EXPECT_FALSE(onLayer(button->spr));
}

}  // namespace
