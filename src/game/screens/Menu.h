#pragma once

class Button;
class CheckBox;
class Panel;

// The title screen: background and decor (a turning star, two swaying trees, two blinking eyes), the game's name,
// the play button, the sound and music switches, the credits panel, the link buttons and, on screens of another
// shape than the design area, the filler strips that show in every state.
class Menu {
public:
    Menu();  // publishes Defs::menu and starts the menu music
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void init();
    void show(bool on);
    void update();
    void showCreditsPanel();
    void hideCreditsPanel();
    void goToFacebookPage();
    void goToTwitterPage();
    void goToSponsor();

    bool getIsShow() const { return isShow; }
    bool isLeftEyeOpen() const { return leftEyeIsOpen; }
    bool isRightEyeOpen() const { return rightEyeIsOpen; }
    double getLeftEyeOpenDelay() const { return leftEyeOpenDelay; }
    double getRightEyeOpenDelay() const { return rightEyeOpenDelay; }

    // Widgets the menu animates or shows itself. The registry owns them.
    Panel* menuStar = nullptr;
    Panel* panelTreeLeftTop = nullptr;
    Panel* panelTreeRightDown = nullptr;
    Panel* panelGrobbleRightEye = nullptr;
    Panel* panelGrobbleLeftEye = nullptr;
    Panel* panelCredits = nullptr;
    Button* btnPlay = nullptr;
    Button* btnHideCredits = nullptr;
    // The other widgets, kept so that tests and screenshots can find them.
    Panel* background = nullptr;
    Panel* panelStripA = nullptr;  // left or top filler strip, when the screen needs one
    Panel* panelStripB = nullptr;  // right or bottom filler strip
    CheckBox* btnSoundsVolume = nullptr;
    CheckBox* btnMusicVolume = nullptr;
    CheckBox* btnCredits = nullptr;
    Button* btnFacebook = nullptr;
    Button* btnTwitter = nullptr;
    Button* btnSponsor = nullptr;

private:
    bool isShow = false;
    double leftEyeTimer = 0;
    double rightEyeTimer = 0;
    double leftEyeOpenDelay = 0;
    double rightEyeOpenDelay = 0;
    bool leftEyeIsOpen = true;
    bool rightEyeIsOpen = true;
    double eyeCloseDelay = 0.1;
    bool isTreeLeftTopUp = false;
    bool isTreeRightDownUp = false;
};
