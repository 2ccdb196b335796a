// The widget registry: group-mask rule, stacking order, building from records.
#include <gtest/gtest.h>

#include <vector>

#include "GuiFixture.h"
#include "host/trace.h"

namespace {

// Exercises the widget registry: which widgets a state mask shows, how they stack on their layer,
// and how widgets are built from definition records. A test fills in a record, passes it to one of
// the add calls or to addItem(), and gets back a pointer to a widget that the registry keeps in
// its list for that kind. New widgets are off the layer until show() is called, on the registry
// for a whole state or on the widget alone. The checks read the pictures' parents and child
// indexes on guiLayer. The fixture sets up the layer, formats and sounds beforehand, because
// records copy those defaults when they are constructed.
class Registry : public GuiFixture {
protected:
    // One panel, button and check box of each group, all on the GUI layer.
    struct Trio {
        Panel* panel;
        Button* button;
        CheckBox* box;
    };

    // The button gets no container of its own because its record defaults to the top layer,
    // whereas panel and box records start with none. The box needs two frames, one for each of its
    // states.
    Trio addTrio(uint32_t group) {
        PanelDef panelDef;
        panelDef.group = group;
        panelDef.parentFrame = guiLayer;
        panelDef.spr = square();
        ButtonDef buttonDef;
        buttonDef.group = group;
        buttonDef.spr = square();
        CheckBoxDef boxDef;
        boxDef.group = group;
        boxDef.parentFrame = guiLayer;
        boxDef.spr = square(2);
        return {gui->addPanel(panelDef, {0, 0}), gui->addButton(buttonDef, {0, 0}),
                gui->addCheckBox(boxDef, {0, 0})};
    }

    // Also requires the three kinds to agree, so a rule that is broken for one of them fails here
    // even though only the panel's answer is returned.
    static bool shown(const Trio& t) {
        const bool panel = onLayer(t.panel->spr);
        EXPECT_EQ(panel, onLayer(t.button->spr));
        EXPECT_EQ(panel, onLayer(t.box->spr));
        return panel;
    }
};

// A widget is shown when its group shares a bit with the mask or is GS_ALWAYS_SHOW. With mask
// GS_SELECTLEVEL, the group GS_MENU | GS_SELECTLEVEL matches and GS_MENU alone does not. A mask of
// 0 shows every group, GS_NONE included.
TEST_F(Registry, GroupMaskRuleSelectsWidgetsByState) {
    const Trio menu = addTrio(Defs::GS_MENU);
    const Trio menuAndSelect = addTrio(Defs::GS_MENU | Defs::GS_SELECTLEVEL);
    const Trio select = addTrio(Defs::GS_SELECTLEVEL);
    const Trio always = addTrio(Defs::GS_ALWAYS_SHOW);
    const Trio none = addTrio(Defs::GS_NONE);

    struct Case {
        uint32_t mask;
        bool menu, menuAndSelect, select, always, none;
    };
    const Case cases[] = {
        {Defs::GS_MENU, true, true, false, true, false},
        {Defs::GS_SELECTLEVEL, false, true, true, true, false},
        {Defs::GS_GAME, false, false, false, true, false},
        {Defs::GS_LEVELFINISH_SPONSOR, false, false, false, true, false},
        {0, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
        // The owner's own showing of a GS_NONE widget lasts only until the next change of state.
        none.panel->show(true);
        // Shown by hand before each call, so the expected false proves that gui->show() takes such
        // widgets off, not just that they were never on.
        none.button->show(true);
        none.box->show(true);
        gui->show(c.mask);
        EXPECT_EQ(shown(menu), c.menu);
        EXPECT_EQ(shown(menuAndSelect), c.menuAndSelect);
        EXPECT_EQ(shown(select), c.select);
        EXPECT_EQ(shown(always), c.always);
        EXPECT_EQ(shown(none), c.none);
        // Visibility flags agree with the pictures for the kinds that keep them.
        EXPECT_EQ(menu.panel->visible, c.menu);
        EXPECT_EQ(menu.box->visible, c.menu);
        // A button's flag stays false even while its picture is on the layer, so the picture's
        // parent is what tells whether a button is shown.
        EXPECT_FALSE(menu.button->visible);
    }
}

TEST_F(Registry, HideTakesEveryPictureOutAndWidgetsAddedLaterWaitForTheNextShow) {
    const Trio first = addTrio(Defs::GS_MENU);
    gui->show(Defs::GS_MENU);
    // Added after the state was shown, so it stays off the layer although its group matches;
    // adding a widget does not apply the current mask.
    const Trio late = addTrio(Defs::GS_MENU);
    EXPECT_TRUE(shown(first));
    EXPECT_FALSE(shown(late));
    gui->show(Defs::GS_MENU);
    EXPECT_TRUE(shown(late));
    gui->hide();
    EXPECT_FALSE(shown(first));
    EXPECT_FALSE(shown(late));
    // Nothing else was put on this layer, so hiding the registry's widgets must leave it empty.
    EXPECT_EQ(guiLayer->numChildren(), 0);
}

// After every show the shown widgets lie above the layer's other children: panels, buttons, bitmap
// buttons, labels, text buttons, check boxes, each kind in the order added across all owners.
TEST_F(Registry, ShowStacksWidgetsByKindThenOrderAddedAboveOtherPictures) {
    // Stands for a picture that is not a widget. It is on the layer first and has to end up
    // beneath the widgets.
    auto icon = square();
    guiLayer->addChild(icon);

    std::vector<host::DisplayObject*> expectedPanels, expectedButtons, expectedBoxes;
    // Three owners in start-up order, each adding its widgets in its own order of kinds.
    for (int owner = 0; owner < 3; ++owner) {
        // Each owner adds box, button and panel, the reverse of the stacking order, so a registry
        // that merely kept the order of the add calls would fail.
        CheckBoxDef boxDef;
        boxDef.group = Defs::GS_MENU;
        boxDef.parentFrame = guiLayer;
        boxDef.spr = square(2);
        expectedBoxes.push_back(gui->addCheckBox(boxDef, {0, 0})->spr.get());
        ButtonDef buttonDef;
        buttonDef.group = Defs::GS_MENU | Defs::GS_GAME;
        buttonDef.spr = square();
        expectedButtons.push_back(gui->addButton(buttonDef, {0, 0})->spr.get());
        PanelDef panelDef;
        panelDef.group = Defs::GS_ALWAYS_SHOW;
        panelDef.parentFrame = guiLayer;
        panelDef.spr = square();
        expectedPanels.push_back(gui->addPanel(panelDef, {0, 0})->spr.get());
    }
    ButtonBitmapDef bitmapDef;
    bitmapDef.group = Defs::GS_MENU;
    bitmapDef.parentFrame = guiLayer;
    // The record holds its frame list through a pointer and starts with an empty one, so the
    // picture is appended to that list.
    bitmapDef.frame->push_back(std::make_shared<host::BitmapData>(10, 10));
    ButtonBitmap* bitmapButton = gui->addButtonBitmap(bitmapDef, {0, 0});
    ButtonTextDef textDef;
    textDef.group = Defs::GS_MENU;
    textDef.parentFrame = guiLayer;
    textDef.text = "Go";
    ButtonText* textButton = gui->addButtonText(textDef, {0, 0});
    LabelDef labelDef;
    labelDef.group = Defs::GS_MENU;
    labelDef.parentFrame = guiLayer;
    labelDef.text = "Hello";
    // The label is added after the text button but belongs beneath it, since the kind decides
    // before the order of adding.
    Label* label = gui->addLabel(labelDef, {0, 0});

    std::vector<host::DisplayObject*> expected{icon.get()};
    expected.insert(expected.end(), expectedPanels.begin(), expectedPanels.end());
    expected.insert(expected.end(), expectedButtons.begin(), expectedButtons.end());
    expected.push_back(bitmapButton->spr.get());
    expected.push_back(label->textField.get());
    expected.push_back(textButton->hitArea.get());  // the text button's hover target, right beneath its line
    expected.push_back(textButton->textField.get());
    expected.insert(expected.end(), expectedBoxes.begin(), expectedBoxes.end());

    // Takes a fresh list of the layer's children each time, so it can be used before and after the
    // layer changes.
    auto children = [&] {
        std::vector<host::DisplayObject*> out;
        for (const auto& child : guiLayer->children()) out.push_back(child.get());
        return out;
    };

    gui->show(Defs::GS_MENU);
    EXPECT_EQ(children(), expected);

    // A picture an owner adds after the call lies above the widgets until the next call; the same
    // mask again changes no visibility but restores the order.
    auto levelLabel = square();
    guiLayer->addChild(levelLabel);
    EXPECT_EQ(guiLayer->getChildAt(guiLayer->numChildren() - 1).get(), levelLabel.get());
    gui->show(Defs::GS_MENU);
    // show() lifts the widgets above the rest again, so the later picture sinks to index 1, right
    // after the icon. Pictures that are not widgets keep their own order.
    expected.insert(expected.begin() + 1, levelLabel.get());
    EXPECT_EQ(children(), expected);
}

TEST_F(Registry, ShowingAShownPanelOrBoxKeepsItsPlaceAndAButtonIsResetToFrameOne) {
    PanelDef panelDef;
    panelDef.parentFrame = guiLayer;
    panelDef.spr = square();
    Panel* panel = gui->addPanel(panelDef, {0, 0});
    CheckBoxDef boxDef;
    boxDef.parentFrame = guiLayer;
    boxDef.spr = square(2);
    CheckBox* box = gui->addCheckBox(boxDef, {0, 0});
    ButtonDef buttonDef;
    buttonDef.spr = square(3);
    Button* button = gui->addButton(buttonDef, {0, 0});
    panel->show(true);
    box->show(true);
    button->show(true);
    auto cover = square();
    // Put on top after the widgets are shown; if showing one of them again re-added its picture,
    // the cover would lose its last place.
    guiLayer->addChild(cover);

    button->spr->gotoAndStop(3);
    panel->show(true);
    box->show(true);
    // A single widget's show(true) does not restack: the indexes stay 0 to 3. The button does go
    // back from frame 3 to frame 1 and stops there.
    button->show(true);
    EXPECT_EQ(guiLayer->getChildIndex(panel->spr.get()), 0);
    EXPECT_EQ(guiLayer->getChildIndex(box->spr.get()), 1);
    EXPECT_EQ(guiLayer->getChildIndex(button->spr.get()), 2);
    EXPECT_EQ(guiLayer->getChildIndex(cover.get()), 3);
    EXPECT_EQ(button->spr->currentFrame(), 1);
    EXPECT_FALSE(button->spr->isPlaying());
}

TEST_F(Registry, HidingAButtonThatIsNotShownOnlyResetsTheCursor) {
    ButtonDef def;
    def.spr = square();
    Button* button = gui->addButton(def, {5, 6});
    // Gives the cursor a different value first, so that the change to the arrow can only come from
    // the call below.
    app->stage().setCursor("button");
    button->show(false);
    EXPECT_EQ(app->stage().cursor(), "arrow");
    EXPECT_FALSE(onLayer(button->spr));
    EXPECT_EQ(button->spr->x, 5);
    EXPECT_EQ(button->spr->y, 6);
}

TEST_F(Registry, AddItemBuildsTheKindOfItsRecordAndNothingForOtherObjects) {
    PanelDef panelDef;
    panelDef.spr = square();
    ButtonDef buttonDef;
    buttonDef.spr = square();
    CheckBoxDef boxDef;
    boxDef.spr = square(2);
    ButtonBitmapDef bitmapDef;
    bitmapDef.frame->push_back(std::make_shared<host::BitmapData>(8, 8));
    ButtonTextDef textDef;
    LabelDef labelDef;

    // The order of this list is what the case table's index refers to, so the two must be changed
    // together.
    auto sizes = [&] {
        return std::vector<std::size_t>{gui->panels.size(),       gui->buttons.size(),
                                        gui->checkBoxs.size(),    gui->buttonsBitmap.size(),
                                        gui->buttonTexts.size(),  gui->labels.size()};
    };
    struct Case {
        std::any record;
        int list;  // index into sizes(), -1 for none
    };
    // A record may come by value or through a pointer, const or not. An empty std::any, a foreign
    // type or a null record pointer builds nothing and yields a null item.
    const Case cases[] = {
        {panelDef, 0},   {buttonDef, 1},  {boxDef, 2},       {bitmapDef, 3},
        {textDef, 4},    {labelDef, 5},   {&panelDef, 0},    {static_cast<const ButtonDef*>(&buttonDef), 1},
        {std::any{}, -1}, {42, -1},       {std::string("PanelDef"), -1},
        {static_cast<PanelDef*>(nullptr), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        auto before = sizes();
        Item* item = gui->addItem(cases[i].record, {12, 34});
        auto after = sizes();
        if (cases[i].list < 0) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(after, before);
            continue;
        }
        // Raises just the expected entry in the earlier sizes, so the comparison also fails if a
        // second list grew.
        ++before[cases[i].list];
        EXPECT_EQ(after, before);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->visible);
    }
    // The item handed back is the one appended, placed at the point.
    Item* panel = gui->addItem(panelDef, {12, 34});
    EXPECT_EQ(panel, gui->panels.back().get());
    EXPECT_EQ(gui->panels.back()->spr->x, 12);
    EXPECT_EQ(gui->panels.back()->spr->y, 34);
    Item* button = gui->addItem(buttonDef, {0, 0});
    // The item comes back as the base type, so it is cast to the button type before it is compared
    // with the list's last entry.
    EXPECT_EQ(dynamic_cast<Button*>(button), gui->buttons.back().get());
}

TEST_F(Registry, RecordsTakeTheDefaultsPresentWhenTheyAreConstructed) {
    auto firstClick = gui->sndClick;
    ButtonDef early;
    CheckBoxDef earlyBox;
    ButtonBitmapDef earlyBitmap;
    ButtonTextDef earlyText;
    // Replaces the default between two constructions. Records built before keep the old sound and
    // the one built after takes the new, so a default must be set before the records that should
    // use it.
    gui->sndClick = host::Sound::silence(100, "other click");
    ButtonDef late;

    EXPECT_EQ(early.sndClick, firstClick);
    EXPECT_EQ(earlyBox.sndClick, firstClick);
    EXPECT_EQ(earlyBitmap.sndClick, firstClick);
    EXPECT_EQ(earlyText.sndClick, firstClick);
    EXPECT_EQ(early.sndOnButton, gui->sndOnButton);
    EXPECT_EQ(late.sndClick, gui->sndClick);

    // Only the button record defaults to a container: the top layer.
    EXPECT_EQ(early.parentFrame, Defs::GUI);
    EXPECT_EQ(earlyBox.parentFrame, nullptr);
    EXPECT_EQ(PanelDef().parentFrame, nullptr);
    EXPECT_EQ(PanelDef().group, Defs::GS_NONE);
    EXPECT_TRUE(early.vtorika && early.scaling && !early.shake);
    EXPECT_FALSE(earlyBitmap.vtorika || earlyBitmap.scaling || earlyBitmap.isPaint);

    // Text records take the button format, the very object of the 39-point format.
    LabelDef label;
    // Compares the pointers, not the contents: formatButton and format32 are one object, so a
    // change to either would show in both.
    EXPECT_EQ(label.format, TextFormats::formatButton);
    EXPECT_EQ(earlyText.format, TextFormats::format32);
    EXPECT_EQ(TextFormats::formatButton->size, 39);
    EXPECT_EQ(TextFormats::formatHint, TextFormats::format16);
    EXPECT_EQ(TextFormats::formatHint->size, 23);
    EXPECT_EQ(label.color, 0xFFFFFFFFu);
    EXPECT_EQ(earlyText.colorStandart, 0xFFFFFFu);

    // Each bitmap record has colour records and a frame list of its own.
    ButtonBitmapDef another;
    // The colour records and the frame list are held through pointers. Were they shared, a frame
    // added to one record would turn up in the next one.
    EXPECT_NE(another.colorStandart, earlyBitmap.colorStandart);
    EXPECT_NE(another.frame, earlyBitmap.frame);
    EXPECT_TRUE(another.frame->empty());
}

TEST_F(Registry, TextFormatsAreTheGameFontInWhiteWithTwoAliases) {
    struct Case {
        const std::shared_ptr<host::TextFormat>& format;
        double size;
    };
    // The number in a name is not the size: up to format32 the size is 7 more, so format14 has 21,
    // while format50 has 60.
    const Case cases[] = {{TextFormats::format14, 21}, {TextFormats::format16, 23}, {TextFormats::format18, 25},
                          {TextFormats::format20, 27}, {TextFormats::format25, 32}, {TextFormats::format32, 39},
                          {TextFormats::format50, 60}};
    for (const Case& c : cases) {
        ASSERT_NE(c.format, nullptr);
        EXPECT_EQ(c.format->size, c.size);
        EXPECT_EQ(c.format->color, 0xFFFFFFu);
        EXPECT_EQ(c.format->font, "fnt_gameFont");
        // Looking up the font must not end at the fallback file, which would mean that the game
        // font was not found.
        EXPECT_NE(host::resolveFont(c.format->font), host::kFallbackFontPath);
    }
    EXPECT_EQ(TextFormats::formatButton, TextFormats::format32);
    EXPECT_EQ(TextFormats::formatHint, TextFormats::format16);
}

TEST_F(Registry, OneReusedRecordBuildsWidgetsWithTheirOwnPictureCallbackAndState) {
    int calls[2] = {0, 0};
    CheckBoxDef def;
    def.group = Defs::GS_MENU;
    def.parentFrame = guiLayer;
    // Turns the optional effects off, leaving the picture, callback and checked state as the
    // things under test.
    def.vtorika = def.scaling = def.shake = false;
    def.spr = square(2);
    def.func = [&] { ++calls[0]; };
    def.checked = true;
    CheckBox* first = gui->addCheckBox(def, {0, 0});
    auto firstPicture = def.spr;
    // Changing the record after the first add must not reach the widget already built, which keeps
    // its own picture, callback and state.
    def.spr = square(2);
    def.func = [&] { ++calls[1]; };
    def.checked = false;
    CheckBox* second = gui->addCheckBox(def, {100, 0});

    EXPECT_EQ(first->spr, firstPicture);  // the very picture of the record, not a copy
    EXPECT_EQ(second->spr, def.spr);
    EXPECT_EQ(first->group, second->group);
    EXPECT_EQ(first->parentFrame, second->parentFrame);
    EXPECT_TRUE(first->checked);
    EXPECT_FALSE(second->checked);
    // The checked state picks the frame: 2 when checked, 1 when not.
    EXPECT_EQ(first->spr->currentFrame(), 2);
    EXPECT_EQ(second->spr->currentFrame(), 1);

    gui->show(Defs::GS_MENU);
    // The squares are 40 wide, so 20 hits the first box and 120 the second, which was placed at
    // 100. The first flips once, from checked to unchecked; the second flips twice and ends
    // unchecked as it began, with two calls counted.
    releaseAt(20, 20);
    releaseAt(120, 20);
    releaseAt(120, 20);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 2);
    EXPECT_FALSE(first->checked);
    EXPECT_FALSE(second->checked);
}

TEST_F(Registry, ConstructionWritesItsTraceLines) {
    // The capture has to exist before the registry is constructed, because the lines are written
    // during construction.
    host::TraceCapture capture;
    GUIInterface another;
    const std::vector<std::string> expected{"GUI - create start", "GUI - create complite"};
    std::vector<std::string> lines;
    for (const auto& line : capture.lines()) {
        // Keeps only lines that begin with the registry's prefix, so other trace output cannot
        // upset the comparison. The texts are compared exactly, spelling included.
        if (line.rfind("GUI - ", 0) == 0) lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(another.buttons.empty() && another.panels.empty() && another.checkBoxs.empty());
}

}  // namespace
