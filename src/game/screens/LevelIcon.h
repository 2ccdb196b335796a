#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class Clip;
class Sound;
}  // namespace host

// One tile of the level selection: the stars of the level's last win, a glow while the pointer is over it and a lock
// while the level is closed. The tiles and their numbers are drawn by the screen's background; the icon polls the
// pointer every frame instead of listening for events.
class LevelIcon {
public:
    // Pointer states kept in `state`.
    static constexpr int STATE_RELEASED = 0;  // released over the icon this frame
    static constexpr int STATE_OUT = 1;
    static constexpr int STATE_OVER = 2;
    static constexpr int STATE_HELD = 3;  // over it with the pointer held

    // Half the side of the square that counts as "over the icon", in pixels.
    static constexpr double HIT_HALF_SIZE = 13;
    static constexpr int NO_TIME = 99999;

    LevelIcon(int x, int y, std::uint32_t level, std::shared_ptr<host::Sound> sndClick,
              std::shared_ptr<host::Sound> sndOnButton, std::shared_ptr<host::Sound> sndClosedLevel);
    ~LevelIcon();
    LevelIcon(const LevelIcon&) = delete;
    LevelIcon& operator=(const LevelIcon&) = delete;

    void setActive(bool on);
    bool getActive() const { return active; }
    void setStar(int n);
    int getStar() const { return starsCount; }
    void setTime(int t);
    int getTime() const { return time; }
    void clear();
    void setValue(int score);  // the icon shows no score

    void show(bool on);
    void update();

    std::uint32_t getLevelID() const { return levelID; }
    int getStartPosX() const { return startPosX; }
    int getStartPosY() const { return startPosY; }
    int getState() const { return state; }
    const std::shared_ptr<host::Clip>& glowPicture() const { return glow; }
    const std::shared_ptr<host::Clip>& lockPicture() const { return lock; }

    // The three star pictures; star k stands at (x - 12 + 13k, y + 15).
    std::vector<std::shared_ptr<host::Clip>> spr;
    bool visible = false;

private:
    std::uint32_t levelID;
    int startPosX;
    int startPosY;
    std::shared_ptr<host::Clip> glow;
    std::shared_ptr<host::Clip> lock;
    int state = STATE_OUT;
    bool active = false;
    int starsCount = 0;
    int time = NO_TIME;
    std::shared_ptr<host::Sound> sndClick;
    std::shared_ptr<host::Sound> sndOnButton;
    std::shared_ptr<host::Sound> sndClosedLevel;
};
