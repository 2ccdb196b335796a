#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/LevelIcon.h"

namespace host {
class Sound;
}  // namespace host

class Button;
class Panel;

// The level selection: thirty icons in two blocks of three columns and five rows, a back button and, once the last
// level is won, the button to the closing scene. It also keeps each level's stored result ("levelScore",
// "levelTime" and "levelStars" followed by the level number).
class ScreenLevels {
public:
    // Levels above this one (the closing scene) have no icon and no stored result here.
    static constexpr std::uint32_t ICON_COUNT = 30;

    ScreenLevels();  // publishes Defs::screenLevels
    ~ScreenLevels();
    ScreenLevels(const ScreenLevels&) = delete;
    ScreenLevels& operator=(const ScreenLevels&) = delete;

    void load();
    void saveLevelInfo(std::uint32_t level, int score, int time, int stars);
    void clear();
    int getStarCount() const;
    int getStar(std::uint32_t level) const;
    int getTime(std::uint32_t level) const;
    int getTimeCount(int t) const;
    void setGlow();
    void show(bool on);
    void update();

    // The centre of level n's icon on the design screen.
    static int iconX(std::uint32_t level);
    static int iconY(std::uint32_t level);

    // The icon of level n is at index n - 1.
    std::vector<std::unique_ptr<LevelIcon>> sprites;
    bool visible = false;

    Panel* background = nullptr;
    Button* btnBack = nullptr;
    // Leads to the closing scene (Game::gameFinish); it shows with the icons once the last level is won.
    Button* btnGameFinish = nullptr;

private:
    std::uint32_t lastOpenIconLevel() const;

    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Sound> sndClosedLevel;
};
