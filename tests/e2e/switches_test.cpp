// The effects and music switches, through both pairs of boxes: the main menu's (menu and level selection) and
// the in-level bar's. A tap flips the one global switch and stores it; only the tapped box changes its picture.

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
    EXPECT_FALSE(other->checked) << "the other pair's box keeps its own picture";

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

}  // namespace
