#pragma once

#include <cstdint>
#include <memory>

namespace host {
class Clip;
class Container;
class Sound;
class SoundChannel;
class TextField;
}  // namespace host

class Button;
class Panel;

// The dialog that closes a won level: the level label, the score counted up from 0 with a ticking sound, one to three
// stars popping in, a bouncing badge for an improved score, and a banner advertisement behind a dark overlay, on a
// screen of decor (background, turning star, swaying palms and bushes, blinking eyes). It also keeps the level's
// play time, from which the score is computed.
class LevelFinishInfo {
public:
    static constexpr int MAX_SCORE = 999;

    LevelFinishInfo();
    ~LevelFinishInfo();
    LevelFinishInfo(const LevelFinishInfo&) = delete;
    LevelFinishInfo& operator=(const LevelFinishInfo&) = delete;

    void setPos(int x, int y);
    void show(bool on);
    void showStar(int n);
    void showImprovedScoreMark();
    void update();
    void addLevelTime(double dt);
    int getLevelTime() const;
    int calcLevelScore();
    void pause(bool on);
    void restart();
    void clearLevelTime();
    void init();

    int valueTotalScore = 0;  // the count's target
    double levelTime = 0;     // seconds of play of the current level

    // Read-only views of the dialog's state.
    bool isVisible() const { return visible; }
    bool isCounting() const { return isCalculate; }
    int shownScore() const { return tValueTotalScore; }
    int getStarCount() const { return starCount; }
    int starsState() const { return indicatorStarsState; }
    bool isBadgeAnimating() const { return isPanelImprovedShowing; }
    const std::shared_ptr<host::SoundChannel>& tickChannel() const { return sndTickChannel; }
    const std::shared_ptr<host::Container>& picture() const { return spr; }
    const std::shared_ptr<host::TextField>& scoreText() const { return txtTotalScore; }
    const std::shared_ptr<host::TextField>& levelLabel() const { return textLevelCompliteNumber; }
    const std::shared_ptr<host::Clip>& star(int k) const { return starArr[k]; }

    Panel* panelImproved = nullptr;
    Panel* background = nullptr;
    Panel* menuStar = nullptr;
    Panel* panelPalmLeft = nullptr;
    Panel* panelPalmRight = nullptr;
    Panel* panelBushRight = nullptr;
    Panel* panelBushLeft = nullptr;
    Panel* panelEyeBlue = nullptr;
    Panel* panelEyeYellow = nullptr;
    Button* btnSponsor = nullptr;
    Button* btnCloseAds = nullptr;

private:
    void showAds();
    void showAdMobBanner();
    void funcBannerFailed();
    void funcBannerReceived();
    void hideAds();
    void goToSponsor();
    void setScoreText(int value);
    void stopTick();

    int tValueTotalScore = 0;
    bool visible = false;
    int starCount = 0;
    bool isCalculate = false;
    double addValueSpeed = -1;
    int addValueTime = 20;
    std::shared_ptr<host::SoundChannel> sndTickChannel;
    double panelEyeBlueTimer = 0;
    double panelEyeYellowTimer = 0;
    double panelEyeBlueOpenDelay = 0;
    double panelEyeYellowOpenDelay = 0;
    double panelEyeCloseDelay = 0.1;
    bool panelEyeBlueIsOpen = true;
    bool panelEyeYellowIsOpen = true;
    int indicatorStarsState = 0;
    bool isPanelTreeLeftTop = false;
    bool isPanelTreeRightDown = false;
    bool isPanelBushRight = false;
    bool isPanelBushLeft = false;
    bool isPanelImprovedShowing = false;
    double panelImprovedGrowingSpeed = 0;
    double panelImprovedGrowingSpeedAcc = 0.02;
    // The ad client's subscriptions of this dialog, 0 when none.
    std::uint64_t bannerReceivedSubscription = 0;
    std::uint64_t bannerFailedSubscription = 0;

    std::shared_ptr<host::Container> spr;
    // The dialog's picture, the bottom child of spr, flattened into one bitmap when the dialog first opens.
    std::shared_ptr<host::Container> plate;
    bool plateFlattened = false;
    std::shared_ptr<host::TextField> txtTotalScore;
    std::shared_ptr<host::TextField> textLevelCompliteNumber;
    std::shared_ptr<host::Clip> starArr[3];
    std::shared_ptr<host::Sound> sndTick;
    std::shared_ptr<host::Sound> sndStar;
    std::shared_ptr<host::Sound> sndAchievement;
};
