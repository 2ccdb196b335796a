/*
 * Turns definition records into widgets that it owns, and drives their display and frame work. The
 * add methods store a widget in the list of its kind, place it, and enter it in `updating_` if it
 * has frame work. update() walks that one ordered list, while show() and hide() walk the six lists
 * by kind. Callers get plain pointers, which stay owned by the registry.
 */
#include "gui/GUIInterface.h"

#include <algorithm>

#include "host/assets.h"
#include "host/trace.h"

namespace {

// The record held by `record`, by value or by pointer; nullptr when it holds another kind.
template <class Def>
const Def* recordOf(const std::any& record) {
    // std::any_cast matches the exact type, so a pointer and a pointer to const need separate
    // tests. A held null pointer comes back as nullptr, just like a record of another kind.
    if (const auto* value = std::any_cast<Def>(&record)) return value;
    if (const auto* pointer = std::any_cast<Def*>(&record)) return *pointer;
    if (const auto* pointer = std::any_cast<const Def*>(&record)) return *pointer;
    return nullptr;
}

template <class Widget, class Def>
Widget* addTo(std::vector<std::unique_ptr<Widget>>& list, const Def& def, host::Point point) {
    auto widget = std::make_unique<Widget>(def);
    // This pointer stays valid as the list grows, because a reallocation moves the unique_ptr and
    // not the widget.
    Widget* raw = widget.get();
    list.push_back(std::move(widget));
    raw->setPosition(point.x, point.y);
    return raw;
}

template <class List, class Fn>
void forEach(List& list, Fn fn) {
    // By index: the lists only grow, and a widget's show may run inside another widget's handler.
    for (std::size_t i = 0; i < list.size(); ++i) fn(*list[i]);
}

}  // namespace

GUIInterface::GUIInterface() {
    host::trace("GUI - create start");
    sndClick = host::assets().sound("snd_click");
    sndOnButton = host::assets().sound("snd_OnButton");
    host::trace("GUI - create complite");
}

// Ranks of the lists in the frame pass.
enum UpdateRank { kButtons, kButtonsBitmap, kLabels, kButtonTexts, kCheckBoxs, kPanels };

// A widget is asked about frame work just once, when it is added; a later change of its answer has
// no effect here.
void GUIInterface::noteUpdating(int rank, Item* item) {
    if (!item->updatesEachFrame()) return;
    // after every widget of this rank or a lower one
    auto at = std::upper_bound(updating_.begin(), updating_.end(), rank,
                               [](int r, const std::pair<int, Item*>& e) { return r < e.first; });
    // With ranks 0, 0, 3, 5 in the list, a new rank 3 goes in at index 3, behind the older 3 and
    // before the 5.
    updating_.insert(at, {rank, item});
}

Panel* GUIInterface::addPanel(const PanelDef& def, host::Point point) {
    return noted(kPanels, addTo(panels, def, point));
}
Button* GUIInterface::addButton(const ButtonDef& def, host::Point point) {
    return noted(kButtons, addTo(buttons, def, point));
}
CheckBox* GUIInterface::addCheckBox(const CheckBoxDef& def, host::Point point) {
    return noted(kCheckBoxs, addTo(checkBoxs, def, point));
}
ButtonBitmap* GUIInterface::addButtonBitmap(const ButtonBitmapDef& def, host::Point point) {
    return noted(kButtonsBitmap, addTo(buttonsBitmap, def, point));
}
Label* GUIInterface::addLabel(const LabelDef& def, host::Point point) {
    return noted(kLabels, addTo(labels, def, point));
}
ButtonText* GUIInterface::addButtonText(const ButtonTextDef& def, host::Point point) {
    return noted(kButtonTexts, addTo(buttonTexts, def, point));
}

// A record that holds a null pointer matches none of the tests and also ends in nullptr.
Item* GUIInterface::addItem(const std::any& record, host::Point point) {
    if (const auto* def = recordOf<ButtonDef>(record)) return addButton(*def, point);
    if (const auto* def = recordOf<ButtonBitmapDef>(record)) return addButtonBitmap(*def, point);
    if (const auto* def = recordOf<LabelDef>(record)) return addLabel(*def, point);
    if (const auto* def = recordOf<ButtonTextDef>(record)) return addButtonText(*def, point);
    if (const auto* def = recordOf<CheckBoxDef>(record)) return addCheckBox(*def, point);
    if (const auto* def = recordOf<PanelDef>(record)) return addPanel(*def, point);
    return nullptr;
}

void GUIInterface::update() {
    // By index: an update may add widgets.
    for (std::size_t i = 0; i < updating_.size(); ++i) updating_[i].second->update();
}

// Hiding first resets the widgets that skip a repeated show(true), so they are attached afresh.
// Within a shared layer, later additions lie on top, so panels come first and end up beneath the
// controls.
void GUIInterface::show(uint32_t mask) {
    hide();
    // With mask 6, a widget of group 4 is shown, since 4 & 6 = 4, and one of group 1 is not, since
    // 1 & 6 = 0.
    auto select = [mask](Item& item) { item.show(mask == 0 || (item.group & mask) != 0); };
    forEach(panels, select);
    forEach(buttons, select);
    forEach(buttonsBitmap, select);
    forEach(labels, select);
    forEach(buttonTexts, select);
    forEach(checkBoxs, select);
}

void GUIInterface::hide() {
    auto off = [](Item& item) { item.show(false); };
    forEach(panels, off);
    forEach(buttons, off);
    forEach(buttonsBitmap, off);
    forEach(labels, off);
    forEach(buttonTexts, off);
    forEach(checkBoxs, off);
}
