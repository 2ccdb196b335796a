#pragma once
// The registry: single instances, display layers, game state, level counters and screen constants.
#include <cstdint>
#include <memory>

namespace host {
class Stage;
class Container;
class AdClient;
class WebView;
}  // namespace host

// Single instances defined by the game layer (each owned by its creator, published here as a raw pointer).
class CMain;
class Game;
class Menu;
class ScreenLevels;
class GUIInterface;
class CActorManager;
class SoundEngine;
class Camera;

struct Defs {
    // --- single instances ---
    static inline host::AdClient* admob = nullptr;          // set by Utils::setAdMob
    static inline std::shared_ptr<host::WebView> webView;    // opened by Utils::funcSponsorSite
    static inline host::Stage* stageLink = nullptr;          // set by CEngine
    static inline double x = 0;                              // origin of the web view; never set
    static inline double y = 0;
    static inline CMain* main = nullptr;
    static inline Game* game = nullptr;
    static inline Menu* menu = nullptr;
    static inline ScreenLevels* screenLevels = nullptr;
    static inline GUIInterface* gui = nullptr;
    static inline CActorManager* actorManager = nullptr;
    static inline bool isPause = false;
    static inline double soundsVolume = 0;                   // effects switch: 1 on, 0 off
    static inline double musicVolume = 0;                    // music switch: 1 on, 0 off
    static inline SoundEngine* soundEngine = nullptr;
    static inline Camera* camera = nullptr;                  // owned (shared) by CEngine's display tree

    // --- display layers (owned by the display tree; CEngine creates them) ---
    static inline std::shared_ptr<host::Container> GAMELayer;
    static inline std::shared_ptr<host::Container> BACKGROUND;
    static inline std::shared_ptr<host::Container> GROUND;
    static inline std::shared_ptr<host::Container> OBJECTS;
    static inline std::shared_ptr<host::Container> SKY;
    static inline std::shared_ptr<host::Container> GUI;
    static inline std::shared_ptr<host::Container> DEBUGLayer;

    // --- state and screen ---
    static inline uint32_t gameState = 0;
    static inline int32_t drawQuality = 2;                   // 2 = "high", 1 = "medium"
    static inline bool screenXPanel = false;
    static inline bool screenYPanel = false;
    static inline int32_t screenDiffX = 0;
    static inline int32_t screenDiffY = 0;
    static inline double mobileScreenScaleFactor = 1;
    static inline double mobileScreenScaleFactorPhys = 1;
    static constexpr int32_t scrWidthOriginal = 640;
    static constexpr double scrHalfWidthOriginal = 320;
    static inline double scrWidth = 640;
    static inline double scrHalfWidth = 320;
    static constexpr int32_t scrHeightOriginal = 445;
    static constexpr double scrHalfHeightOriginal = 222.5;
    static inline double scrHeight = 445;
    static inline double scrHalfHeight = 222.5;
    static inline double scrRatio = 640.0 / 480.0;           // screen pixels per level-design unit
    static constexpr int32_t frameRate = 30;
    static constexpr double timeStep = 1.0 / frameRate;      // seconds per frame
    static constexpr double deg2rad = 3.14159265358979323846 / 180.0;
    static constexpr double rad2deg = 180.0 / 3.14159265358979323846;
    static inline bool mapLoaded = true;
    static inline bool isGamePlay = false;
    static inline bool isLaunchGame = false;

    // --- game states ---
    static constexpr uint32_t GS_NONE = 0x0;
    static constexpr uint32_t GS_MENU = 0x1;
    static constexpr uint32_t GS_GAME = 0x2;
    static constexpr uint32_t GS_SELECTLEVEL = 0x8;
    static constexpr uint32_t GS_CREDITS = 0x100;
    static constexpr uint32_t GS_HIGHSCORE = 0x200;
    static constexpr uint32_t GS_HELP = 0x400;
    static constexpr uint32_t GS_GAMEOVER = 0x800;
    static constexpr uint32_t GS_LEVELFINISH = 0x10000;
    static constexpr uint32_t GS_GAMEFINISH = 0x20000;
    static constexpr uint32_t GS_GAMEPREPARE = 0x40000;
    static constexpr uint32_t GS_SHOWROOM = 0x1000000;
    static constexpr uint32_t GS_LEVELFINISH_SPONSOR = 0x2000000;
    static constexpr uint32_t GS_ALWAYS_SHOW = 0xFFFFFFFF;

    // --- pointer modes ---
    static constexpr uint32_t MOUSE_HIDE = 1;
    static constexpr uint32_t MOUSE_SHOW = 2;
    static constexpr uint32_t MOUSE_ONLY_GUI = 4;
    static inline uint32_t mouseState = MOUSE_SHOW;
    static inline bool leaderboardClosed = true;

    // --- levels and achievements ---
    static inline uint32_t gameLevelCount = 30;
    static inline uint32_t gameLevelCurrent = 1;
    static inline uint32_t gameLevelActive = 1;
    static inline uint32_t gameLevelSponsor = 1111;
    static inline bool achievementFirstVictory = false;
    static inline int32_t achievementGrow100 = 0;
    static inline bool achievementLevel20 = false;
    static inline bool achievementStars60 = false;
    static inline int32_t achievementKill30 = 0;
    static inline double levelProgress = 0;

    // --- colours ---
    static constexpr uint32_t BUTTON_TEXT_COLOR_STANDART = 0xFFFFFF;
    static constexpr uint32_t BUTTON_TEXT_COLOR_MOUSEON = 0xFFFFFF;
    static constexpr uint32_t BUTTON_TEXT_COLOR_MOUSECLICK = 0xFFFFFF;
    static constexpr uint32_t COLOR_GOLD = 0xFFFF00;
    static constexpr uint32_t COLOR_SILVER = 0xAAAAAA;
    static constexpr uint32_t COLOR_BRONZE = 0xFF8800;
};
