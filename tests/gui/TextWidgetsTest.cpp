// ButtonBitmap, ButtonText and Label: the toolkit's widgets that the owner clicks itself.
#include <gtest/gtest.h>

#include <string>

#include "GuiFixture.h"
#include "engine/Color4V.h"
#include "host/trace.h"

namespace {

// Builds bitmap buttons, text buttons and labels from definition records and checks the display
// objects they end up with. A test fills a record, passes it with a position to one of the gui add
// calls, then reads the returned widget's sprite, text field, hit area or hint. gui->show(state)
// puts a widget on guiLayer when its group matches the state and takes it off otherwise, so tests
// of visibility or hover call it first. The click test works without any show, steering the shared
// flag CInputMouse::leftUp by hand.
class TextWidgets : public GuiFixture {
protected:
    // The two images have the same size but are separate objects, so a test can tell the first
    // from the last by pointer. Half their size, 30 and 20, is what the hint's expected position
    // is built from.
    ButtonBitmapDef bitmapRecord(bool scaling) {
        ButtonBitmapDef def;
        def.group = Defs::GS_MENU;
        def.parentFrame = guiLayer;
        def.scaling = scaling;
        def.frame->push_back(std::make_shared<host::BitmapData>(60, 40));
        def.frame->push_back(std::make_shared<host::BitmapData>(60, 40));
        return def;
    }

    // Carries only the event type. Whether a click counts is decided by CInputMouse::leftUp, which
    // the test sets itself.
    host::Event release() {
        host::Event event;
        event.type = host::EventType::MouseUp;
        return event;
    }
};

TEST_F(TextWidgets, TextLinesAreCentredByTheirMeasuredSizeAtTheirScale) {
    // Two lengths of text, so that an offset fitted to one width cannot pass for both.
    for (const std::string text : {"Go", "A much longer line of text"}) {
        SCOPED_TRACE(text);
        ButtonTextDef buttonDef;
        buttonDef.text = text;
        LabelDef labelDef;
        labelDef.text = text;
        struct Case {
            std::shared_ptr<host::TextField> field;
            double scale;
        };
        // Both widgets are asked for the same centre; only the scale differs, 0.9 for the text
        // button and 1 for the label.
        const Case cases[] = {
            {gui->addButtonText(buttonDef, {320, 200})->textField, 0.9},
            {gui->addLabel(labelDef, {320, 200})->textField, 1.0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << c.scale);
            // With a measured width of 0 the centring check below would pass for x = 320 and prove
            // nothing.
            ASSERT_GT(c.field->textWidth(), 0);
            ASSERT_GT(c.field->textHeight(), 0);
            EXPECT_DOUBLE_EQ(c.field->scaleX, c.scale);
            EXPECT_DOUBLE_EQ(c.field->scaleY, c.scale);
            // x is the left edge and textWidth() is unscaled. A line measuring 100 at scale 0.9
            // must start at 275, because 275 + 100 * 0.9 / 2 = 320.
            EXPECT_DOUBLE_EQ(c.field->x + c.field->textWidth() * c.scale / 2, 320);
            EXPECT_DOUBLE_EQ(c.field->y + c.field->textHeight() * c.scale / 2, 200);
            EXPECT_FALSE(c.field->selectable);
            EXPECT_TRUE(c.field->embedFonts);
            EXPECT_EQ(c.field->autoSize(), "left");
            EXPECT_EQ(c.field->defaultTextFormat.size, 39);
        }
    }
}

TEST_F(TextWidgets, LabelSetTextKeepsTheLeftEdgeAndHtmlIsFormatted) {
    LabelDef def;
    def.text = "Hi";
    def.parentFrame = guiLayer;
    Label* label = gui->addLabel(def, {100, 50});
    // Taken after the label was centred on its first text. setText must leave this corner alone,
    // so the longer text grows to the right and is not centred again.
    const double left = label->textField->x;
    const double top = label->textField->y;
    const double width = label->textField->textWidth();
    label->setText("Hi there, a longer text");
    EXPECT_EQ(label->textField->x, left);
    EXPECT_EQ(label->textField->y, top);
    EXPECT_GT(label->textField->textWidth(), width);
    EXPECT_EQ(label->textField->text(), "Hi there, a longer text");

    // The second argument makes the string markup: the tags turn into formatting and text()
    // returns only the characters.
    label->setText("<b>bold</b> text", true);
    EXPECT_EQ(label->textField->text(), "bold text");

    ButtonTextDef buttonDef;
    buttonDef.html = true;
    buttonDef.text = "<font color='#ff0000'>Red</font>";
    ButtonText* button = gui->addButtonText(buttonDef, {0, 0});
    EXPECT_EQ(button->textField->text(), "Red");
}

TEST_F(TextWidgets, TextColoursComeFromTheLowBitsAndGlowsBecomeTheOnlyFilter) {
    LabelDef plain;
    Label* white = gui->addLabel(plain, {0, 0});
    EXPECT_EQ(white->textField->defaultTextFormat.color, 0xFFFFFFu);
    EXPECT_TRUE(white->textField->filters.empty());

    LabelDef tinted;
    // The top byte is dropped: 0x80123456 must give the text colour 0x123456.
    tinted.color = 0x80123456;
    tinted.glow = std::make_shared<host::GlowFilter>();
    tinted.glow->color = 0x00FF00;
    Label* label = gui->addLabel(tinted, {0, 0});
    EXPECT_EQ(label->textField->defaultTextFormat.color, 0x123456u);
    ASSERT_EQ(label->textField->filters.size(), 1u);
    EXPECT_EQ(label->textField->filters[0].color, 0x00FF00u);
    // The record's format object is only read, never changed.
    EXPECT_EQ(TextFormats::formatButton->color, 0xFFFFFFu);

    ButtonTextDef buttonDef;
    buttonDef.colorStandart = 0x00AAFF;
    buttonDef.parentFrame = guiLayer;
    ButtonText* button = gui->addButtonText(buttonDef, {0, 0});
    EXPECT_EQ(button->textField->defaultTextFormat.color, 0x00AAFFu);
    // Spoils the colour and the scale, so that the values read after show(true) can only have been
    // put back by it.
    button->textField->setTextColor(0x111111);
    button->textField->scaleX = 2;
    button->show(true);
    EXPECT_EQ(button->textField->textColor(), 0x00AAFFu);
    EXPECT_DOUBLE_EQ(button->textField->scaleX, 0.9);
    // Set by hand, so that the arrow must come from show(false) and not from an earlier state.
    app->stage().setCursor("button");
    button->show(false);
    EXPECT_EQ(app->stage().cursor(), "arrow");
}

// Texts are never pointer targets: the hover over a text button reaches it through its hit area,
// which covers the line at the line's scale and leaves with it.
TEST_F(TextWidgets, PointerOverATextButtonSetsTheCursorAndLeavingItResetsIt) {
    ButtonTextDef def;
    def.text = "Play";
    def.group = Defs::GS_MENU;
    def.parentFrame = guiLayer;
    ButtonText* button = gui->addButtonText(def, {320, 200});
    const auto& line = *button->textField;
    const auto& area = *button->hitArea;
    EXPECT_EQ(area.x, line.x);
    EXPECT_EQ(area.y, line.y);
    EXPECT_DOUBLE_EQ(area.scaleX, 0.9);
    EXPECT_DOUBLE_EQ(area.width(), line.width());
    EXPECT_DOUBLE_EQ(area.height(), line.height());

    struct Step {
        double x, y;
        const char* cursor;
    };
    // The steps probe 1 unit inside and 2 units outside this edge. An area that ignored the 0.9
    // scale would still answer at right + 2.
    const double right = line.x + line.width();
    const Step steps[] = {
        {320, 200, "button"},   // the middle of the line
        {600, 430, "arrow"},    // away from it
        {right - 1, 200, "button"},
        {right + 2, 200, "arrow"},
    };
    // Pointer events reach the stage between frames.
    auto moveTo = [&](double x, double y) {
        app->pointerMove(x, y);
        app->tick();
    };
    gui->show(Defs::GS_MENU);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "pointer at " << step.x << ", " << step.y);
        moveTo(step.x, step.y);
        EXPECT_EQ(app->stage().cursor(), step.cursor);
    }

    // Hidden, the button no longer answers the pointer; shown again, it does once more.
    gui->show(Defs::GS_GAME);
    EXPECT_FALSE(onLayer(button->hitArea));
    moveTo(320, 200);
    EXPECT_EQ(app->stage().cursor(), "arrow");
    // The pointer leaves before the button returns, so the next move enters it afresh instead of
    // starting on top of it.
    moveTo(600, 430);
    gui->show(Defs::GS_MENU);
    moveTo(320, 200);
    EXPECT_EQ(app->stage().cursor(), "button");
}

TEST_F(TextWidgets, ButtonBitmapScaleFollowsScalingFromConstructionAndEveryShow) {
    // Both passes add to the same registry, so the second show also reaches the first button; the
    // checks look only at the button of their own pass.
    for (bool scaling : {true, false}) {
        SCOPED_TRACE(testing::Message() << "scaling " << scaling);
        ButtonBitmapDef def = bitmapRecord(scaling);
        ButtonBitmap* button = gui->addButtonBitmap(def, {10, 20});
        const double expected = scaling ? 0.9 : 1.0;
        EXPECT_DOUBLE_EQ(button->spr->scaleX, expected);
        EXPECT_DOUBLE_EQ(button->spr->scaleY, expected);
        EXPECT_EQ(button->spr->bitmapData, def.frame->front());
        EXPECT_EQ(button->spr->x, 10);
        EXPECT_EQ(button->spr->y, 20);

        // A wrong scale and the last image, which the next show has to replace with the record's.
        button->spr->scaleX = button->spr->scaleY = 0.5;
        button->spr->bitmapData = def.frame->back();
        gui->show(Defs::GS_MENU);
        EXPECT_TRUE(onLayer(button->spr));
        EXPECT_EQ(button->spr->bitmapData, def.frame->front());
        // Restoring the scale on a show is demanded only when scaling is on.
        if (scaling) {
            EXPECT_DOUBLE_EQ(button->spr->scaleX, 0.9);
            EXPECT_DOUBLE_EQ(button->spr->scaleY, 0.9);
        }
        gui->show(Defs::GS_GAME);
        EXPECT_FALSE(onLayer(button->spr));
    }
}

TEST_F(TextWidgets, ButtonBitmapKeepsItsColourRecordAndAppliesItWhateverIsPaint) {
    ButtonBitmapDef def = bitmapRecord(false);
    // Even with isPaint off, the colour record must reach the sprite at construction: red becomes
    // 0.5 while green keeps its default of 1.
    def.isPaint = false;
    def.colorStandart->red = 0.5;
    ButtonBitmap* button = gui->addButtonBitmap(def, {0, 0});
    EXPECT_DOUBLE_EQ(button->spr->colorTransform.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(button->spr->colorTransform.greenMultiplier, 1);
    EXPECT_FALSE(button->spr->colorTransform.hasOffsets());

    // The record's colour object is the button's: a change shows at the next show(true).
    def.colorStandart->alpha = 0.25;
    // The sprite holds its own copy of the multipliers, so the change made through the record
    // stays unseen until show(true) copies them again.
    EXPECT_DOUBLE_EQ(button->spr->colorTransform.alphaMultiplier, 1);
    button->show(true);
    EXPECT_DOUBLE_EQ(button->spr->colorTransform.alphaMultiplier, 0.25);
    EXPECT_DOUBLE_EQ(button->spr->colorTransform.redMultiplier, 0.5);
    // The frame list is the record's too.
    EXPECT_EQ(button->frame, def.frame);
}

TEST_F(TextWidgets, ButtonBitmapWithoutImagesTracesAndIsStillShownAsAnEmptyPicture) {
    // Has to exist before the button is added, since the message is traced during that call.
    host::TraceCapture capture;
    ButtonBitmapDef def;
    def.group = Defs::GS_MENU;
    def.parentFrame = guiLayer;
    def.hintText = "never made";
    def.scaling = true;
    ButtonBitmap* button = gui->addButtonBitmap(def, {5, 5});
    EXPECT_TRUE(capture.contains("ButtonBitmap error!!! frame = [];"));
    EXPECT_EQ(button->spr->bitmapData, nullptr);
    // The record does carry a hint text, but without an image no hint is made.
    EXPECT_EQ(button->hint, nullptr);
    // The button is registered all the same, which is why the show below can still reach it.
    EXPECT_EQ(gui->buttonsBitmap.size(), 1u);
    gui->show(Defs::GS_MENU);
    EXPECT_TRUE(onLayer(button->spr));
}

TEST_F(TextWidgets, ButtonBitmapHintSitsLeftOfTheBitmapAndStaysHidden) {
    ButtonBitmapDef def = bitmapRecord(false);
    def.hintText = "Restart";
    ButtonBitmap* button = gui->addButtonBitmap(def, {300, 100});
    ASSERT_NE(button->hint, nullptr);
    const auto& hint = *button->hint;
    EXPECT_EQ(hint.text(), "Restart");
    EXPECT_FALSE(hint.visible);
    EXPECT_FALSE(hint.selectable);
    EXPECT_DOUBLE_EQ(hint.fieldWidth(), 200);
    EXPECT_EQ(hint.defaultTextFormat.size, 23);
    ASSERT_EQ(hint.filters.size(), 1u);
    EXPECT_EQ(hint.filters[0].color, 0u);
    EXPECT_DOUBLE_EQ(hint.filters[0].alpha, 1);
    EXPECT_DOUBLE_EQ(hint.filters[0].blurX, 3);
    EXPECT_DOUBLE_EQ(hint.filters[0].blurY, 3);
    // The text's middle lies on the bitmap's left side, half a bitmap width from its position: a
    // text measuring 80 gives x = 300 - 30 - 40 = 230. The fixed field width of 200 plays no part.
    EXPECT_DOUBLE_EQ(hint.x, 300 - 30 - hint.textWidth() / 2);
    EXPECT_DOUBLE_EQ(hint.y, 100 + 20);

    gui->show(Defs::GS_MENU);
    // Being on the layer and being visible are separate: the hint joins and leaves the tree with
    // its button, yet its visible flag stays false.
    EXPECT_EQ(hint.parent(), guiLayer.get());
    EXPECT_FALSE(hint.visible);
    gui->show(Defs::GS_GAME);
    EXPECT_EQ(hint.parent(), nullptr);
}

// The owner calls click itself; only a release in this frame counts, and it is used up.
TEST_F(TextWidgets, OwnerDrivenClicksActOnceOnAReleaseOfThisFrame) {
    int calls = 0;
    ButtonBitmapDef bitmapDef = bitmapRecord(false);
    bitmapDef.func = [&] { ++calls; };
    ButtonTextDef textDef;
    textDef.func = [&] { ++calls; };
    Item* widgets[] = {gui->addButtonBitmap(bitmapDef, {0, 0}), gui->addButtonText(textDef, {0, 0})};
    for (Item* widget : widgets) {
        calls = 0;
        // The count runs on from the first widget to the second, so the checks compare against
        // this starting value.
        const std::size_t played = effectsPlayed();
        host::Event event = release();
        CInputMouse::leftUp = false;
        widget->click(event);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(effectsPlayed(), played);

        CInputMouse::leftUp = true;
        widget->click(event);
        // The first click clears leftUp, so the second finds no release and neither sounds nor
        // calls back.
        widget->click(event);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(effectsPlayed(), played + 1);
        EXPECT_FALSE(CInputMouse::leftUp);
    }
}

}  // namespace
