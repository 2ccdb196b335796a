// The effects and music switches, through both pairs of boxes: the main menu's (menu and level selection) and
// the in-level bar's. A tap flips the one global switch and stores it; the other pair's box shows the switch as
// it is when its screen comes up.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GameRun.h"
#include "engine/Config.h"
#include "engine/Defs.h"
#include "gui/CheckBox.h"
#include "gui/GUIInterface.h"
#include "host/display.h"

namespace {

using e2e::GameRun;
namespace at = e2e::at;

// The check box whose picture stands at a design point (shown or not).
CheckBox* boxAt(double x, double y) {
    for (const auto& box : Defs::gui->checkBoxs) {
        if (box && box->spr && std::abs(box->spr->x - x) < 0.5 && std::abs(box->spr->y - y) < 0.5) return box.get();
    }
    return nullptr;
}

enum class Where { Menu, LevelSelection, Level };
enum class Switch { Sounds, Music };

struct Case {
    const char* name;
    Where where;
    Switch which;
    double x, y;            // the box tapped
    double otherX, otherY;  // the other pair's box of the same switch
};

void goTo(GameRun& run, Where where) {
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
    if (where == Where::Menu) return;
    run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    if (where == Where::LevelSelection) return;
    run.tap(at::iconX(1), at::iconY(1));
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
}

double value(Switch which) { return which == Switch::Sounds ? Defs::soundsVolume : Defs::musicVolume; }
const std::string& key(Switch which) {
    return which == Switch::Sounds ? ConfigKeys::soundVolume : ConfigKeys::musicVolume;
}

class Switches : public ::testing::TestWithParam<Case> {};

TEST_P(Switches, ATapFlipsTheSwitchStoresItAndFlipsOnlyItsOwnBox) {
    const Case& c = GetParam();
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 9);
    goTo(run, c.where);
    if (HasFatalFailure()) return;

    CheckBox* box = boxAt(c.x, c.y);
    CheckBox* other = boxAt(c.otherX, c.otherY);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(box, other);
    ASSERT_TRUE(box->visible);
    // Switches on by default: the boxes start unchecked, on their first frame.
    ASSERT_EQ(value(c.which), 1);
    ASSERT_FALSE(box->checked);
    ASSERT_EQ(box->spr->currentFrame(), 1);

    run.tap(c.x, c.y);
    EXPECT_EQ(value(c.which), 0);
    EXPECT_EQ(e2e::storedInt(key(c.which)), 0);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(box->spr->currentFrame(), 2);
    EXPECT_FALSE(other->checked) << "the other pair's box, hidden, changes when its screen comes up";

    run.tap(c.x, c.y);
    EXPECT_EQ(value(c.which), 1);
    EXPECT_EQ(e2e::storedInt(key(c.which)), 1);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(box->spr->currentFrame(), 1);

    // Off once more, then a second start of the game reads the switch back and its boxes start checked.
    run.tap(c.x, c.y);
    ASSERT_EQ(value(c.which), 0);
    run.app.reset();
    GameRun again(folder.path(), 10);
    again.tick();
    EXPECT_EQ(value(c.which), 0);
    ASSERT_NE(boxAt(c.x, c.y), nullptr);
    EXPECT_TRUE(boxAt(c.x, c.y)->checked);
    EXPECT_TRUE(boxAt(c.otherX, c.otherY)->checked);
}

INSTANTIATE_TEST_SUITE_P(
    BothPairs, Switches,
    ::testing::Values(
        Case{"MenuSounds", Where::Menu, Switch::Sounds, at::menuSoundX, at::menuSoundY, at::barSoundX, at::barSoundY},
        Case{"MenuMusic", Where::Menu, Switch::Music, at::menuMusicX, at::menuMusicY, at::barMusicX, at::barMusicY},
        Case{"SelectionSounds", Where::LevelSelection, Switch::Sounds, at::menuSoundX, at::menuSoundY, at::barSoundX,
             at::barSoundY},
        Case{"SelectionMusic", Where::LevelSelection, Switch::Music, at::menuMusicX, at::menuMusicY, at::barMusicX,
             at::barMusicY},
        Case{"BarSounds", Where::Level, Switch::Sounds, at::barSoundX, at::barSoundY, at::menuSoundX, at::menuSoundY},
        Case{"BarMusic", Where::Level, Switch::Music, at::barMusicX, at::barMusicY, at::menuMusicX, at::menuMusicY}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A switch flipped on one screen shows in the other pair's box when that pair's screen comes up, and that box then
// flips it back; the first box shows that in turn.
struct RoundCase {
    const char* name;
    Where start;  // Menu or Level
    Switch which;
};

struct BoxPoint {
    double x, y;
};
BoxPoint boxPoint(bool bar, Switch which) {
    if (bar) return which == Switch::Sounds ? BoxPoint{at::barSoundX, at::barSoundY} : BoxPoint{at::barMusicX, at::barMusicY};
    return which == Switch::Sounds ? BoxPoint{at::menuSoundX, at::menuSoundY} : BoxPoint{at::menuMusicX, at::menuMusicY};
}

// From the level to the level selection (the menu's pair), or from the menu or the level selection into level 1.
void toOtherPair(GameRun& run, bool inLevel) {
    if (inLevel) {
        run.tap(at::barLevelsX, at::barLevelsY);
        ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
        return;
    }
    if (Defs::gameState == Defs::GS_MENU) run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    run.tap(at::iconX(1), at::iconY(1));
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
}

void expectBox(CheckBox* box, bool checked) {
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->visible);
    EXPECT_EQ(box->checked, checked);
    EXPECT_EQ(box->spr->currentFrame(), checked ? 2 : 1);
}

class SwitchesInLine : public ::testing::TestWithParam<RoundCase> {};

TEST_P(SwitchesInLine, TheOtherPairShowsTheSwitchWhenItsScreenComesUp) {
    const RoundCase& c = GetParam();
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 13);
    goTo(run, c.start);
    if (HasFatalFailure()) return;
    bool inLevel = c.start == Where::Level;
    const BoxPoint own = boxPoint(inLevel, c.which);
    const BoxPoint other = boxPoint(!inLevel, c.which);

    run.tap(own.x, own.y);
    ASSERT_EQ(value(c.which), 0);

    toOtherPair(run, inLevel);
    if (HasFatalFailure()) return;
    inLevel = !inLevel;
    // Already in the frame the screen comes up (a level's prepare frame included).
    expectBox(boxAt(other.x, other.y), true);
    run.tap(other.x, other.y);
    EXPECT_EQ(value(c.which), 1);
    EXPECT_EQ(e2e::storedInt(key(c.which)), 1);
    expectBox(boxAt(other.x, other.y), false);

    toOtherPair(run, inLevel);
    if (HasFatalFailure()) return;
    expectBox(boxAt(own.x, own.y), false);
}

INSTANTIATE_TEST_SUITE_P(BothWays, SwitchesInLine,
                         ::testing::Values(RoundCase{"MenuSounds", Where::Menu, Switch::Sounds},
                                           RoundCase{"MenuMusic", Where::Menu, Switch::Music},
                                           RoundCase{"BarSounds", Where::Level, Switch::Sounds},
                                           RoundCase{"BarMusic", Where::Level, Switch::Music}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

}  // namespace
