// The finish timer, the screen-ratio test, number conversions and the level reader.

#include "FlowFixture.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "game/Numbers.h"
#include "game/actors/ActorGround.h"
#include "host/assets.h"
#include "host/trace.h"
#include "maps/Map.h"

namespace flowtest {
namespace {

// Drives the counter by hand with the game's own time step. 75 steps reach the 2.5 limit, which
// makes a step 1/30, so after 74 steps the time is about 2.467 and update must still answer false.
// The exact step on which it turns true is part of what the test pins down.
TEST(LevelProgressCounterTest, FillsInSeventyFiveStepsAndDrainsBackToAnExactZero) {
    // The game pointer is global state shared with the other tests, so it is kept here and put
    // back on the last line.
    Game* saved = Defs::game;
    Defs::game = nullptr;  // no finish line to move
    LevelProgressCounter counter(nullptr);
    for (int i = 1; i <= 74; ++i) ASSERT_FALSE(counter.update(Defs::timeStep)) << i;
    EXPECT_TRUE(counter.update(Defs::timeStep));
    // Compared exactly, not within a tolerance: adding 1/30 seventy-five times in doubles lands
    // slightly above 2.5, and the counter keeps that sum instead of clamping it. The progress is
    // the same sum divided by 2.5, so it ends a hair above 1.
    EXPECT_EQ(counter.time, 2.500000000000001);
    EXPECT_EQ(Defs::levelProgress, 2.500000000000001 / 2.5);

    // Lost at some fill and regained: it drains from there and fills again from where it got to.
    counter.resetTimer();
    // Thirty steps up and ten down leave 20/30, about 0.667. The return values are not looked at
    // here because the time stays well under 2.5.
    for (int i = 0; i < 30; ++i) counter.update(Defs::timeStep);
    for (int i = 0; i < 10; ++i) counter.update(-Defs::timeStep);
    // Additions and subtractions round differently, so this check allows a tiny error, unlike the
    // exact ones around it.
    EXPECT_NEAR(counter.time, 20 / 30.0, 1e-12);
    // Draining to zero or below resets exactly.
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(counter.update(-Defs::timeStep));
    // Twenty of the 25 drains use up the 20/30 that was left. The rest push past the bottom, so
    // rounding residue or a negative time would show up here; the comparison is exact for that
    // reason.
    EXPECT_EQ(counter.time, 0);
    EXPECT_EQ(Defs::levelProgress, 0);
    // An empty timer does not drain further.
    EXPECT_FALSE(counter.update(-Defs::timeStep));
    // Still exactly zero, so a negative step on an empty timer does not build up a debt that later
    // filling would have to pay off.
    EXPECT_EQ(counter.time, 0);
    counter.setTimerMaxValue();
    // Setting the maximum gives a plain 2.5, not the slightly larger sum that stepping up to it
    // produces.
    EXPECT_EQ(counter.time, 2.5);
    Defs::game = saved;
}

// What counts is the longer side over the shorter. 640x445 and 1280x890 are both about 1.438 and
// need no panels; 800x480 is about 1.667, longer than that, and turns on the X panel; 640x480 is
// about 1.333, squarer, and turns on the Y panel. Swapping width and height changes nothing.
TEST(ScreenRatioTest, PanelsFollowTheShapeInEitherOrientation) {
    struct Case {
        int w, h;
        bool x, y;
    };
    // The 0x0 case has no ratio at all: it must come through without a panel. Since the cases run
    // in sequence on the same two flags, it also shows that the Y panel of the case before it is
    // switched off again.
    for (const Case c : {Case{640, 445, false, false}, Case{445, 640, false, false}, Case{1280, 890, false, false},
                         Case{800, 480, true, false}, Case{480, 800, true, false}, Case{640, 480, false, true},
                         Case{480, 640, false, true}, Case{0, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CEngine::applyScreenRatio(c.w, c.h);
        EXPECT_EQ(Defs::screenXPanel, c.x);
        EXPECT_EQ(Defs::screenYPanel, c.y);
    }
    // The panel flags are static and outlive the test, so they are returned to the shape that sets
    // neither of them.
    CEngine::applyScreenRatio(640, 445);
}

// Covers three kinds of input: text, doubles and host values. Out-of-range input saturates and
// input without a usable number becomes zero, so callers get a finite result without checking
// first.
TEST(NumbersTest, TextAndValuesConvertWithoutOverflow) {
    struct TextCase {
        const char* text;
        double value;
    };
    // Overflowing text is capped at 1e9 in its own direction, while the words "nan" and "inf"
    // count as no number and give 0. Leading blanks and a plus sign are accepted, and reading
    // stops at the first character that does not fit, so "7abc" is 7.
    for (const TextCase c : {TextCase{"12", 12}, TextCase{" 441.15", 441.15}, TextCase{"-0.5", -0.5},
                             TextCase{"+3", 3}, TextCase{"abc", 0}, TextCase{"", 0}, TextCase{"1e999", 1e9},
                             TextCase{"-1e999", -1e9}, TextCase{"1e-999", 0}, TextCase{"nan", 0}, TextCase{"inf", 0},
                             TextCase{"7abc", 7}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numbers::realFromText(c.text), c.value);
    }
    // Whole numbers are cut towards zero, not rounded down: -2.9 gives -2, where a floor would
    // give -3.
    EXPECT_EQ(numbers::wholeFrom(-2.9), -2);
    // Casting a double this large straight to int32_t is undefined behaviour in C++, so the
    // conversion has to limit the value before the cast.
    EXPECT_EQ(numbers::wholeFrom(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(numbers::wholeFrom(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(numbers::wholeFrom(std::nan("")), 0);
    EXPECT_EQ(numbers::unsignedFrom(-1), 0u);
    EXPECT_EQ(numbers::wholeFromValue(host::Value{std::string("31")}), 31);
    // 2 to the power 40 does not fit in 32 bits. Keeping just the low bits would give 0; the limit
    // is expected instead.
    EXPECT_EQ(numbers::wholeFromValue(host::Value{int64_t{1} << 40}), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(numbers::wholeFromValue(host::Value{}), 0);
    EXPECT_TRUE(numbers::flagFromValue(host::Value{true}));
    // The text is judged by its content: a rule that took text with characters in it as true would
    // fail here.
    EXPECT_FALSE(numbers::flagFromValue(host::Value{std::string("false")}));
}

TEST_F(FlowTest, CatalogueCreatesEachNumbersDocumentOnce) {
    start();
    tick();
    MapManager& maps = *Defs::main->mapManager;
    // Drops what start and the first tick wrote, so the lines gathered below come from the loads
    // in this test.
    app->clearTrace();
    // Six loads of four different numbers, with 1 and 0 asked for again. 4000000000 is above the
    // largest int32_t, 2147483647, so a level number passed through a signed type would show up in
    // the trace.
    for (uint32_t n : {0u, 32u, 1u, 1u, 0u, 4000000000u}) {
        Defs::main->levelClear();
        maps.loadLevelInGame(n);
        EXPECT_TRUE(Defs::mapLoaded);
    }
    std::vector<std::string> created;
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    for (const std::string& line : app->traceLines())
        if (line.rfind("create level", 0) == 0) created.push_back(line);
    // One line per different number, in the order of first request: the repeated 1 and the
    // repeated 0 add nothing, as their documents come from the cache.
    EXPECT_EQ(created, (std::vector<std::string>{"create level 0", "create level 32", "create level 1",
                                                 "create level 4000000000"}));
    EXPECT_EQ(maps.cachedCount(), 4u);
}

TEST_F(FlowTest, LevelOneDocumentBuildsTheHillAndTheBall) {
    start();
    tick();
    // The second pass loads the level on top of itself. The count of three actors must hold again,
    // so a load replaces the earlier actors and does not add to them.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Defs::main->loadMap(1);
        const auto& actors = Defs::actorManager->actorsAll;
        ASSERT_EQ(actors.size(), 3u);
        EXPECT_EQ(actors[0]->id, 0);
        // Box2D works in its own length unit, and 30 pixels make one of them; positions are
        // multiplied by 30 here to compare them with level coordinates.
        EXPECT_FLOAT_EQ(actors[0]->body->GetPosition().y * 30, 189.f);
        auto* ground = dynamic_cast<ActorGround*>(actors[1]);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->id, 4);
        EXPECT_EQ(ground->body->GetType(), b2_staticBody);
        int fixtures = 0;
        // Box2D keeps a body's fixtures in a linked list without a count, so they are counted by
        // walking it.
        for (b2Fixture* f = ground->body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        EXPECT_EQ(fixtures, 11);
        auto* b = dynamic_cast<ActorCircle*>(actors[2]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->id, 5);
        EXPECT_NEAR(b->body->GetPosition().x * 30, 326.667, 1e-3);
        EXPECT_NEAR(b->body->GetPosition().y * 30, 229, 1e-3);
        // The size is the ball's diameter, so its radius is about 26.667 and its bottom lies near
        // y = 229 + 26.667 = 255.667. The point probed at the end, y = 272, is some 16 pixels
        // beneath that.
        EXPECT_NEAR(b->currentParams->size.x, 53.333, 1e-3);
        EXPECT_EQ(game().scoreLevelGold, 10);
        EXPECT_EQ(game().scoreLevelSilver, 20);
        // The hill's top carries the ball: a point just below the ball's bottom lies in the ground.
        EXPECT_EQ(Defs::actorManager->GetBodyAtCoord(326.667, 272, true), ground->body);
    }
}

// A lookup by picture finds level 1's ball by its drawn round shape, not by its picture's square bounds.
TEST_F(FlowTest, LookupByPictureFindsLevelOnesBallByItsShape) {
    start();
    tick();
    loadAndStart(1, nullptr);
    ActorCircle* b = ball();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->costume, nullptr);
    // Takes the picture's own origin to global coordinates, so the offsets below are measured from
    // where the ball is drawn now.
    const host::Point centre = b->costume->localToGlobal({0, 0});
    // The offsets are fractions of the radius. At 0.6 both ways the distance is about 0.85 r,
    // inside the circle; at 0.9 both ways it is about 1.27 r, outside the circle, though each
    // offset alone is still within the square's half-width.
    const double r = b->currentParams->size.x / 2;
    const struct {
        const char* where;
        double dx, dy;
        bool isBall;
    } cases[] = {
        {"centre", 0, 0, true},
        {"inside the rim", r * 0.6, -r * 0.6, true},
        {"corner of the bounds, outside the circle", r * 0.9, -r * 0.9, false},
        {"well above the ball", 0, -3 * r, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Actor* found = Defs::actorManager->getActorAtCoordBySprite(centre.x + c.dx, centre.y + c.dy);
        // Compares with the ball itself, so a miss may return null or another actor; both count as
        // not the ball.
        EXPECT_EQ(found == b, c.isBall);
    }
}

// Three things share id 0 here: the finish line, the box and the circle. The finish line is
// registered first, so both hinges must attach to it, and the later bodies with the same id are
// passed over.
TEST_F(FlowTest, JointsResolveIdsInRegistrationOrder) {
    start();
    tick();
    Defs::main->loadMap(1);
    // Level 1 is taken down again so that the document below is read into an emptied world;
    // leftover joints would upset the count of two.
    Defs::main->levelClear();
    // A hinge on id 0 holds the box to the finish line; a hinge naming an unknown id uses the ground body.
    ASSERT_TRUE(Defs::main->mapManager->loadFromText(R"(<map>
      <FinishPos><location1Y>200</location1Y></FinishPos>
      <body><type>2</type><id>0</id><locationX>100</locationX><locationY>100</locationY><sizeX>30</sizeX>
        <sizeY>30</sizeY><bodyFigureType>1</bodyFigureType></body>
      <body><type>4</type><id>0</id><locationX>300</locationX><locationY>100</locationY><sizeX>30</sizeX>
        <sizeY>30</sizeY><bodyFigureType>2</bodyFigureType></body>
      <joint><type>2</type><body1>0</body1><body2>-1</body2><anchor1X>3</anchor1X><anchor1Y>3</anchor1Y>
        <enableLimit>1</enableLimit></joint>
      <joint><type>1</type><body1>77</body1><body2>0</body2><anchor1X>1</anchor1X><anchor1Y>1</anchor1Y>
        <enableMotor>1</enableMotor><motorTorque>100000.7</motorTorque><motorSpeed>-3.9</motorSpeed></joint>
    </map>)"));
    b2World* world = PhysVals::world();
    ASSERT_EQ(world->GetJointCount(), 2);
    b2Body* finishBody = game().actorFinish->body;
    bool sawFinishHinge = false;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
        // The static cast does no checking. It relies on joint types 1 and 2 both being built as
        // revolute joints, and on the document holding no other kind.
        auto* r = static_cast<b2RevoluteJoint*>(j);
        // Box2D's joint list is not relied on for order, so the hinges are told apart by their
        // first body: the finish line for the one with the limit, the ground for the one with the
        // motor.
        if (j->GetBodyA() == finishBody) {
            sawFinishHinge = true;
            EXPECT_EQ(j->GetBodyB(), PhysVals::groundBody());
            EXPECT_TRUE(r->IsLimitEnabled());
        } else {
            EXPECT_EQ(j->GetBodyA(), PhysVals::groundBody());
            EXPECT_EQ(j->GetBodyB(), finishBody);
            EXPECT_TRUE(r->IsMotorEnabled());
            // Torque and speed lose their fractions on the way in: 100000.7 becomes 100000 and
            // -3.9 becomes -3, cut towards zero.
            EXPECT_EQ(r->GetMaxMotorTorque(), 100000.f);
            EXPECT_EQ(r->GetMotorSpeed(), -3.f);
        }
    }
    // Without this, two joints that both start at the ground could pass through the else branch
    // unnoticed.
    EXPECT_TRUE(sawFinishHinge);
}

// Broken documents are read piece by piece; nothing aborts, and the level still plays.
TEST_F(FlowTest, BrokenDocumentsNeverCrashTheReader) {
    // In the polygon document, the three points on y = 0 enclose no area, the next shape has three
    // X values but two Y values, and the last has nine points, one above Box2D's default limit of
    // eight per polygon.
    const char* documents[] = {
        "<map/>",
        "<map><FinishPos><location1Y>1e400</location1Y></FinishPos><gameScore><scoreLevelGold>nan</scoreLevelGold>"
        "<scoreLevelSilver>-1e99</scoreLevelSilver></gameScore></map>",
        "<map><body><type>2</type><id>99999999999</id></body><body><type>3</type><sizeX>-5</sizeX></body>"
        "<body><type>4</type><locationX>inf</locationX><sizeX>1e300</sizeX><sizeY>1e300</sizeY></body></map>",
        "<map><body><type>7</type><id>3</id></body><body><type>2.5</type></body><body><id>4</id></body></map>",
        // Polygons: no pieces, no outline, collinear and welded points, too many points, mismatched lists.
        "<map><body><type>101</type><bodyFigureType>8</bodyFigureType></body>"
        "<body><type>104</type><bodyFigureType>8</bodyFigureType><vertSprCoordX>0</vertSprCoordX>"
        "<shapes><vertShapesCoordX>0</vertShapesCoordX><vertShapesCoordY>0</vertShapesCoordY>"
        "<vertShapesCoordX>10</vertShapesCoordX><vertShapesCoordY>0</vertShapesCoordY>"
        "<vertShapesCoordX>20</vertShapesCoordX><vertShapesCoordY>0</vertShapesCoordY></shapes>"
        "<shapes><vertShapesCoordX>5</vertShapesCoordX><vertShapesCoordY>5</vertShapesCoordY>"
        "<vertShapesCoordX>5</vertShapesCoordX><vertShapesCoordY>5</vertShapesCoordY>"
        "<vertShapesCoordX>5</vertShapesCoordX></shapes></body>"
        "<body><type>105</type><bodyFigureType>8</bodyFigureType><shapes>"
        "<vertShapesCoordX>0</vertShapesCoordX><vertShapesCoordY>0</vertShapesCoordY>"
        "<vertShapesCoordX>10</vertShapesCoordX><vertShapesCoordY>1</vertShapesCoordY>"
        "<vertShapesCoordX>20</vertShapesCoordX><vertShapesCoordY>3</vertShapesCoordY>"
        "<vertShapesCoordX>30</vertShapesCoordX><vertShapesCoordY>6</vertShapesCoordY>"
        "<vertShapesCoordX>40</vertShapesCoordX><vertShapesCoordY>10</vertShapesCoordY>"
        "<vertShapesCoordX>50</vertShapesCoordX><vertShapesCoordY>15</vertShapesCoordY>"
        "<vertShapesCoordX>60</vertShapesCoordX><vertShapesCoordY>21</vertShapesCoordY>"
        "<vertShapesCoordX>70</vertShapesCoordX><vertShapesCoordY>28</vertShapesCoordY>"
        "<vertShapesCoordX>30</vertShapesCoordX><vertShapesCoordY>90</vertShapesCoordY></shapes></body></map>",
        // Terrain of every figure with zero size, and an unknown figure.
        "<map><body><type>101</type><bodyFigureType>1</bodyFigureType></body>"
        "<body><type>105</type><bodyFigureType>2</bodyFigureType></body>"
        "<body><type>104</type><bodyFigureType>4</bodyFigureType></body>"
        "<body><type>105</type><bodyFigureType>3</bodyFigureType><sizeX>30</sizeX><sizeY>30</sizeY></body></map>",
        // Joints: a body with itself, the ground with itself, an unknown kind, huge anchors.
        "<map><body><type>4</type><id>5</id><locationX>100</locationX><locationY>100</locationY><sizeX>30</sizeX>"
        "<sizeY>30</sizeY><bodyFigureType>2</bodyFigureType></body>"
        "<joint><type>1</type><body1>5</body1><body2>5</body2></joint>"
        "<joint><type>2</type><body1>-1</body1><body2>-1</body2></joint>"
        "<joint><type>3</type><body1>5</body1><body2>-1</body2></joint>"
        "<joint><type>1</type><body1>5</body1><body2>-1</body2><anchor1X>1e300</anchor1X><anchor1Y>-1e300</anchor1Y>"
        "<enableMotor>1</enableMotor><motorTorque>1e300</motorTorque><motorSpeed>-1e300</motorSpeed></joint></map>",
    };
    start();
    tick();
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        Defs::main->loadMap(1);
        Defs::main->levelClear();
        // Damaged content still counts as loaded as long as the XML is well formed; even an empty
        // map returns true.
        ASSERT_TRUE(Defs::main->mapManager->loadFromText(doc));
        EXPECT_TRUE(Defs::mapLoaded);
        // Building the bodies is half the test: twenty ticks also run the physics on whatever came
        // out of the document, and the game must still be in play afterwards.
        tick(20);
        EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    }
    // The contrast to the list above: unclosed tags leave no document to read, so the load reports
    // failure.
    EXPECT_FALSE(Defs::main->mapManager->loadFromText("<map><body>"));
}

// The harness refuses documents with a body of no real size; every level the game holds passes that check.
TEST(LevelDocumentCheck, EveryCompiledLevelPassesAndABodyWithoutARealSizeIsNamed) {
    // An empty string means no problem was found. This goes through the overload that takes a
    // parsed element, while the cases below use the one that takes text.
    for (uint32_t level = 1; level <= 31; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(MapManager::documentProblem(MapManager::createMap(level)->file.document_element()), "");
    }
    // The check is stricter than the number conversions: realFromText turns 1e999 into 1e9 and
    // reads a leading number before letters, but here "1e999" and "20px" are refused. Blanks
    // around a number are fine. Bodies are counted from 1 in the message.
    const std::pair<const char*, const char*> cases[] = {
        {"<map><body><type>2</type><id>7</id><sizeX>30</sizeX><sizeY> 30 </sizeY></body></map>", ""},
        // A body the reader skips may have any size.
        {"<map><body><type>0</type><sizeX>nan</sizeX></body><body><type>9</type></body></map>", ""},
        {"<map><body><type>101</type><id>3</id><sizeX>1e999</sizeX><sizeY>5</sizeY></body></map>",
         "body 1 (id 3): sizeX \"1e999\" is not a finite positive number"},
        {"<map><body><type>4</type><sizeX>20</sizeX><sizeY>-20</sizeY></body></map>",
         "body 1 (no id): sizeY \"-20\" is not a finite positive number"},
        {"<map><body><type>3</type><id>1</id><sizeX>20</sizeX><sizeY>20</sizeY></body>"
         "<body><type>105</type><id>4</id><sizeY>20</sizeY></body></map>",
         "body 2 (id 4): sizeX is missing"},
        {"<map><body><type>2</type><sizeX>20px</sizeX><sizeY>20</sizeY></body></map>",
         "body 1 (no id): sizeX \"20px\" is not a finite positive number"},
        {"<map><body>", "is not well-formed XML"},
    };
    for (const auto& [document, problem] : cases) {
        SCOPED_TRACE(document);
        EXPECT_EQ(MapManager::documentProblem(std::string(document)), problem);
    }
}

TEST_F(FlowTest, ExternalLoaderReadsNumberedFilesBelowTheAssetFolder) {
    std::string root = (std::filesystem::temp_directory_path() / "corvilane-flow-maps-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer, and root
    // holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    std::filesystem::create_directories(root + "/maps");
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(root + "/maps/7.xml") << kRestingBall;
    }
    // The root is the folder above maps, as the loader looks for maps/7.xml beneath it.
    host::assets().addRoot(root);
    start();
    tick();
    Defs::main->levelClear();
    Defs::main->mapManager->loadLevelInXML(7);
    EXPECT_TRUE(Defs::mapLoaded);
    EXPECT_EQ(Defs::actorManager->actorsAll.size(), 3u);
    Defs::main->levelClear();
    Defs::main->mapManager->loadLevelInXML(8);  // no such file: the level is never made ready
    EXPECT_FALSE(Defs::mapLoaded);
    // Puts the flag back to true, the value it had after level 7 loaded, so the test does not end
    // in the not-ready state of the failed load.
    Defs::mapLoaded = true;
    std::filesystem::remove_all(root);
}

TEST_F(FlowTest, ContextMenuHasNoBuiltInItemsAndTakesCustomOnes) {
    start();
    // The engine is expected to be the root's first child; the cast gives null if something else
    // sits there, and the assertion stops the test before it is used.
    CEngine* engine = dynamic_cast<CEngine*>(app->root().getChildAt(0).get());
    ASSERT_NE(engine, nullptr);
    // The stage's switches of the start-up: no tab traversal, the keyboard focus, double-clicks reported.
    EXPECT_FALSE(app->stage().tabChildren);
    // The focus is held as a weak pointer, so it is locked to compare it with the stage itself.
    EXPECT_EQ(app->stage().focus.lock().get(), &app->stage());
    EXPECT_TRUE(app->stage().doubleClickEnabled);
    EXPECT_EQ(app->stage().quality, "high");
    EXPECT_EQ(Defs::drawQuality, 2);
    EXPECT_TRUE(engine->myContextMenu.builtInItemsHidden());
    EXPECT_TRUE(engine->myContextMenu.customItems().empty());
    bool called = false;
    // The caption is followed by the separator switch and the enabled switch, given different
    // values so that mixing them up would fail the checks below.
    engine->addCustomMenuItems("about", true, false, true, [&] { called = true; });
    ASSERT_EQ(engine->myContextMenu.customItems().size(), 1u);
    const auto& item = engine->myContextMenu.customItems()[0];
    EXPECT_EQ(item.caption, "about");
    EXPECT_TRUE(item.separatorBefore);
    EXPECT_FALSE(item.enabled);
    // The handler is called directly, without a click: it is stored and works even though the item
    // was added as disabled.
    item.handler();
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace flowtest
