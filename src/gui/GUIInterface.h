#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/Button.h"
#include "gui/ButtonBitmap.h"
#include "gui/ButtonText.h"
#include "gui/CheckBox.h"
#include "gui/Item.h"
#include "gui/Label.h"
#include "gui/Panel.h"
#include "gui/TextFormats.h"
#include "host/audio.h"
#include "host/display.h"

// The widget registry: builds widgets from definition records, keeps them for the whole run and
// shows them by group mask at every change of game state.
class GUIInterface {
public:
    GUIInterface();

    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<ButtonBitmap>> buttonsBitmap;
    std::vector<std::unique_ptr<Label>> labels;
    std::vector<std::unique_ptr<ButtonText>> buttonTexts;
    std::vector<std::unique_ptr<CheckBox>> checkBoxs;
    std::vector<std::unique_ptr<Panel>> panels;

    std::shared_ptr<host::Sound> sndClick;     // default click sound of new records
    std::shared_ptr<host::Sound> sndOnButton;  // default hover sound of new records

    // Each builds the widget from the record, appends it to its list, places it and returns it.
    // Nothing is shown.
    Panel* addPanel(const PanelDef& def, host::Point point);
    Button* addButton(const ButtonDef& def, host::Point point);
    CheckBox* addCheckBox(const CheckBoxDef& def, host::Point point);
    ButtonBitmap* addButtonBitmap(const ButtonBitmapDef& def, host::Point point);
    Label* addLabel(const LabelDef& def, host::Point point);
    ButtonText* addButtonText(const ButtonTextDef& def, host::Point point);
    // Builds from a record of any of the six kinds (held by value or by pointer); anything else
    // builds nothing and gives nullptr.
    Item* addItem(const std::any& record, host::Point point);

    // Calls update() of every widget with frame work (Item::updatesEachFrame), in the order of the lists
    // above: buttons, bitmap buttons, labels, text buttons, check boxes, then panels, each in the order added.
    void update();
    // Hides every widget, then shows those whose group shares a bit with the mask (all for 0).
    void show(uint32_t mask = 0);
    void hide();

private:
    // The widgets with frame work, each with the rank of its list, kept in update order.
    std::vector<std::pair<int, Item*>> updating_;
    void noteUpdating(int rank, Item* item);
    template <class Widget>
    Widget* noted(int rank, Widget* widget) {
        noteUpdating(rank, widget);
        return widget;
    }
};
