/*
 * Builds the main menu once in the constructor and then animates it from update(). Panels,
 * switches and buttons are handed to the GUI with a state group and a layer, and the pointers kept
 * here serve the animation and the credits box. show() does not show or hide these elements; it
 * resets the eyes and sets the flag that lets the star turn and the eyes blink. The button
 * callbacks capture this or use the global objects in Defs, so those must exist while the buttons
 * can be pressed.
 */
#include "game/screens/Menu.h"

#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/Utils.h"
#include "game/CMain.h"
#include "game/GameSettings.h"
#include "game/screens/Decor.h"
#include "gui/GUIInterface.h"
#include "host/assets.h"
#include "host/random.h"

namespace {

// The sway bounds of the two trees, in degrees, and their step per frame.
constexpr double kTreeLeftTopUpper = 5, kTreeLeftTopLower = -7, kTreeLeftTopStep = 0.15;
// This tree covers 7 degrees a sweep, about 70 frames; the other covers 12 degrees at 0.15, about
// 80.
constexpr double kTreeRightDownUpper = 3, kTreeRightDownLower = -4, kTreeRightDownStep = 0.1;

}  // namespace

Menu::Menu() {
    Defs::menu = this;
    auto& library = host::assets();
    const uint32_t menuGroup = Defs::GS_MENU;

    PanelDef panelDef;
    // Fills the one shared record with picture, layer and group before each call, so no value of
    // an earlier panel carries over in these three fields.
    auto addPanel = [&](const char* picture, const std::shared_ptr<host::Container>& layer, uint32_t group,
                        double x, double y) {
        panelDef.spr = library.picture(picture);
        panelDef.parentFrame = layer;
        panelDef.group = group;
        return Defs::gui->addPanel(panelDef, {x, y});
    };

    background = addPanel("gfx_backgroundMenu", Defs::BACKGROUND, menuGroup, 0, 0);
    // Strips are made for one direction at most, and the horizontal case wins if both flags are
    // set. The second strip starts where the original screen size ends, and both stay up in every
    // game state.
    if (Defs::screenXPanel) {
        panelStripA = addPanel("gfx_panelLeft", Defs::GUI, Defs::GS_ALWAYS_SHOW, 0, 0);
        panelStripB = addPanel("gfx_panelRight", Defs::GUI, Defs::GS_ALWAYS_SHOW, Defs::scrWidthOriginal, 0);
    } else if (Defs::screenYPanel) {
        panelStripA = addPanel("gfx_panelTop", Defs::GUI, Defs::GS_ALWAYS_SHOW, 0, 0);
        panelStripB = addPanel("gfx_panelBottom", Defs::GUI, Defs::GS_ALWAYS_SHOW, 0, Defs::scrHeightOriginal);
    }
    menuStar = addPanel("gfx_menuStar", Defs::SKY, menuGroup, 320, 100);
    menuStar->spr->scaleX = 1.333;
    menuStar->spr->scaleY = 1.333;
    addPanel("gfx_menuFront", Defs::SKY, menuGroup, 0, 445);
    panelTreeLeftTop = addPanel("gfx_menuRightTopTree", Defs::SKY, menuGroup, -30, 110);
    panelTreeRightDown = addPanel("gfx_menuTreeDownRight", Defs::SKY, menuGroup, 430, 415);
    // Cleared flags make both trees turn toward their lower bound first.
    isTreeLeftTopUp = false;
    isTreeRightDownUp = false;
    panelGrobbleRightEye = addPanel("gfx_menuGrobbleRightEye", Defs::SKY, menuGroup, 544, 30);
    panelGrobbleLeftEye = addPanel("gfx_menuGrobbleLeftEye", Defs::SKY, menuGroup, 195, 263);
    addPanel("gfx_gameName", Defs::SKY, menuGroup, 320, 150);
    // The credits box has no state group, so entering the menu does not open it;
    // showCreditsPanel() does.
    panelCredits = addPanel("gfx_panelCredits", Defs::SKY, Defs::GS_NONE, 320, 222.5);

    // The switches and the credits box, from one record.
    CheckBoxDef checkBoxDef;
    // Fields set here carry over to each switch below unless they are assigned again. The two
    // volume switches also belong to the level selection; the group is narrowed to the menu before
    // the credits box is added.
    checkBoxDef.parentFrame = Defs::GUI;
    checkBoxDef.group = Defs::GS_MENU | Defs::GS_SELECTLEVEL;
    checkBoxDef.vtorika = false;
    checkBoxDef.scaling = false;
    checkBoxDef.shake = false;
    checkBoxDef.spr = library.picture("gfx_btnSoundsVolume");
    // Checked stands for muted, so the switch starts in line with the current volume.
    checkBoxDef.checked = Defs::soundsVolume == 0;
    checkBoxDef.func = [] { Defs::soundEngine->soundsVolumeReverse(); };
    // The shift moves the switch left: a screenDiffX of 20 puts it at 550. The buttons at the left
    // side add the same value instead.
    btnSoundsVolume = Defs::gui->addCheckBox(checkBoxDef, {570.0 - Defs::screenDiffX, 425});
    checkBoxDef.spr = library.picture("gfx_btnMusicVolume");
    checkBoxDef.checked = Defs::musicVolume == 0;
    checkBoxDef.func = [] { Defs::soundEngine->musicVolumeReverse(); };
    btnMusicVolume = Defs::gui->addCheckBox(checkBoxDef, {610.0 - Defs::screenDiffX, 425});
    checkBoxDef.spr = library.picture("gfx_btnCredits");
    checkBoxDef.group = menuGroup;
    checkBoxDef.checked = Defs::musicVolume == 0;
    checkBoxDef.func = [this] { showCreditsPanel(); };
    btnCredits = Defs::gui->addCheckBox(checkBoxDef, {530.0 - Defs::screenDiffX, 425});

    // The buttons, from one record.
    ButtonDef buttonDef;
    // This record is reused as well; up to the logo, only the picture and the callback change.
    buttonDef.group = menuGroup;
    buttonDef.parentFrame = Defs::GUI;
    buttonDef.vtorika = false;
    buttonDef.scaling = false;
    buttonDef.shake = false;
    buttonDef.spr = library.picture("gfx_btnMenuPlay");
    buttonDef.func = [] { Defs::main->showLevelSelection(); };
    btnPlay = Defs::gui->addButton(buttonDef, {318, 313});
    buttonDef.spr = library.picture("gfx_btnFacebook");
    buttonDef.func = [this] { goToFacebookPage(); };
    // The vertical shift counts twice: a screenDiffY of 10 gives 25 + 20 = 45.
    btnFacebook = Defs::gui->addButton(buttonDef, {30.0 + Defs::screenDiffX, 25.0 + 2 * Defs::screenDiffY});
    buttonDef.spr = library.picture("gfx_btnTwitter");
    buttonDef.func = [this] { goToTwitterPage(); };
    btnTwitter = Defs::gui->addButton(buttonDef, {70.0 + Defs::screenDiffX, 25.0 + 2 * Defs::screenDiffY});
    buttonDef.spr = library.picture("brindlewake_logo");
    buttonDef.func = [this] { goToSponsor(); };
    btnSponsor = Defs::gui->addButton(buttonDef, {3.0 + Defs::screenDiffX, 390});
    // The close button lies inside the credits picture.
    buttonDef.spr = library.picture("gfx_btnClose");
    buttonDef.group = Defs::GS_NONE;
    // With the credits picture as parent, the position is relative to it: 155, -95 beside the
    // box's own 320, 222.5 comes to 475, 127.5 on an unscaled layer. The group must be replaced
    // too, because the record still holds the menu's.
    buttonDef.parentFrame = panelCredits->spr;
    buttonDef.func = [this] { hideCreditsPanel(); };
    btnHideCredits = Defs::gui->addButton(buttonDef, {155, -95});

    leftEyeTimer = 0;
    rightEyeTimer = 0;
    eyeCloseDelay = 0.1;
    leftEyeIsOpen = true;
    rightEyeIsOpen = true;
    Defs::soundEngine->playMusicMenu(true, true);
}

Menu::~Menu() {
    // Clears the global pointer only if it still refers to this object, so that destroying an old
    // menu does not unregister a newer one.
    if (Defs::menu == this) Defs::menu = nullptr;
}

void Menu::init() {}

void Menu::show(bool on) {
    // A repeated call is ignored, so the eyes do not draw new delays while the menu stays open.
    if (isShow == on) return;
    isShow = on;
    if (on) {
        leftEyeIsOpen = true;
        rightEyeIsOpen = true;
        // The first blinks come within 1 second for the left eye and 1.5 for the right. The
        // separate draws keep them out of step; later delays are drawn by decor::blink().
        leftEyeOpenDelay = host::random();
        rightEyeOpenDelay = 1.5 * host::random();
    }
}

void Menu::update() {
    // The star and the eyes move only while the menu is shown; the trees below sway on each call.
    if (isShow) {
        auto& rotation = menuStar->spr->rotation;
        rotation += 1;
        // Subtracting 360 keeps the angle from growing without end and leaves the picture looking
        // the same.
        if (rotation >= 360) rotation -= 360;
        decor::blink(panelGrobbleLeftEye, leftEyeTimer, leftEyeOpenDelay, leftEyeIsOpen, eyeCloseDelay);
        decor::blink(panelGrobbleRightEye, rightEyeTimer, rightEyeOpenDelay, rightEyeIsOpen, eyeCloseDelay);
    }
    decor::sway(panelTreeLeftTop, isTreeLeftTopUp, kTreeLeftTopUpper, kTreeLeftTopLower, kTreeLeftTopStep);
    decor::sway(panelTreeRightDown, isTreeRightDownUp, kTreeRightDownUpper, kTreeRightDownLower, kTreeRightDownStep);
}

// The overlay shows the eye closed; the panel stays shown and only its picture's visibility changes.
void Menu::showCreditsPanel() {
    // The box and its close button have no state group, so both are switched by hand here. The
    // play button is hidden meanwhile, and hideCreditsPanel() must undo all three.
    panelCredits->show(true);
    btnHideCredits->show(true);
    btnPlay->show(false);
}

void Menu::hideCreditsPanel() {
    panelCredits->show(false);
    btnHideCredits->show(false);
    btnPlay->show(true);
}

void Menu::goToFacebookPage() { Utils::callLink(GameSettings::socialLink1); }

void Menu::goToTwitterPage() { Utils::callLink(GameSettings::socialLink2); }

void Menu::goToSponsor() { Utils::callLink(GameSettings::storeLink); }
