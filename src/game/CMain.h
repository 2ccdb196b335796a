#pragma once
// The game controller: created once by CEngine and published as Defs::main. Its constructor
// creates every manager and screen in a fixed order and owns the text formats of the game.

#include <cstdint>
#include <memory>
#include <string>

#include "host/display.h"

class MapManager;
class ScreenLevels;
class Menu;
class Game;

class CMain {
public:
    CMain();
    ~CMain();

    CMain(const CMain&) = delete;
    CMain& operator=(const CMain&) = delete;

    std::unique_ptr<MapManager> mapManager;
    std::unique_ptr<ScreenLevels> screenLevels;

    // Text formats: the game font in white. formatButton is the same object as format32,
    // formatHint the same object as format16.
    std::shared_ptr<host::TextFormat> formatButton;
    std::shared_ptr<host::TextFormat> formatHint;
    std::shared_ptr<host::TextFormat> format14;  // 21 pt
    std::shared_ptr<host::TextFormat> format16;  // 23 pt
    std::shared_ptr<host::TextFormat> format18;  // 25 pt
    std::shared_ptr<host::TextFormat> format20;  // 27 pt
    std::shared_ptr<host::TextFormat> format25;  // 32 pt
    std::shared_ptr<host::TextFormat> format32;  // 39 pt
    std::shared_ptr<host::TextFormat> format50;  // 60 pt
    // Name of the embedded font asset every format uses ("fnt_gameFont").
    std::string fntGame;

    std::unique_ptr<Menu> menu;
    std::unique_ptr<Game> game;

    void init();
    void update();
    void showMenu();
    void showLevelSelection();
    void loadMap(uint32_t level = 0);
    void levelClear();
    void pause(bool on, bool second = false);
    void worldActive(bool on);
    void newGame(bool loadFirst = true);
    // Brings the picture of every sound and music switch box into line with its switch. The menu's pair and the
    // in-level bar's pair flip only on their own releases, so each screen that shows a pair calls this first.
    void alignSwitchBoxes();

    // Facilities nothing in the game calls.
    void gameContinue();
    void pauseReverse();
    void showScore();
};
