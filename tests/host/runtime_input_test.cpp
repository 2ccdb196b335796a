/*
 * Tests how pointer, key and activation input reaches listeners on the stage and on display
 * objects. Calls such as tap, keyDown and pointerMove only queue input; the next tick delivers it
 * in order, before that tick's enter-frame event. A pointer event picks a target under the
 * pointer, then bubbles through its ancestors to the stage. Each test therefore adds listeners,
 * queues input, ticks, and compares what was recorded. The last test checks the key code tables
 * directly, without an app.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "host/headless_app.h"
#include "host/input.h"

using host::Bitmap;
using host::BitmapData;
using host::Container;
using host::Event;
using host::EventType;
using host::HeadlessApp;

namespace {

// Sizes are cut to whole pixels. The default colour is opaque, so each point inside the block can
// be hit.
std::shared_ptr<Bitmap> block(double x, double y, double w, double h, uint32_t argb = 0xFF3366CC) {
  auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(static_cast<int>(w), static_cast<int>(h), true, argb));
  b->x = x;
  b->y = y;
  return b;
}

// Each line begins with the number of enter-frame events seen so far, so the expected strings
// check timing as well as order.
struct Log {
  std::vector<std::string> lines;
  int frame = 0;
  void add(const std::string& s) { lines.push_back(std::to_string(frame) + " " + s); }
};

// The counter goes up on enter-frame, after input is delivered, so input handled in the second
// tick is still stamped 1.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.stage().addEventListener(EventType::EnterFrame, [this](Event&) { ++log.frame; });
  }
  HeadlessApp app;
  Log log;
};

}  // namespace

// A quick tap must not be lost or merged when both halves fall between two ticks. One tap also
// brings a move to its position first, and the stage's mouse position ends up there.
TEST_F(InputTest, APressAndAReleaseBetweenTwoTicksBothReachTheNextFrame) {
  app.stage().addEventListener(EventType::MouseDown, [this](Event& e) { log.add("down " + std::to_string(int(e.stageX))); });
  app.stage().addEventListener(EventType::MouseUp, [this](Event&) { log.add("up"); });
  app.stage().addEventListener(EventType::MouseMove, [this](Event& e) { log.add("move " + std::to_string(int(e.stageX))); });
  app.tick();
  app.tap(120, 80);
  EXPECT_TRUE(log.lines.empty()) << "nothing is delivered before the tick";
  app.tick();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1 move 120", "1 down 120", "1 up"}));
  EXPECT_EQ(app.stage().mouseX(), 120);
  EXPECT_EQ(app.stage().mouseY(), 80);
}

// A second press without a release stands for a key repeat and must arrive as another KeyDown. Key
// 80 carries character 112, which is 'p'; key 19 has no character and still arrives, with 0.
TEST_F(InputTest, KeyRepeatsArriveAsKeyDownsWithTheirCharacterCodes) {
  app.stage().addEventListener(EventType::KeyDown, [this](Event& e) {
    log.add("down " + std::to_string(e.keyCode) + " " + std::to_string(e.charCode));
  });
  app.stage().addEventListener(EventType::KeyUp, [this](Event& e) { log.add("up " + std::to_string(e.keyCode)); });
  app.keyDown(80, 'p');
  app.keyDown(80, 'p');
  app.tick();
  app.keyDown(80, 'p');
  app.keyUp(80, 'p');
  app.keyDown(19, 0);
  app.tick();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"0 down 80 112", "0 down 80 112", "1 down 80 112", "1 up 80",
                                                 "1 down 19 0"}));
}

// Objects are passed over as targets when neither they nor an ancestor below the stage listens,
// even if they are drawn on top and are opaque at that point.
TEST_F(InputTest, APictureWithoutListenersOverAButtonDoesNotTakeItsRelease) {
  auto button = block(100, 100, 50, 50);
  int released = 0;
  button->addEventListener(EventType::MouseUp, [&](Event& e) {
    ++released;
    EXPECT_EQ(e.target, button.get());
  });
  app.root().addChild(button);
  // Above it: a plain picture, a text and a container that draws over it; none listens.
  app.root().addChild(block(90, 90, 80, 80, 0xFFFF0000));
  auto text = std::make_shared<host::TextField>();
  text->x = 100;
  text->y = 100;
  text->setText("label");
  app.root().addChild(text);
  auto overlay = std::make_shared<Container>();
  overlay->graphics().beginFill(0, 0.4);
  // Covers both points probed below, so the null at (300, 300) means the overlay was passed over,
  // not missed.
  overlay->graphics().drawRect(0, 0, 640, 445);
  app.root().addChild(overlay);

  app.tap(125, 125);
  app.tick();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(app.input().targetAt(125, 125), button.get());
  EXPECT_EQ(app.input().targetAt(300, 300), nullptr);

  // A picture that listens does take it.
  auto cover = block(110, 110, 30, 30);
  int coverReleased = 0;
  cover->addEventListener(EventType::MouseUp, [&](Event&) { ++coverReleased; });
  app.root().addChild(cover);
  // The cover spans 110 to 140 and is a sibling of the button, not its child, so this release does
  // not bubble to the button. Only the second tap raises the button's count, from 1 to 2.
  app.tap(125, 125);
  app.tap(102, 102);  // outside the cover, still on the button
  app.tick();
  EXPECT_EQ(coverReleased, 1);
  EXPECT_EQ(released, 2);
}

// The face's corner is at 50 + 10 = 60 across and 40 + 10 = 50 down, so a tap at (65, 56) is at
// (5, 6) inside it. Each listener on the way up sees that same target and local position.
TEST_F(InputTest, AReleaseBubblesFromTheTopmostPictureThroughItsAncestorsToTheStage) {
  auto panel = std::make_shared<Container>();
  panel->x = 50;
  panel->y = 40;
  auto face = block(10, 10, 20, 20);
  panel->addChild(face);
  app.root().addChild(panel);
  std::vector<std::string> order;
  // A raw pointer, because a shared_ptr captured by the face's own listener would make the face
  // keep itself alive.
  host::DisplayObject* faceTarget = face.get();
  auto record = [&](const char* who) {
    // The name is captured by value because record has returned by the time the listener runs;
    // order is captured by reference and lives until the end of the test.
    return [&order, who, faceTarget](Event& e) {
      EXPECT_EQ(e.target, faceTarget);
      EXPECT_DOUBLE_EQ(e.localX, 5);  // in the target's own coordinates
      EXPECT_DOUBLE_EQ(e.localY, 6);
      order.push_back(who);
    };
  };
  face->addEventListener(EventType::MouseUp, record("face"));
  panel->addEventListener(EventType::MouseUp, record("panel"));
  app.stage().addEventListener(EventType::MouseUp, record("stage"));
  app.tap(65, 56);
  app.tick();
  EXPECT_EQ(order, (std::vector<std::string>{"face", "panel", "stage"}));
}

// A double click carries no position of its own and lands where the pointer last moved. The one
// sent while the flag is off is dropped, not held back, so the stage records only 110 and 300. At
// (300, 300) there is no object, and the stage alone hears it.
TEST_F(InputTest, DoubleClicksAreReportedOnlyWhileTheStageEnablesThem) {
  auto face = block(100, 100, 20, 20);
  app.root().addChild(face);
  int onFace = 0;
  std::vector<double> onStage;
  face->addEventListener(EventType::DoubleClick, [&](Event&) { ++onFace; });
  app.stage().addEventListener(EventType::DoubleClick, [&](Event& e) { onStage.push_back(e.stageX); });
  app.pointerMove(110, 110);
  app.pointerDoubleClick();
  app.tick();
  EXPECT_EQ(onFace, 0);
  EXPECT_TRUE(onStage.empty());
  app.stage().doubleClickEnabled = true;
  app.pointerDoubleClick();
  app.pointerMove(300, 300);
  app.pointerDoubleClick();
  app.tick();
  EXPECT_EQ(onFace, 1);  // the target first, then up to the stage
  EXPECT_EQ(onStage, (std::vector<double>{110, 300}));
}

TEST_F(InputTest, AReleaseListenerThatRemovesItselfAndHidesItsObjectIsSafe) {
  auto button = block(0, 0, 40, 40);
  auto holder = std::make_shared<Container>();
  holder->addChild(button);
  app.root().addChild(holder);
  int calls = 0, holderCalls = 0;
  // Declared before the listener so that the lambda can capture it by reference and read the id
  // that addEventListener returns later.
  host::ListenerId id = 0;
  id = button->addEventListener(EventType::MouseUp, [&](Event&) {
    ++calls;
    button->removeEventListener(id);
    button->visible = false;
    holder->removeChild(button.get());
    // Added again during its own delivery: heard from the next release on.
    id = button->addEventListener(EventType::MouseUp, [&](Event&) { ++calls; });
  });
  holder->addEventListener(EventType::MouseUp, [&](Event&) { ++holderCalls; });
  app.tap(20, 20);
  app.tick();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(holderCalls, 1);  // the path was fixed when the release arrived

  // Only the listener added during the first delivery is left, so this release raises the count by
  // one, from 1 to 2.
  holder->addChild(button);
  button->visible = true;
  app.tap(20, 20);
  app.tick();
  EXPECT_EQ(calls, 2);
}

// Four moves wait for one tick and are handled one by one. The move from 50 to 60 stays inside and
// adds nothing; keeping only the last position would lose the "out".
TEST_F(InputTest, OverAndOutFollowThePointer) {
  auto a = block(0, 0, 100, 100);
  std::vector<std::string> seen;
  a->addEventListener(EventType::RollOver, [&](Event&) { seen.push_back("over"); });
  a->addEventListener(EventType::RollOut, [&](Event&) { seen.push_back("out"); });
  app.root().addChild(a);
  app.pointerMove(50, 50);
  app.pointerMove(60, 60);
  app.pointerMove(300, 300);
  app.pointerMove(10, 10);
  app.tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"over", "out", "over"}));
}

TEST_F(InputTest, MovesCarryTheLocalPositionOfTheObjectUnderThePointer) {
  auto a = block(0, 0, 100, 100);
  a->x = 200;
  a->y = 100;
  a->scaleX = 2;
  // Does nothing itself, but makes the block count as a target; without a listener it would be
  // passed over.
  a->addEventListener(EventType::MouseMove, [](Event&) {});
  app.root().addChild(a);
  // Start values that no expected position matches, so an event that never arrives fails the test.
  double lx = -1, ly = -1;
  app.stage().addEventListener(EventType::MouseMove, [&](Event& e) {
    lx = e.localX;
    ly = e.localY;
  });
  app.pointerMove(260, 130);
  app.tick();
  // Undoes position, then scale: (260 - 200) / 2 = 30 across. The vertical scale is unchanged, so
  // 130 - 100 = 30 down.
  EXPECT_DOUBLE_EQ(lx, 30);
  EXPECT_DOUBLE_EQ(ly, 30);
}

// The app starts out active, so the first deactivate is a change and the second is not. Both
// changes arrive in the same tick, in order.
TEST_F(InputTest, ActivateAndDeactivateReachTheStageOncePerChange) {
  std::vector<std::string> seen;
  app.stage().addEventListener(EventType::Activate, [&](Event&) { seen.push_back("activate"); });
  app.stage().addEventListener(EventType::Deactivate, [&](Event&) { seen.push_back("deactivate"); });
  app.deactivate();
  app.deactivate();
  app.activate();
  app.tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

// The key code names the key and ignores modifiers, so its function takes none; the character code
// depends on shift and caps lock. P is 80 throughout, with 'p' or 'P' as its character, and shift
// with 1 keeps key 49 but gives '!'. Arrows, modifier keys, Pause and F1 give character 0.
TEST(KeyMapping, SdlKeysGiveClassicKeyAndCharacterCodes) {
  struct Case {
    int sdl, mod, key, chr;
  };
  const Case cases[] = {
      {SDLK_PAUSE, 0, 19, 0},       {SDLK_p, 0, 80, 'p'},          {SDLK_p, KMOD_LSHIFT, 80, 'P'},
      {SDLK_p, KMOD_CAPS, 80, 'P'}, {SDLK_LEFT, 0, 37, 0},         {SDLK_UP, 0, 38, 0},
      {SDLK_RIGHT, 0, 39, 0},       {SDLK_DOWN, 0, 40, 0},         {SDLK_SPACE, 0, 32, ' '},
      {SDLK_DELETE, 0, 46, 127},    {SDLK_LCTRL, KMOD_LCTRL, 17, 0}, {SDLK_RSHIFT, KMOD_RSHIFT, 16, 0},
      {SDLK_1, 0, 49, '1'},         {SDLK_4, 0, 52, '4'},          {SDLK_1, KMOD_SHIFT, 49, '!'},
      {SDLK_0, 0, 48, '0'},         {SDLK_9, 0, 57, '9'},          {SDLK_a, 0, 65, 'a'},
      {SDLK_z, 0, 90, 'z'},         {SDLK_RETURN, 0, 13, 13},      {SDLK_F1, 0, 112, 0},
      {SDLK_MINUS, KMOD_SHIFT, 189, '_'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    EXPECT_EQ(host::keyCodeFromSdl(c.sdl), c.key);
    EXPECT_EQ(host::charCodeFromSdl(c.sdl, c.mod), c.chr);
  }
}
