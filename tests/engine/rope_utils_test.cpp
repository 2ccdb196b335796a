/*
 * Tests elastic ropes between two bodies, mouse picking, and the small helpers for numbers,
 * colours, bitmaps, ads and the web view. Rope tests move bodies by hand, then let the manager or
 * the rope itself update, and read the state, force and picture that result. The ad and web view
 * tests put fakes behind the host interfaces and compare the recorded calls in order. Those tests
 * write to globals in Defs, Utils and host, so they put them back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "engine/MouseUtils.h"
#include "engine/Spring.h"
#include "engine/Utils.h"
#include "host/services.h"

class RopeTest : public EngineFixture {
protected:
    // A circle of 0.5 m diameter with density 1, so that forces can move it. The filter arguments
    // stay at their defaults, which let such balls overlap without colliding.
    b2Body* ball(float x, float y) { return BodyUtils::newBodyCircle({x, y}, {0.5f, 0.5f}, 0, b2_dynamicBody, false, false, 1); }
};

// A rope survives two overstretched frames, and a frame within range starts the count again. For
// the positions below the counter runs 1, 2, 0, 1, 2, 3, and the 3 snaps the rope.
TEST_F(RopeTest, SnapsOnTheThirdOverstretchedFrameInARow) {
    world->SetGravity(b2Vec2(0, 0));
    b2Body* a = ball(0, 0);
    b2Body* b = ball(2, 0);
    // The factor 1.5 is applied to the rest length: 2 m * 1.5 = 3 m. So 4 m is too far and 2.5 m
    // is within range.
    Spring rope(a, b, 0, 0, 1.5, 0);  // length 0 takes the anchors' distance (2 m); breaks past 3 m
    ASSERT_EQ(manager->elasticRopes.size(), 1u);
    EXPECT_DOUBLE_EQ(rope.restLength(), 2);
    EXPECT_DOUBLE_EQ(rope.maxDistance, 3);
    EXPECT_TRUE(Defs::OBJECTS->contains(rope.costume.get()));

    struct Frame {
        float bx;
        bool activeAfter;
    };
    // two overstretched frames, back in range (counter back to 0), then three in a row
    const Frame frames[] = {{4, true}, {4, true}, {2.5f, true}, {4, true}, {4, true}, {4, false}};
    int i = 0;
    for (const Frame& f : frames) {
        b->SetTransform(b2Vec2(f.bx, 0), 0);
        // The rope is updated through the manager's list, which the constructor has joined, not by
        // a direct call.
        manager->update();
        EXPECT_EQ(rope.isActive(), f.activeAfter) << "frame " << i;
        ++i;
    }
    EXPECT_FALSE(rope.isVisible());
    EXPECT_EQ(manager->elasticRopes.size(), 1u) << "a snapped rope stays in the list";
    // A snapped rope can be used again: activating it also puts its picture back among the
    // objects.
    rope.activate(true);
    EXPECT_TRUE(rope.isActive());
    EXPECT_TRUE(Defs::OBJECTS->contains(rope.costume.get()));
}

TEST_F(RopeTest, StretchedRopePullsAndIsDrawnFromBody1) {
    world->SetGravity(b2Vec2(0, 0));
    b2Body* a = ball(1, 1);
    b2Body* b = ball(1, 4);
    Spring rope(a, b, 10, 0, 100, 2);
    // The update only applies the force; the velocities change when the world takes its step.
    rope.update();
    step();
    // Body a lies above b because y grows downwards, so a pull towards each other is positive for
    // a and negative for b.
    EXPECT_GT(a->GetLinearVelocity().y, 0);
    EXPECT_LT(b->GetLinearVelocity().y, 0);
    // The picture starts at the first body: 1 m is 30 pixels.
    EXPECT_DOUBLE_EQ(rope.costume->x, 30);
    // The factor 57.29577951 is slightly less than 180 / pi, so the angle is about 5e-9 below 90.
    // With a tolerance of 1e-9, an exact 90 would fail.
    EXPECT_NEAR(rope.costume->rotation, 90 * 57.29577951 / (180 / M_PI), 1e-9);
    EXPECT_NEAR(rope.costume->scaleY, 2.0 / 3.0, 1e-6);
}

TEST_F(RopeTest, DestroyedRopeLeavesTheList) {
    {
        // The inner block ends the rope's life while its bodies are still in the world; the
        // destructor must take it off the manager's list and its picture off the stage.
        Spring rope(ball(0, 0), ball(1, 0), 1, 1, 2, 0);
        EXPECT_EQ(manager->elasticRopes.size(), 1u);
    }
    EXPECT_TRUE(manager->elasticRopes.empty());
    EXPECT_EQ(Defs::OBJECTS->numChildren(), 0);
}

// The first body fills target, and giving the same body again changes nothing. Another body goes
// to target2, where each later one replaces the one before. isJoint then returns the actor that is
// jointed to both targets.
TEST_F(RopeTest, PickingTargetsAndJointedActor) {
    MouseUtils mu;
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    auto* b = Actor::create<TestBox>(host::Point{200, 100}, host::Point{30, 30});
    auto* hub = Actor::create<TestBox>(host::Point{150, 100}, host::Point{30, 30});
    EXPECT_EQ(mu.isJoint(), nullptr);
    mu.setTagret(a->body);
    mu.setTagret(a->body);
    EXPECT_EQ(mu.target2, nullptr);
    mu.setTagret(hub->body);
    mu.setTagret(b->body);
    EXPECT_EQ(mu.target2, b->body) << "a third body replaces the second";
    // The targets are a and b, but no joint exists yet, so there is no actor between them.
    EXPECT_EQ(mu.isJoint(), nullptr);
    manager->joingRevoluteToCenter(hub->body, a->body);
    manager->joingRevoluteToCenter(hub->body, b->body);
    // With both joints made, hub is the one actor connected to a and to b.
    EXPECT_EQ(mu.isJoint(), hub);
    mu.clearTagret();
    EXPECT_EQ(mu.target, nullptr);

    // bodies whose drawn pictures hold the stage point
    for (Actor* x : manager->actorsAll) x->renderBody();
    // The point is 5 pixels from a's position but 45 from hub's, too far for a picture 30 pixels
    // wide.
    auto under = mu.getBodyAtMouseInCostume(105, 100);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0], a->body);
}

TEST(UtilsTest, NumbersAndTexts) {
    struct Dot {
        const char* in;
        const char* out;
    };
    // Dots are set after every three characters from the right, never before the first. The minus
    // sign counts as a character, so "-123" becomes "-.123".
    const Dot dots[] = {{"999", "999"}, {"1234", "1.234"}, {"123456", "123.456"}, {"1234567", "1.234.567"},
                        {"-123", "-.123"}, {"", ""}};
    for (const Dot& d : dots) EXPECT_EQ(Utils::pasteDot(d.in), d.out) << d.in;

    EXPECT_DOUBLE_EQ(Utils::aspire(0, 1, 0.3), 0.3);
    // A step that would pass the target ends on it exactly: 0.9 + 0.3 is over 1, so the result is
    // 1.
    EXPECT_EQ(Utils::aspire(0.9, 1, 0.3), 1);
    EXPECT_EQ(Utils::aspire(5, 5, 1), 5);
    EXPECT_DOUBLE_EQ(Utils::aspire(5, 0, 2), 3);
    EXPECT_DOUBLE_EQ(Utils::getAngle(0, 0, 0, 10), 90 * (57.29577951 / (180 / M_PI)));
    // The same rounded degree factor as in the rope's rotation keeps a vertical direction just
    // below 90.
    EXPECT_LT(Utils::getAngle(0, 0, 0, 10), 90);
    EXPECT_DOUBLE_EQ(Utils::distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Utils::angleNorm(370), 10);
    EXPECT_EQ(Utils::angleNorm(-10), 350);
    // The flags choose the unit, and larger units are taken off first: 125 seconds are 2 minutes
    // and 5 seconds, giving 2 with the third flag and 5 with the fourth. Without a flag the result
    // is 0.
    EXPECT_EQ(Utils::timeToNormalTime(90061, true, true, false, false), 1);
    EXPECT_EQ(Utils::timeToNormalTime(3725, false, true, false, false), 1);
    EXPECT_EQ(Utils::timeToNormalTime(125, false, false, true, false), 2);
    EXPECT_EQ(Utils::timeToNormalTime(125, false, false, false, true), 5);
    EXPECT_EQ(Utils::timeToNormalTime(125, false, false, false, false), 0);
}

TEST(UtilsTest, ColourHelpers) {
    host::Shape s;
    Utils::setColor4V(s, Color4V(0.5, 0.25, 1, 0.75));
    EXPECT_EQ(s.colorTransform.redMultiplier, 0.5);
    EXPECT_EQ(s.colorTransform.alphaMultiplier, 0.75);
    EXPECT_FALSE(s.colorTransform.hasOffsets());
    // Halfway through the range the strength is 0.35, so the multiplier is 1 - 0.35 and the offset
    // 255 * 0.35. The earlier multiplier of 0.5 is replaced, not combined.
    Utils::valueToColor(s, 0, 10, 5);
    EXPECT_DOUBLE_EQ(s.colorTransform.redMultiplier, 0.65);
    EXPECT_DOUBLE_EQ(s.colorTransform.redOffset, 255 * 0.35);
    // Values outside the range are not clamped: -5 gives strength -0.35, hence a multiplier of
    // 1.35 and a negative offset.
    Utils::valueToColor(s, 0, 10, -5);
    EXPECT_DOUBLE_EQ(s.colorTransform.blueMultiplier, 1.35);
    EXPECT_DOUBLE_EQ(s.colorTransform.blueOffset, -255 * 0.35);
    host::ColorTransform before = s.colorTransform;
    // A range with equal ends would divide by zero, so the colour stays as it was.
    Utils::valueToColor(s, 3, 3, 9);
    EXPECT_EQ(s.colorTransform.blueOffset, before.blueOffset);
}

// The drawing starts left of and above the container's origin. The bitmap that replaces the
// children must be placed at (-20, -10), or the picture would jump.
TEST(UtilsTest, RasterizeKeepsTheLookAtNegativeCoordinates) {
    auto c = std::make_shared<host::Container>();
    auto shape = std::make_shared<host::Shape>();
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(-20, -10, 40, 20);
    c->addChild(shape);
    auto bmp = Utils::rasterize(c);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(c->numChildren(), 1);
    EXPECT_EQ(c->getChildAt(0).get(), bmp.get());
    EXPECT_DOUBLE_EQ(bmp->x, -20);
    EXPECT_DOUBLE_EQ(bmp->y, -10);
    EXPECT_EQ(bmp->bitmapData->width(), 40);
    // Bitmap pixel (20, 10) is the container's (0, 0), in the middle of the rectangle. The mask
    // drops alpha from the comparison.
    EXPECT_EQ(bmp->bitmapData->getPixel32(20, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_GT(Utils::checksum_Basic(*bmp->bitmapData), 0u);
}

TEST(UtilsTest, AdCallsOnlyOnASupportedDevice) {
    auto fake = std::make_unique<host::FakeAdClient>();
    // Ownership moves to AdClient below, so this plain pointer is valid only until
    // setInstance(nullptr).
    host::FakeAdClient* ad = fake.get();
    ad->supported = false;
    host::AdClient::setInstance(std::move(fake));
    Defs::admob = nullptr;
    Utils::setAdMob("u1", "u2");
    Utils::hideBanner();
    EXPECT_TRUE(ad->calls.empty());
    ad->supported = true;
    Utils::setAdMob("u1", "u2");  // keeps the client it has
    Utils::hideBanner();
    Utils::showAdMobBanner();
    // A banner that arrives while the menu is showing is hidden again, which gives the last
    // hideBanner in the list.
    Defs::gameState = Defs::GS_MENU;
    ad->fireEvent(host::AdEvent::BannerReceived);
    ad->fireEvent(host::AdEvent::BannerReceived);  // the handler removed itself
    const std::vector<std::string> expected = {"setUnitIds u1 u2", "hideBanner", "showBanner Standard BottomCenter",
                                               "hideBanner"};
    EXPECT_EQ(ad->calls, expected);
    Defs::admob = nullptr;
    Defs::gameState = 0;
    host::AdClient::setInstance(nullptr);
}

TEST(UtilsTest, WebViewOfMoreGames) {
    // The log is shared because the view is destroyed on closing, and its calls are read after
    // that.
    auto log = std::make_shared<std::vector<std::string>>();
    host::WebView::setFactory([log] { return std::make_unique<host::FakeWebView>(log); });
    auto fake = std::make_unique<host::FakeAdClient>();
    host::FakeAdClient* ad = fake.get();
    host::AdClient::setInstance(std::move(fake));
    Defs::admob = ad;
    Defs::screenDiffY = 10;  // the view rectangle's y takes half of it
    std::vector<bool> dark;
    Utils::drawDarkBackground = [&](bool on) { dark.push_back(on); };

    Utils::funcSponsorSite();
    Utils::funcSponsorSite();  // one at a time
    EXPECT_EQ(dark, std::vector<bool>{true});
    ASSERT_TRUE(Defs::webView);
    EXPECT_EQ(ad->calls, std::vector<std::string>{"hideBanner"});
    // This pointer dies with the view when closeMoreGames runs, so it must not be used later.
    auto* view = dynamic_cast<host::FakeWebView*>(Defs::webView.get());
    ASSERT_NE(view, nullptr);
    view->firePageLoaded();  // the banner is hidden again once the page is there
    EXPECT_EQ(ad->calls, (std::vector<std::string>{"hideBanner", "hideBanner"}));

    Utils::closeMoreGames();
    EXPECT_FALSE(Defs::webView);
    EXPECT_EQ(dark, (std::vector<bool>{true, false}));
    const std::vector<std::string> expected = {
        "setStage null",  // no stage in this test
        "assignFocus",
        "setViewPort 0 5 552 445",  // x, y + diffY / 2, width less 88 scaled pixels, full height
        "loadURL " + Utils::moreGamesUrl,
        "setStage null",
        "clearViewPort",
        "dispose",
    };
    EXPECT_EQ(*log, expected);

    Defs::screenDiffY = 0;
    Defs::admob = nullptr;
    // The callback refers to the local vector dark, so it must be cleared before the test returns.
    Utils::drawDarkBackground = nullptr;
    host::AdClient::setInstance(nullptr);
    host::WebView::setFactory(nullptr);
}

TEST(UtilsTest, InterstitialIsShownWhenItArrivesOnce) {
    auto fake = std::make_unique<host::FakeAdClient>();
    host::FakeAdClient* ad = fake.get();
    host::AdClient::setInstance(std::move(fake));
    Defs::admob = ad;
    // This call only asks for the ad and waits; showing it is left to the event.
    Utils::showAdMobFulscreen();
    ad->fireEvent(host::AdEvent::InterstitialReceived);
    ad->fireEvent(host::AdEvent::InterstitialReceived);  // the handler removed itself
    EXPECT_EQ(ad->calls, (std::vector<std::string>{"prepareInterstitial", "showInterstitial"}));
    ad->calls.clear();
    ad->supported = false;
    Utils::showAdMobFulscreen();
    Utils::showAdMobBanner();
    EXPECT_TRUE(ad->calls.empty());
    // On an unsupported device no listener may remain, or a later event would show an ad nobody
    // asked for.
    EXPECT_FALSE(ad->hasEventListener(host::AdEvent::InterstitialReceived));
    Defs::admob = nullptr;
    host::AdClient::setInstance(nullptr);
}
