/*
 * Runs the dialog of a won level as a sequence driven by update(). calcLevelScore() turns the play
 * time into a score and starts the count with its ticking sound; while isCalculate is set, the
 * badge and the stars wait, and once the count ends both animate. show(true) attaches the picture,
 * rewinds the star sequence and asks for a banner, whose result arrives later through the two
 * callbacks. The decor panels and buttons belong to the GUI and are steered here through plain
 * pointers. While the dialog is hidden, update() does nothing, so a count stands still until it is
 * shown.
 */
#include "game/screens/LevelFinishInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/Utils.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/GameSettings.h"
#include "game/screens/Decor.h"
#include "gui/GUIInterface.h"
#include "host/assets.h"
#include "host/random.h"
#include "host/services.h"

namespace {

constexpr uint32_t kTextColor = 0x331100;
// Repeats requested for the tick sound; stopTick() cuts them off when the count ends.
constexpr int kTickLoops = 50;
// Scale gained per update, so a star needs about five updates to grow from 0 to 1.
constexpr double kStarGrowth = 0.2;

// Swing bounds in degrees and steps per update of the palms and bushes.
constexpr double kLeftUpper = 5, kLeftLower = -7, kLeftStep = 0.15;
// A sweep covers 7 degrees at 0.1 a step, about 70 updates.
constexpr double kRightUpper = 3, kRightLower = -4, kRightStep = 0.1;

std::shared_ptr<host::TextField> makeText(const host::TextFormat& format, double x, double y) {
    auto text = std::make_shared<host::TextField>();
    // Work on a copy, because the format passed in may be the shared one of Defs::main and must
    // keep its own colour.
    host::TextFormat coloured = format;
    coloured.color = kTextColor;
    text->defaultTextFormat = coloured;
    text->setTextFormat(coloured);
    text->selectable = false;
    text->embedFonts = true;
    // A field of no width at x, sized about its centre, stays centred on x whatever its text.
    text->setWidth(0);
    text->x = x;
    text->y = y;
    text->setAutoSize("center");
    return text;
}

// A bit test rather than a comparison, so the answer is also true when other state bits are set.
bool isLevelFinishState() { return (Defs::gameState & Defs::GS_LEVELFINISH) != 0; }

void setDarkBackground(bool on) {
    if (Defs::game) Defs::game->drawDarkBackground(on);
}

}  // namespace

LevelFinishInfo::LevelFinishInfo() {
    auto& library = host::assets();

    spr = std::make_shared<host::Container>();
    plate = std::make_shared<host::Container>();
    plate->addChild(library.picture("gfx_levelFinishInfo"));
    spr->addChild(plate);

    // Used when Defs::main or its format is not there yet, so the dialog can still be built.
    const host::TextFormat fallback;
    txtTotalScore = makeText(Defs::main && Defs::main->format16 ? *Defs::main->format16 : fallback, 0, -8);
    spr->addChild(txtTotalScore);
    textLevelCompliteNumber = makeText(Defs::main && Defs::main->format32 ? *Defs::main->format32 : fallback, 0, -70);
    spr->addChild(textLevelCompliteNumber);

    // The stars are created at scale 0 and without a parent; update() attaches each one when its
    // turn comes and takes scale 0 as the sign that it has not started.
    const double starX[3] = {-35, 0, 35};
    for (int k = 0; k < 3; ++k) {
        starArr[k] = library.picture("gfx_levelFinishScreenStar");
        starArr[k]->x = starX[k];
        starArr[k]->y = 58;
        starArr[k]->scaleX = 0;
        starArr[k]->scaleY = 0;
    }

    // One record serves all panels, and fields not reassigned carry over. The badge is placed
    // inside spr and so moves with setPos(), while the decor that follows goes to the background
    // layer and does not.
    PanelDef panelDef;
    panelDef.group = Defs::GS_LEVELFINISH;
    panelDef.spr = library.picture("gfx_panelImproved");
    panelDef.parentFrame = spr;
    panelImproved = Defs::gui->addPanel(panelDef, {-110, -50});
    panelImproved->spr->scaleX = 0;
    panelImproved->spr->scaleY = 0;

    panelDef.parentFrame = Defs::BACKGROUND;
    auto addDecor = [&](const char* picture, double x, double y) {
        panelDef.spr = library.picture(picture);
        return Defs::gui->addPanel(panelDef, {x, y});
    };
    background = addDecor("gfx_backgroundLevelFinish", 0, 0);
    menuStar = addDecor("gfx_menuStar", 320, 100);
    menuStar->spr->scaleX = 1.333;
    menuStar->spr->scaleY = 1.333;
    panelPalmLeft = addDecor("gfx_levelFinishScreenLeftPalm", -30, 210);
    panelPalmRight = addDecor("gfx_levelFinishScreenRightPalm", 650, 240);
    panelBushRight = addDecor("gfx_levelFinishScreenBushRight", 675, 445);
    panelBushLeft = addDecor("gfx_levelFinishScreenPalmDown", -10, 445);
    panelEyeBlue = addDecor("gfx_levelFinishScreenEyeBlue", 45, 240);
    panelEyeYellow = addDecor("gfx_levelFinishScreenEyeYellow", 535, 327);

    // These buttons belong to no state group and are shown by explicit calls: the close button
    // when a banner arrives, the logo when the advertisement is closed or fails.
    ButtonDef buttonDef;
    buttonDef.group = Defs::GS_NONE;
    buttonDef.vtorika = false;
    buttonDef.scaling = false;
    buttonDef.shake = false;
    buttonDef.spr = library.picture("brindlewake_logo");
    buttonDef.parentFrame = Defs::SKY;
    buttonDef.func = [this] { goToSponsor(); };
    // Half the picture's width is taken off 320, so a logo 200 wide is placed at x 220.
    btnSponsor = Defs::gui->addButton(buttonDef, {320 - buttonDef.spr->width() / 2, 277});
    buttonDef.spr = library.picture("gfx_btnClose");
    buttonDef.parentFrame = Defs::GUI;
    buttonDef.func = [this] { hideAds(); };
    btnCloseAds = Defs::gui->addButton(buttonDef, {610, 30});

    sndTick = library.sound("snd_gameInfoTick");
    sndStar = library.sound("snd_star");
    sndAchievement = library.sound("snd_achievement");

    // The first blink comes after 0.1 to 1.1 seconds. Each eye draws its own delay, so the two do
    // not blink in step.
    panelEyeBlueOpenDelay = 0.1 + host::random();
    panelEyeYellowOpenDelay = 0.1 + host::random();
}

// The banner callbacks capture this, so they must be unsubscribed before the object goes;
// otherwise a late banner event would call into a destroyed dialog.
LevelFinishInfo::~LevelFinishInfo() {
    stopTick();
    if (Defs::admob) {
        if (bannerReceivedSubscription) Defs::admob->removeEventListener(bannerReceivedSubscription);
        if (bannerFailedSubscription) Defs::admob->removeEventListener(bannerFailedSubscription);
    }
}

void LevelFinishInfo::setPos(int x, int y) {
    spr->x = x;
    spr->y = y;
}

void LevelFinishInfo::show(bool on) {
    // A repeated call changes nothing. Without this, a second show(true) would ask for another
    // banner and start the star sequence again.
    if (on == visible) return;
    visible = on;
    if (on) {
        if (!plateFlattened) {
            Utils::rasterize(plate);
            plateFlattened = true;
        }
        Defs::SKY->addChild(spr);
        textLevelCompliteNumber->setText(Game::levelLabel(Defs::gameLevelCurrent));
        panelImproved->spr->scaleX = 0;
        panelImproved->spr->scaleY = 0;
        showAds();
        // The number of the star to pop in next, from 1 to 3; update() sets it to -1 after the
        // last one. The star count itself is not touched here and must come from showStar().
        indicatorStarsState = 1;
        for (auto& star : starArr) {
            star->scaleX = 0;
            star->scaleY = 0;
        }
    } else {
        if (auto* holder = spr->parent()) holder->removeChild(spr.get());
        for (auto& star : starArr) {
            // Only stars that were reached have spr as parent. They are detached so that the next
            // opening starts without them.
            if (star->parent() == spr.get()) {
                spr->removeChild(star.get());
                star->scaleX = 0;
            }
        }
        Utils::hideBanner();
    }
}

// Zero or less shows no stars, and more than three acts like three. A count set after the sequence
// has reached -1 has no effect until the dialog is shown again.
void LevelFinishInfo::showStar(int n) { starCount = n; }

// Prepares the badge at scale 0, so it stays invisible until the count ends. The flag also makes
// update() play the record sound at that moment.
void LevelFinishInfo::showImprovedScoreMark() {
    isPanelImprovedShowing = true;
    panelImprovedGrowingSpeed = 0.02;
    panelImproved->spr->scaleX = 0;
    panelImproved->spr->scaleY = 0;
    panelImproved->show(true);
}

void LevelFinishInfo::addLevelTime(double dt) { levelTime += dt; }

// Drops the fraction: 59.9 seconds count as 59.
int LevelFinishInfo::getLevelTime() const { return static_cast<int>(levelTime); }

// Each whole second costs one point: 120 seconds give 999 - 120 = 879, and from 999 seconds on the
// score is 0. The score is returned at once, while the display catches up through update().
int LevelFinishInfo::calcLevelScore() {
    const int score = std::max(0, MAX_SCORE - getLevelTime());
    valueTotalScore = score;
    tValueTotalScore = 0;
    // Ends a tick still running from an earlier count before its channel is replaced below;
    // otherwise that sound could no longer be stopped from here.
    stopTick();
    isCalculate = true;
    // The cast keeps the fraction: 879 points over 20 steps make 43.95 per update, not 43.
    addValueSpeed = static_cast<double>(score) / addValueTime;
    sndTickChannel = Defs::soundEngine->playSound(sndTick, 0, Defs::soundsVolume, kTickLoops);
    return score;
}

// Handles the ticking sound alone; the count moves on with update().
void LevelFinishInfo::pause(bool on) {
    if (on) {
        stopTick();
    } else if (isCalculate) {
        // Resuming without a preceding pause would otherwise leave two tick sounds running.
        stopTick();
        sndTickChannel = Defs::soundEngine->playSound(sndTick, 0, Defs::soundsVolume, kTickLoops);
    }
}

void LevelFinishInfo::restart() {
    levelTime = 0;
    stopTick();
}

void LevelFinishInfo::clearLevelTime() { levelTime = 0; }

void LevelFinishInfo::init() {
    valueTotalScore = 0;
    tValueTotalScore = 0;
    levelTime = 0;
    txtTotalScore->setText("0");
}

void LevelFinishInfo::update() {
    if (!visible) return;

    // The count. A score below the number of steps has a step below one point; it counts by one point
    // instead, so that every count ends, shows its score and lets the stars pop in.
    if (isCalculate && addValueSpeed >= 0) {
        // For 879 the step is 43.95, but truncation makes each update add 43, so the display reads
        // 43, 86 and so on to 860, and the 21st update lands on 879. A score of 10 would have a
        // step of 0.5 and uses 1 instead. A score of 0 ends on the first update.
        const double step = std::max(addValueSpeed, 1.0);
        if (std::abs(valueTotalScore - tValueTotalScore) <= step) {
            tValueTotalScore = valueTotalScore;
            setScoreText(tValueTotalScore);
            // A negative speed marks that no count is set up; calcLevelScore() sets it to zero or
            // more.
            addValueSpeed = -1;
            isCalculate = false;
            if (isPanelImprovedShowing)
                Defs::soundEngine->playSound(host::assets().sound("sfx_record_achieved"), 0, 1);
            stopTick();
        } else {
            tValueTotalScore = static_cast<int>(std::trunc(tValueTotalScore + step));
            setScoreText(tValueTotalScore);
        }
    }

    // The improved-score badge bounces in after the count.
    if (!isCalculate && isPanelImprovedShowing) {
        // The speed grows by 0.02 before each step, so from 0.02 the scale runs 0.04, 0.10, 0.18
        // and reaches about 1.08 on the ninth update. The next update finds the speed at 0.2,
        // above 0.1, and turns it into -0.1. Full size reached at a speed of 0.1 or less ends the
        // animation at exactly 1.
        auto& badge = *panelImproved->spr;
        if (panelImprovedGrowingSpeed > 0) {
            if (badge.scaleX < 1) {
                panelImprovedGrowingSpeed += panelImprovedGrowingSpeedAcc;
                badge.scaleX += panelImprovedGrowingSpeed;
                badge.scaleY += panelImprovedGrowingSpeed;
            } else if (panelImprovedGrowingSpeed <= 0.1) {
                isPanelImprovedShowing = false;
                badge.scaleX = 1;
                badge.scaleY = 1;
            } else {
                panelImprovedGrowingSpeed *= -0.5;
            }
        }
        // Tested separately instead of with else, so the badge already shrinks in the update that
        // reversed the speed.
        if (panelImprovedGrowingSpeed < 0) {
            badge.scaleX += panelImprovedGrowingSpeed;
            badge.scaleY += panelImprovedGrowingSpeed;
            panelImprovedGrowingSpeed += panelImprovedGrowingSpeedAcc;
        }
    }

    // The stars pop in one after another.
    if (!isCalculate && starCount > 0 && indicatorStarsState >= 1 && indicatorStarsState <= 3) {
        auto& star = starArr[indicatorStarsState - 1];
        // Scale 0 marks a star's first update, so its sound plays once and it is attached once.
        if (star->scaleX == 0) {
            Defs::soundEngine->playSound(sndStar, 0, 1);
            if (star->parent() != spr.get()) spr->addChild(star);
        }
        star->scaleX += kStarGrowth;
        star->scaleY += kStarGrowth;
        if (star->scaleX >= 1) {
            star->scaleX = 1;
            star->scaleY = 1;
            // With two stars the state goes 1, 2, -1; with three it goes 1, 2, 3, -1. The bound of
            // 3 keeps the index inside starArr whatever starCount holds.
            indicatorStarsState = starCount > indicatorStarsState && indicatorStarsState < 3 ? indicatorStarsState + 1 : -1;
        }
    }

    // The decor.
    decor::sway(panelPalmLeft, isPanelTreeLeftTop, kLeftUpper, kLeftLower, kLeftStep);
    decor::sway(panelPalmRight, isPanelTreeRightDown, kRightUpper, kRightLower, kRightStep);
    decor::sway(panelBushRight, isPanelBushRight, kRightUpper, kRightLower, kRightStep);
    decor::sway(panelBushLeft, isPanelBushLeft, kLeftUpper, kLeftLower, kLeftStep);
    auto& rotation = menuStar->spr->rotation;
    rotation += 1;
    // Keeps the angle below 360; a full turn takes 360 updates.
    if (rotation >= 360) rotation -= 360;

    decor::blink(panelEyeBlue, panelEyeBlueTimer, panelEyeBlueOpenDelay, panelEyeBlueIsOpen, panelEyeCloseDelay);
    decor::blink(panelEyeYellow, panelEyeYellowTimer, panelEyeYellowOpenDelay, panelEyeYellowIsOpen,
                 panelEyeCloseDelay);
}

void LevelFinishInfo::setScoreText(int value) { txtTotalScore->setText(Utils::pasteDot(std::to_string(value))); }

// May be called when nothing is playing. Dropping the channel makes a second call harmless.
void LevelFinishInfo::stopTick() {
    if (sndTickChannel) sndTickChannel->stop();
    sndTickChannel.reset();
}

void LevelFinishInfo::showAds() {
    setDarkBackground(true);
    showAdMobBanner();
}

void LevelFinishInfo::showAdMobBanner() {
    if (!Defs::admob || !Defs::admob->isSupported()) return;
    // A subscription can outlive one opening, since each callback removes just its own. The test
    // for 0 keeps a reopened dialog from subscribing twice.
    if (!bannerReceivedSubscription)
        bannerReceivedSubscription =
            Defs::admob->addEventListener(host::AdEvent::BannerReceived, [this] { funcBannerReceived(); });
    if (!bannerFailedSubscription)
        bannerFailedSubscription =
            Defs::admob->addEventListener(host::AdEvent::BannerFailed, [this] { funcBannerFailed(); });
    Defs::admob->showBanner(host::BannerSize::MediumRectangle, host::BannerPosition::MiddleCenter);
}

void LevelFinishInfo::funcBannerReceived() {
    Defs::admob->removeEventListener(bannerReceivedSubscription);
    // Back to 0, so that the next showAdMobBanner() subscribes again.
    bannerReceivedSubscription = 0;
    if (!isLevelFinishState())
        Utils::hideBanner();  // the player has moved on
    else
        btnCloseAds->show(true);
}

void LevelFinishInfo::funcBannerFailed() {
    Defs::admob->removeEventListener(bannerFailedSubscription);
    bannerFailedSubscription = 0;
    // After the player has moved on there is nothing to replace: the overlay and the logo belong to the dialog.
    if (!isLevelFinishState()) return;
    hideAds();
    btnSponsor->show(true);
}

// Ends the advertisement, whether through the close button or after a failed banner: the overlay,
// the close button and the banner go, and the logo takes their place.
void LevelFinishInfo::hideAds() {
    setDarkBackground(false);
    btnCloseAds->show(false);
    Utils::hideBanner();
    btnSponsor->show(true);
}

void LevelFinishInfo::goToSponsor() { Utils::callLink(GameSettings::storeLink); }
