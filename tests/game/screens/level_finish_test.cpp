// The level-finish dialog: the count, the badge, the stars, the decor and the advertisement.
#include <algorithm>
#include <cmath>

#include "ScreensFixture.h"
#include "engine/Utils.h"
#include "host/assets.h"
#include "host/display.h"

namespace screens_test {
namespace {

// Checks the level-finish dialog inside a whole headless game, mostly by calling its update()
// directly, so that each animation can be counted in exact updates. A test starts the game, opens
// the dialog with win(), steps it and reads scales, parents and sound channels;
// leaveForLevelSelection() closes it again before another win. Sounds are counted as channels
// added since a mark, and advertisements as calls recorded by a fake client whose events the test
// fires. The dialog, the layers and the game state are reached through the globals in Defs, which
// the fixture sets up and clears for each test.
class LevelFinish : public ScreensGame {
protected:
    // What the level play does on a win, then the dialog's own opening.
    void win(double levelTime, int stars, bool improved) {
        auto& d = dialog();
        // The time goes in first, because the score is worked out from it.
        d.levelTime = levelTime;
        d.calcLevelScore();
        if (improved) d.showImprovedScoreMark();
        d.showStar(stars);
        Defs::gameState = Defs::GS_LEVELFINISH;
        Defs::gui->show(Defs::GS_LEVELFINISH);
        // Opening comes last, when the score, the badge mark and the number of stars are already
        // set.
        d.show(true);
    }

    // Updates until the count has ended; gives the number of updates it took.
    int finishCount(int limit = 2000) {
        // The limit turns a count that never ends into a failed comparison instead of a test that
        // hangs.
        int updates = 0;
        while (dialog().isCounting() && updates < limit) {
            dialog().update();
            ++updates;
        }
        return updates;
    }

    void leaveForLevelSelection() {
        // The dialog has to be closed before the next win, since show(true) on an open dialog does
        // nothing.
        dialog().pause(true);
        dialog().show(false);
        Defs::main->showLevelSelection();
    }

    static bool shown(const Button* button, const host::Container* layer) {
        // Being shown means hanging in the given layer; the sprite's own visible flag is not
        // looked at.
        return button->spr->parent() == layer;
    }
};

TEST_F(LevelFinish, TheScoreIsNineHundredNinetyNineLessTheWholeSeconds) {
    startGame();
    struct Case {
        double time;
        int score;
    };
    // The fraction of a second is dropped, so 12.9 gives 999 - 12 = 987. From 999 seconds on the
    // score stays at 0 and does not go negative.
    for (const Case& c : {Case{0, 999}, Case{12.9, 987}, Case{41.99, 958}, Case{998.5, 1}, Case{999, 0},
                          Case{5000, 0}}) {
        dialog().levelTime = c.time;
        EXPECT_EQ(dialog().calcLevelScore(), c.score) << c.time;
        EXPECT_EQ(dialog().valueTotalScore, c.score) << c.time;
    }
    dialog().restart();
    EXPECT_EQ(dialog().levelTime, 0);
}

TEST_F(LevelFinish, TheCountClimbsByTheWholePartOfATwentiethAndAlwaysEnds) {
    startGame();
    struct Case {
        double time;
        int score, updates, first;
    };
    // The step is a twentieth of the score, rounded down, but at least 1. For 999 it is 49: twenty
    // steps reach 980 and a 21st lands on 999. For 31 it is 1, hence 31 updates, and 10 would have
    // a step of 0 without the minimum. A score of 0 still takes one update.
    for (const Case& c : {Case{0, 999, 21, 49}, Case{19.5, 980, 20, 49}, Case{959, 40, 20, 2}, Case{968, 31, 31, 1},
                          Case{989, 10, 10, 1}, Case{998, 1, 1, 1}, Case{999, 0, 1, 0}}) {
        win(c.time, 1, false);
        dialog().update();
        EXPECT_EQ(dialog().shownScore(), c.first) << c.score;
        // The update made by hand above counts too; for the scores 1 and 0 it has already ended
        // the count, and finishCount adds nothing.
        const int updates = 1 + finishCount();
        EXPECT_EQ(updates, c.updates) << c.score;
        EXPECT_EQ(dialog().shownScore(), c.score) << c.score;
        EXPECT_EQ(dialog().scoreText()->text(), std::to_string(c.score)) << c.score;
        EXPECT_FALSE(dialog().isCounting()) << c.score;
        EXPECT_EQ(dialog().tickChannel(), nullptr) << c.score << ": the tick stops with the count";
        // The stars follow every count, a count of a score below twenty included.
        for (int k = 0; k < 5; ++k) dialog().update();
        EXPECT_EQ(dialog().star(0)->scaleX, 1) << c.score;
        EXPECT_EQ(dialog().starsState(), -1) << c.score;
        leaveForLevelSelection();
    }
}

TEST_F(LevelFinish, NineHundredNinetyNineCountsInStepsOfFortyNine) {
    startGame();
    win(0, 1, false);
    std::vector<int> shownValues;
    while (dialog().isCounting()) {
        dialog().update();
        shownValues.push_back(dialog().shownScore());
    }
    ASSERT_EQ(shownValues.size(), 21u);
    // The values run from 49 to 980. A further full step would give 1029, so the last one is cut
    // to the score.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(shownValues[k], 49 * (k + 1));
    EXPECT_EQ(shownValues[20], 999);
}

TEST_F(LevelFinish, TheStarsPopFiveUpdatesEachAfterTheCount) {
    startGame();
    win(0, 3, false);
    // Marked after the opening, so that the sound of the count, which is already running, is left
    // out.
    auto mark = channelMark();
    const int countUpdates = finishCount();
    ASSERT_EQ(countUpdates, 21);
    EXPECT_EQ(channelsSince(mark).size(), 1u) << "the first star pops in the update that ends the count";
    EXPECT_EQ(dialog().star(0)->parent(), dialog().picture().get());
    // A fifth of the full size, after the first of the star's five updates.
    EXPECT_NEAR(dialog().star(0)->scaleX, 0.2, 1e-12);

    // Update by update after the count: which star pops and the scale of each.
    for (int update = 1; update <= 14; ++update) {
        mark = channelMark();
        dialog().update();
        const int popping = update / 5;  // star 0 ends in update 4, star 1 in 9, star 2 in 14
        // Updates 5 and 10 start the second and third star, each with one sound. The first star
        // started before this loop, in the update that ended the count.
        const bool starts = update % 5 == 0;
        EXPECT_EQ(channelsSince(mark).size(), starts ? 1u : 0u) << update;
        if (update % 5 == 4) {
            EXPECT_EQ(dialog().star(popping)->scaleX, 1) << update;
        }
        if (starts) {
            EXPECT_EQ(dialog().star(popping)->parent(), dialog().picture().get()) << update;
        }
    }
    EXPECT_EQ(dialog().starsState(), -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(dialog().star(k)->scaleX, 1);
        EXPECT_EQ(dialog().star(k)->scaleY, 1);
    }
    mark = channelMark();
    dialog().update();
    EXPECT_TRUE(channelsSince(mark).empty());
}

TEST_F(LevelFinish, FewerStarsEarnedPopFewerStars) {
    startGame();
    win(0, 2, false);
    // 21 updates for the count and 15 more, time enough for three stars, so a third one would show
    // if it popped by mistake.
    for (int k = 0; k < 21 + 15; ++k) dialog().update();
    EXPECT_EQ(dialog().star(1)->scaleX, 1);
    // A star that was not earned keeps scale 0 and is never put on the picture.
    EXPECT_EQ(dialog().star(2)->scaleX, 0);
    EXPECT_EQ(dialog().star(2)->parent(), nullptr);

    // Closing takes the stars off; the next opening pops them from nothing again.
    leaveForLevelSelection();
    EXPECT_EQ(dialog().star(0)->parent(), nullptr);
    EXPECT_EQ(dialog().star(0)->scaleX, 0);
}

TEST_F(LevelFinish, TheBadgeBouncesAndSettlesAtOneInItsTwentyFourthUpdate) {
    startGame();
    win(0, 1, true);
    auto& badge = *dialog().panelImproved->spr;
    // A score of 999 needs 21 updates, so after 20 the count is one short of its end.
    for (int k = 0; k < 20; ++k) dialog().update();
    EXPECT_EQ(badge.scaleX, 0) << "the badge waits for the count";
    std::vector<double> scales;
    auto mark = channelMark();
    dialog().update();  // ends the count: the record sound, the first star and the badge's first update
    EXPECT_EQ(channelsSince(mark).size(), 2u);
    // The first scale is stored before the loop, so scales[k] belongs to the badge's update k + 1
    // and scales[8] to its ninth.
    scales.push_back(badge.scaleX);
    while (dialog().isBadgeAnimating() && scales.size() < 100) {
        dialog().update();
        scales.push_back(badge.scaleX);
    }
    ASSERT_EQ(scales.size(), 24u);
    EXPECT_NEAR(scales[8], 1.08, 1e-9);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.08, 1e-9);
    // The search starts after the peak, because the small scales of the rise would satisfy the
    // bound by themselves. The badge has to shrink below 0.79 again before it settles.
    EXPECT_LT(*std::min_element(scales.begin() + 9, scales.end()), 0.79);
    // Exactly 1, with no tolerance: the last update must land on the final size and not merely
    // come near it.
    EXPECT_EQ(scales[23], 1);
    EXPECT_EQ(badge.scaleY, 1);
    dialog().update();
    EXPECT_EQ(badge.scaleX, 1);
}

TEST_F(LevelFinish, WithoutAnImprovedScoreTheBadgeStaysHidden) {
    startGame();
    win(0, 1, false);
    auto mark = channelMark();
    finishCount();
    EXPECT_EQ(channelsSince(mark).size(), 1u) << "the star, no record sound";
    // Longer than the badge's 24 updates, so one that had started would be visible by now.
    for (int k = 0; k < 30; ++k) dialog().update();
    EXPECT_EQ(dialog().panelImproved->spr->scaleX, 0);
}

TEST_F(LevelFinish, LeavingDuringTheCountStopsTheTick) {
    startGame();
    win(0, 3, false);
    // Fetched before leaving, because the dialog gives no tick channel afterwards and the old one
    // must still be asked whether it plays.
    const auto tick = dialog().tickChannel();
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isPlaying());
    // Five of the 21 updates, so the dialog is left in the middle of its count.
    for (int k = 0; k < 5; ++k) dialog().update();
    leaveForLevelSelection();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_EQ(dialog().tickChannel(), nullptr);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().picture()->parent(), nullptr);
    const int shownWhenLeft = dialog().shownScore();
    dialog().update();
    EXPECT_EQ(dialog().shownScore(), shownWhenLeft) << "the unfinished count shows nothing more";

    // The next win starts a count of its own.
    win(100, 1, false);
    // 999 - 100 = 899, with nothing carried over from the count that was broken off.
    EXPECT_EQ(dialog().valueTotalScore, 899);
    EXPECT_TRUE(dialog().tickChannel() && dialog().tickChannel()->isPlaying());
}

TEST_F(LevelFinish, WithEffectsOffTheDialogRunsSilently) {
    // startGame stores this value before it builds the engine, so the game starts with its effects
    // off.
    startGame({{"soundVolume", int64_t{0}}});
    ASSERT_EQ(Defs::soundsVolume, 0);
    win(0, 3, true);
    EXPECT_EQ(dialog().tickChannel(), nullptr);
    const auto mark = channelMark();
    // Enough for everything: the count ends in update 21, the third star in 35 and the badge in
    // 44.
    for (int k = 0; k < 60; ++k) dialog().update();
    EXPECT_TRUE(channelsSince(mark).empty());
    EXPECT_EQ(dialog().starsState(), -1);
    EXPECT_EQ(dialog().panelImproved->spr->scaleX, 1);
    // Resuming must not start the tick either.
    dialog().pause(false);
    EXPECT_EQ(dialog().tickChannel(), nullptr);
}

TEST_F(LevelFinish, TheLabelNamesTheWorldAndThePlace) {
    startGame();
    struct Case {
        std::uint32_t level;
        const char* label;
    };
    // A world has 15 levels. The world is (level - 1) / 15 + 1 and the place (level - 1) % 15 + 1,
    // so 15 is still 1-15, 16 becomes 2-1 and 30 is 2-15.
    for (const Case& c : {Case{1, "1-1"}, Case{15, "1-15"}, Case{16, "2-1"}, Case{30, "2-15"}}) {
        Defs::gameLevelCurrent = c.level;
        win(0, 1, false);
        EXPECT_EQ(dialog().levelLabel()->text(), c.label);
        leaveForLevelSelection();
    }
}

TEST_F(LevelFinish, OpeningTwiceDoesNothingTheSecondTime) {
    startGame();
    win(0, 1, false);
    // One update past the count, with the first star still growing, so a pop that began anew would
    // change its scale.
    for (int k = 0; k < 22; ++k) dialog().update();
    const double starScale = dialog().star(0)->scaleX;
    const int children = Defs::SKY->numChildren();
    dialog().show(true);
    EXPECT_EQ(dialog().star(0)->scaleX, starScale);
    EXPECT_EQ(Defs::SKY->numChildren(), children);
}

TEST_F(LevelFinish, TheDecorSwingsTurnsAndBlinks) {
    startGame();
    win(0, 1, false);
    // References to the live sprites, so each pass of the loop reads the values that the update
    // has just set.
    auto& palm = dialog().panelPalmLeft->spr->rotation;
    auto& bush = dialog().panelBushRight->spr->rotation;
    auto& eye = dialog().panelEyeBlue->spr->visible;
    double palmLow = 0, palmHigh = 0, bushLow = 0, bushHigh = 0;
    std::vector<int> shutRuns;
    int run = 0;
    for (int k = 1; k <= 600; ++k) {
        dialog().update();
        palmLow = std::min(palmLow, palm), palmHigh = std::max(palmHigh, palm);
        bushLow = std::min(bushLow, bush), bushHigh = std::max(bushHigh, bush);
        // The overlay is the shut eye. A run counts the updates in a row that show it and is
        // stored when the eye opens; a run still going after the last update is not stored.
        if (eye) {
            ++run;
        } else if (run) {
            shutRuns.push_back(run);
            run = 0;
        }
        EXPECT_GE(dialog().menuStar->spr->rotation, 0);
        EXPECT_LT(dialog().menuStar->spr->rotation, 360);
    }
    // One degree per update, wrapped at 360, which leaves 240 after 600 updates.
    EXPECT_EQ(dialog().menuStar->spr->rotation, 600 % 360);
    // The swing is not symmetric: the left palm goes to about -7 one way and 5 the other, and may
    // pass neither by more than 0.15.
    EXPECT_LT(palmLow, -6.8);
    EXPECT_GT(palmLow, -7.15 - 1e-9);
    EXPECT_GT(palmHigh, 4.8);
    EXPECT_LT(palmHigh, 5.15 + 1e-9);
    EXPECT_LT(bushLow, -3.85);
    EXPECT_GT(bushHigh, 2.9);
    // The first run is left out below, so four runs leave at least three blinks to compare.
    ASSERT_GE(shutRuns.size(), 4u);
    // The overlay shows from the state change on until its first shut phase ends; later blinks last 3 updates.
    for (std::size_t k = 1; k < shutRuns.size(); ++k) EXPECT_EQ(shutRuns[k], 3) << k;
}

// The advertisement on the ad client's test double.
TEST_F(LevelFinish, ASupportedBannerThatArrivesGetsItsCloseButton) {
    startGame({}, Ads::Supported);
    win(0, 1, false);
    EXPECT_TRUE(Defs::game->isAllShadow);
    ASSERT_FALSE(adClient->calls.empty());
    EXPECT_EQ(adClient->calls.back(), "showBanner MediumRectangle MiddleCenter");
    // Asking for a banner is not enough: the close button waits until the banner has arrived.
    EXPECT_FALSE(shown(dialog().btnCloseAds, Defs::GUI.get()));

    adClient->fireEvent(host::AdEvent::BannerReceived);
    EXPECT_TRUE(shown(dialog().btnCloseAds, Defs::GUI.get()));
    EXPECT_FALSE(shown(dialog().btnSponsor, Defs::SKY.get()));
    EXPECT_TRUE(Defs::game->isAllShadow);

    host::Event release;
    release.type = host::EventType::MouseUp;
    dialog().btnCloseAds->click(release);
    EXPECT_FALSE(Defs::game->isAllShadow);
    EXPECT_FALSE(shown(dialog().btnCloseAds, Defs::GUI.get()));
    EXPECT_TRUE(shown(dialog().btnSponsor, Defs::SKY.get()));
    EXPECT_EQ(adClient->calls.back(), "hideBanner");

    // Every opening darkens the screen and asks again.
    leaveForLevelSelection();
    // Cleared so that the count below sees the second opening alone, which must ask exactly once.
    adClient->calls.clear();
    win(0, 1, false);
    EXPECT_TRUE(Defs::game->isAllShadow);
    EXPECT_EQ(std::count(adClient->calls.begin(), adClient->calls.end(), "showBanner MediumRectangle MiddleCenter"),
              1);
}

TEST_F(LevelFinish, ABannerThatFailsGivesWayToThePublisherLogo) {
    startGame({}, Ads::Supported);
    win(0, 1, false);
    adClient->fireEvent(host::AdEvent::BannerFailed);
    EXPECT_FALSE(Defs::game->isAllShadow);
    EXPECT_TRUE(shown(dialog().btnSponsor, Defs::SKY.get()));
    EXPECT_FALSE(shown(dialog().btnCloseAds, Defs::GUI.get()));
    EXPECT_EQ(adClient->calls.back(), "hideBanner");
    // x is the left edge, so half the width is added to get the middle.
    const double logoCentre = dialog().btnSponsor->spr->x + dialog().btnSponsor->spr->width() / 2;
    EXPECT_NEAR(logoCentre, 320, 1e-9);
    EXPECT_EQ(dialog().btnSponsor->spr->y, 277);

    // The buttons of the dialog vanish at the next change of state.
    leaveForLevelSelection();
    EXPECT_FALSE(shown(dialog().btnSponsor, Defs::SKY.get()));
}

TEST_F(LevelFinish, ABannerArrivingAfterThePlayerLeftIsHiddenAtOnce) {
    startGame({}, Ads::Supported);
    win(0, 1, false);
    leaveForLevelSelection();
    adClient->calls.clear();
    // The dialog still listens after it has closed. A late banner must be answered with a hide, or
    // it would cover the level selection.
    adClient->fireEvent(host::AdEvent::BannerReceived);
    ASSERT_EQ(adClient->calls.size(), 1u);
    EXPECT_EQ(adClient->calls[0], "hideBanner");
    EXPECT_FALSE(shown(dialog().btnCloseAds, Defs::GUI.get()));

    // A failure after leaving puts nothing of the dialog on the level selection.
    adClient->fireEvent(host::AdEvent::BannerFailed);
    EXPECT_FALSE(shown(dialog().btnSponsor, Defs::SKY.get()));
}

TEST_F(LevelFinish, WithoutAdSupportOpeningOnlyDarkensTheScreen) {
    startGame({}, Ads::Unsupported);
    win(0, 1, false);
    EXPECT_TRUE(Defs::game->isAllShadow);
    EXPECT_TRUE(adClient->calls.empty());
    // On an unsupported device the dialog does not even register for banner events, so none can
    // bring up a button later.
    EXPECT_FALSE(adClient->hasEventListener(host::AdEvent::BannerReceived));
    EXPECT_FALSE(shown(dialog().btnCloseAds, Defs::GUI.get()));
    EXPECT_FALSE(shown(dialog().btnSponsor, Defs::SKY.get()));
    leaveForLevelSelection();
    EXPECT_TRUE(adClient->calls.empty()) << "closing hides no banner on an unsupported device";
}

TEST_F(LevelFinish, ThePlateIsFlattenedAtTheFirstOpeningIntoThePixelsOfItsPicture) {
    startGame();
    // The cast gives null when the first child is no container, and the assertion then stops the
    // test before the pointer is used.
    auto plate = std::dynamic_pointer_cast<host::Container>(dialog().picture()->getChildAt(0));
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->numChildren(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Bitmap>(plate->getChildAt(0)), nullptr) << "not flattened before";

    win(20, 3, false);
    ASSERT_EQ(plate->numChildren(), 1);
    auto flat = std::dynamic_pointer_cast<host::Bitmap>(plate->getChildAt(0));
    ASSERT_NE(flat, nullptr);
    // the picture flattened alone, as the dialog's own container held it before its texts came
    auto alone = std::make_shared<host::Container>();
    alone->addChild(host::assets().picture("gfx_levelFinishInfo"));
    auto want = Utils::rasterize(alone);
    ASSERT_NE(want, nullptr);
    // The position is compared as well as the pixels, since flattening may place the bitmap away
    // from the origin.
    EXPECT_EQ(flat->x, want->x);
    EXPECT_EQ(flat->y, want->y);
    const host::BitmapData& a = *flat->bitmapData;
    const host::BitmapData& b = *want->bitmapData;
    ASSERT_EQ(a.pixelWidth(), b.pixelWidth());
    ASSERT_EQ(a.pixelHeight(), b.pixelHeight());
    // The sizes have been asserted equal, so this one pixel count is right for both buffers and
    // the comparison stays inside them.
    const size_t n = static_cast<size_t>(a.pixelWidth()) * a.pixelHeight();
    EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + n, b.pixels()));

    // later openings keep the same bitmap
    leaveForLevelSelection();
    win(20, 3, false);
    // Compares pointers, not pixels: a plate flattened a second time would be a new bitmap and
    // fail even if it looked the same.
    EXPECT_EQ(plate->getChildAt(0), flat);
}

}  // namespace
}  // namespace screens_test
