// Drawing display trees headless on the software renderer and checking the pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/render.h"
#include "host/stage.h"
#include "host/trace.h"

using namespace host;

namespace {

// Builds small display trees, renders them without a visible window and compares chosen pixels
// with expected colours. A Screen ties a Stage to a software Renderer: a test fills the stage,
// calls draw(), then reads the copied pixels through at() in design units or raw() in window
// pixels, and near() judges the colour. That copy changes only with the next draw(), so a changed
// tree must be drawn again before it is probed. Placement and tint run from case tables, while the
// other tests set up their own scenes. The expected blends are worked out over kBack, an opaque
// black.
constexpr uint32_t kBack = 0xFF000000;

int channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

::testing::AssertionResult near(uint32_t got, uint32_t want, int tol = 2) {
    // Compares red, green and blue one by one and leaves alpha out, so two colours that differ
    // only in alpha count as equal. The tolerance is per channel: with 2, 0x80 matches 0x7E to
    // 0x82.
    for (int sh : {16, 8, 0})
        if (std::abs(channel(got, sh) - channel(want, sh)) > tol)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
    return ::testing::AssertionSuccess();
}

// A stage drawn on a software renderer at a content scale.
struct Screen {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::unique_ptr<Renderer> r;
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    double scale;

    explicit Screen(double s = 2) : scale(s) {
        // The content scale has to be set before the renderer is made, because the size of the
        // render target is taken from the stage's view size.
        stage->setContentScale(s);
        r = Renderer::createSoftware(stage->viewWidth(), stage->viewHeight());
    }
    void draw() {
        // Clears to kBack, renders the tree and replaces px, w and h with the new frame. A test
        // that needs the earlier frame must copy px first, as the snapshot test does.
        r->renderStage(*stage, kBack);
        r->readPixels(px, w, h);
    }
    // The window pixel holding a design point.
    uint32_t at(Point design) const { return raw(static_cast<int>(std::floor(design.x * scale)),
                                                 static_cast<int>(std::floor(design.y * scale))); }
    uint32_t raw(int x, int y) const {
        // A point outside the frame, or any point before the first draw while w and h are 0, gives
        // 0. As near() ignores alpha, that value compares equal to kBack.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        // Rows are stored one after another, w pixels each. Alpha is forced to opaque so that a
        // value can also be compared directly with the 0xFF... constants.
        return px[static_cast<size_t>(y) * w + x] | 0xFF000000u;
    }
};

// Quadrants red, green / blue, yellow, so that flips and turns show.
std::shared_ptr<BitmapData> quadrants(int size) {
    auto bd = std::make_shared<BitmapData>(size, size);
    // Half the side in design units: for size 40 the red square spans 0 to 20 both ways and the
    // yellow one 20 to 40.
    const double h = size / 2.0;
    bd->fillRect({0, 0, h, h}, 0xFFFF0000);
    bd->fillRect({h, 0, h, h}, 0xFF00FF00);
    bd->fillRect({0, h, h, h}, 0xFF0000FF);
    bd->fillRect({h, h, h, h}, 0xFFFFFF00);
    return bd;
}

std::shared_ptr<Bitmap> solid(int w, int h, uint32_t argb) {
    return std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb));
}

// One placement: an outer container with uniform scale and a picture inside it whose two scales
// may differ. Rotations are in degrees. Unequal inner scales together with a rotation on both
// levels give a skew, which neither level has alone.
struct TransformCase {
    const char* name;
    double outerX, outerY, outerScale, outerRotation;
    double innerX, innerY, innerScaleX, innerScaleY, innerRotation;
};

class PlacedBitmap : public ::testing::TestWithParam<TransformCase> {};

TEST_P(PlacedBitmap, LandsWhereItsTransformSays) {
    const TransformCase& tc = GetParam();
    Screen sc(2);
    auto outer = std::make_shared<Container>();
    outer->x = tc.outerX;
    outer->y = tc.outerY;
    outer->scaleX = outer->scaleY = tc.outerScale;
    outer->rotation = tc.outerRotation;
    auto bmp = std::make_shared<Bitmap>(quadrants(40));
    bmp->x = tc.innerX;
    bmp->y = tc.innerY;
    bmp->scaleX = tc.innerScaleX;
    bmp->scaleY = tc.innerScaleY;
    bmp->rotation = tc.innerRotation;
    outer->addChild(bmp);
    sc.stage->addChild(outer);
    sc.draw();
    // Points in the picture's own 40 x 40 space: the middle of each quadrant, two corners 3 units
    // inside, and one point 4 units beyond each edge. The outer four catch a picture drawn too
    // large or shifted, which the inner ones could miss.
    const struct {
        Point local;
        uint32_t colour;
    } probes[] = {{{10, 10}, 0xFFFF0000}, {{30, 10}, 0xFF00FF00}, {{10, 30}, 0xFF0000FF}, {{30, 30}, 0xFFFFFF00},
                  {{3, 3}, 0xFFFF0000},   {{37, 37}, 0xFFFFFF00}, {{-4, 20}, kBack},     {{44, 20}, kBack},
                  {{20, -4}, kBack},      {{20, 44}, kBack}};
    for (const auto& p : probes) {
        // The probe is mapped with the display tree's own localToGlobal, so the test ties drawing
        // to that mapping. In the "scaled" case local (10, 10) becomes x = 100 + 2 * (10 + 1.5 *
        // 10) = 150 and y = 50 + 2 * (20 + 0.5 * 10) = 100.
        const Point s = bmp->localToGlobal(p.local);
        EXPECT_TRUE(near(sc.at(s), p.colour, 0)) << tc.name << " local " << p.local.x << "," << p.local.y;
    }
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacedBitmap,
    ::testing::Values(TransformCase{"translate", 100, 50, 1, 0, 10, 20, 1, 1, 0},
                      TransformCase{"scaled", 100, 50, 2, 0, 10, 20, 1.5, 0.5, 0},
                      TransformCase{"rotated90", 300, 100, 1, 90, 0, 0, 1, 1, 0},
                      TransformCase{"mirrored", 300, 100, 1, 0, 0, 0, -1, 1, 0},
                      TransformCase{"nestedSkew", 320, 200, 1.5, 30, 20, -10, 2, 0.75, -45}),
    [](const auto& info) { return std::string(info.param.name); });

// The alpha of the parent and of the picture multiply, and the colour transform applies on top.
// The expected value is the result after blending over black, not the tinted source colour.
struct TintCase {
    const char* name;
    double parentAlpha, alpha;
    ColorTransform ct;
    uint32_t source, expect;
    double rotation = 0;  // turned pictures take the renderer's other drawing path
};

class Tint : public ::testing::TestWithParam<TintCase> {};

TEST_P(Tint, AlphaMultipliersAndOffsets) {
    const TintCase& tc = GetParam();
    Screen sc(2);
    auto holder = std::make_shared<Container>();
    holder->alpha = tc.parentAlpha;
    auto bmp = solid(20, 20, tc.source);
    bmp->x = 50;
    bmp->y = 50;
    bmp->alpha = tc.alpha;
    bmp->colorTransform = tc.ct;
    bmp->rotation = tc.rotation;
    holder->addChild(bmp);
    sc.stage->addChild(holder);
    sc.draw();
    EXPECT_TRUE(near(sc.at(bmp->localToGlobal({10, 10})), tc.expect, 3)) << tc.name;
    // A point 5 units left of the picture, taken in its own space so that it turns with it, must
    // stay untouched by the tint, even when offsets add colour or alpha.
    EXPECT_TRUE(near(sc.at(bmp->localToGlobal({-5, 10})), kBack, 0)) << tc.name;
}

// The expected values follow from the numbers in each row. Nested alpha gives 255 * 0.5 * 0.5 = 64
// = 0x40. Offsets on 0x80 give 128 + 100 = 0xE4, 128 - 28 = 0x64 and 128 * 0 + 50 = 0x32. An alpha
// offset of 255 makes a fully clear source opaque, so its blue offset shows. An alpha a hair below
// zero must draw nothing rather than wrap round to a visible value.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tint,
    ::testing::Values(
        TintCase{"opaque", 1, 1, {}, 0xFFFFFFFF, 0xFFFFFFFF},
        TintCase{"halfAlpha", 1, 0.5, {}, 0xFFFFFFFF, 0xFF808080},
        TintCase{"nestedAlpha", 0.5, 0.5, {}, 0xFFFFFFFF, 0xFF404040},
        TintCase{"negativeAlpha", 1, -7.5e-16, {}, 0xFFFFFFFF, kBack},
        TintCase{"multipliers", 1, 1, {0.5, 0, 1, 1}, 0xFFFFFFFF, 0xFF8000FF},
        TintCase{"alphaMultiplier", 1, 1, {1, 1, 1, 0.25}, 0xFFFFFFFF, 0xFF404040},
        TintCase{"offsets", 1, 1, {1, 1, 0, 1, 100, -28, 50, 0}, 0xFF808080, 0xFFE46432},
        TintCase{"offsetRevealsTransparent", 1, 1, {1, 1, 1, 1, 0, 0, 255, 255}, 0x00000000, 0xFF0000FF},
        TintCase{"turnedOpaque", 1, 1, {}, 0xFFFFFFFF, 0xFFFFFFFF, 30},
        TintCase{"turnedNestedAlpha", 0.5, 0.5, {}, 0xFFFFFFFF, 0xFF404040, 30},
        TintCase{"turnedMultipliers", 1, 1, {0.5, 0, 1, 0.5}, 0xFFFFFFFF, 0xFF400080, -60},
        TintCase{"turnedHalfTransparentSource", 1, 1, {}, 0x80FF8000, 0xFF804000, 45},
        TintCase{"turnedOffsets", 1, 1, {1, 1, 0, 1, 100, -28, 50, 0}, 0xFF808080, 0xFFE46432, 120}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderVector, ConcavePolygonWithRepeatedTileAndStroke) {
    // Scale 2 puts 99.75 and 100.25 into different window pixels, 199 and 200, so both sides of
    // the top edge can be probed.
    Screen sc(2);
    // 60 x 60 tile: left half red, right half blue
    auto tile = std::make_shared<BitmapData>(60, 60, true, 0xFF0000FF);
    tile->fillRect({0, 0, 30, 60}, 0xFFFF0000);
    auto s = std::make_shared<Shape>();
    Graphics& g = s->graphics();
    // The stroke is 2 wide and centred on the path: along the top edge at y = 100 it covers 99 to
    // 101, so 97.5 lies clear of it.
    g.lineStyle(2, 0x00FF00);
    g.beginBitmapFill(tile);
    g.moveTo(100, 100);
    g.lineTo(400, 100);
    g.lineTo(400, 400);
    g.lineTo(250, 200);  // the concave corner
    // Runs back up from (250, 200), leaving a notch below that corner. At y = 300 the two slanted
    // sides are at x = 175 and x = 325, so (250, 300) lies outside the polygon although it is
    // inside its bounding box.
    g.lineTo(100, 400);
    g.lineTo(100, 100);
    g.endFill();
    sc.stage->addChild(s);
    sc.draw();
    const struct {
        Point p;
        uint32_t colour;
    } probes[] = {
        {{130, 150}, 0xFFFF0000},  // 130 mod 60 = 10: red half of the tile
        {{160, 150}, 0xFF0000FF},  // 160 mod 60 = 40: blue half
        {{190, 150}, 0xFFFF0000},  // next repeat
        {{370, 150}, 0xFFFF0000},  // 370 mod 60 = 10
        {{250, 300}, kBack},       // inside the notch
        {{250, 99.75}, 0xFF00FF00},  // on the top edge: the stroke
        {{250, 100.25}, 0xFF00FF00},
        {{250, 97.5}, kBack},      // beyond the 1 px half-width
        {{97.5, 250}, kBack},
        {{99.75, 250}, 0xFF00FF00},
    };
    for (const auto& pr : probes) {
        EXPECT_TRUE(near(sc.at(pr.p), pr.colour, 8)) << pr.p.x << "," << pr.p.y;
    }
    EXPECT_TRUE(near(sc.at({250, 190}), 0xFFFF0000, 8));  // just above the concave corner; 250 mod 60 = 10
    // the shape test agrees with the drawing
    EXPECT_FALSE(s->hitTestPoint(250, 300, true));
    // The third argument asks for the real shape instead of the bounding box. The two points are
    // the same ones that were drawn as background and as fill above.
    EXPECT_TRUE(s->hitTestPoint(250, 190, true));
}

TEST(RenderVector, ContainerDrawingLiesBeneathChildren) {
    Screen sc(1);
    auto layer = std::make_shared<Container>();
    // The container's own drawing is half-transparent black. Over white it leaves 255 * 0.5, about
    // 0x80, while the child must keep its full white because the fill's alpha belongs to the
    // drawing and not to the container.
    layer->graphics().beginFill(0x000000, 0.5);
    layer->graphics().drawRect(0, 0, 640, 445);
    layer->graphics().endFill();
    auto child = solid(10, 10, 0xFFFFFFFF);
    child->x = 100;
    child->y = 100;
    layer->addChild(child);
    auto under = solid(640, 445, 0xFFFFFFFF);
    // Later children cover earlier ones, so the white sheet has to be added before the layer to
    // lie beneath it.
    sc.stage->addChild(under);
    sc.stage->addChild(layer);
    sc.draw();
    EXPECT_TRUE(near(sc.at({105, 105}), 0xFFFFFFFF, 0));  // child above the overlay
    EXPECT_TRUE(near(sc.at({50, 50}), 0xFF808080, 2));    // overlay darkens what lies beneath
}

TEST(RenderText, DrawnMeasuredCentredAndLeftSized) {
    Screen sc(2);
    auto t = std::make_shared<TextField>();
    t->defaultTextFormat.size = 20;
    t->defaultTextFormat.color = 0xFFFFFF;
    t->setAutoSize("left");
    t->x = 50;
    t->y = 60;
    t->setText("Hello");
    EXPECT_GT(t->textWidth(), 30);
    EXPECT_LT(t->textWidth(), 100);
    EXPECT_GT(t->textHeight(), 15);
    EXPECT_LT(t->textHeight(), 40);
    // The field is larger than its text by a margin of 2 on each side, hence the 4 in both
    // directions.
    EXPECT_DOUBLE_EQ(t->width(), t->textWidth() + 4);
    EXPECT_DOUBLE_EQ(t->height(), t->textHeight() + 4);
    const double shortW = t->textWidth();
    t->setText("Hello Hello");
    // Two words and a space are a little more than twice one word. The bound of 1.8 leaves room
    // for rounding in the measured widths.
    EXPECT_GT(t->textWidth(), shortW * 1.8);
    EXPECT_EQ(t->x, 50);  // sized from the left edge
    sc.stage->addChild(t);
    sc.draw();
    int lit = 0, stray = 0;
    for (int y = 0; y < sc.h; ++y)
        for (int x = 0; x < sc.w; ++x) {
            const bool on = channel(sc.raw(x, y), 16) > 128;
            // The loop walks window pixels at scale 2, so halving gives design units to compare
            // with the field's box. Pixel 101 is at 50.5, just inside a field that starts at 50.
            const double dx = x / 2.0, dy = y / 2.0;
            const bool inside = dx >= t->x && dx < t->x + t->width() && dy >= t->y && dy < t->y + t->height();
            if (on && inside) ++lit;
            if (on && !inside) ++stray;
        }
    EXPECT_GT(lit, 200);
    // No bright pixel may fall outside the measured box, which ties the measured size to what is
    // really drawn.
    EXPECT_EQ(stray, 0);

    // about the centre: the middle stays put as the text grows and shrinks
    auto c = std::make_shared<TextField>();
    c->defaultTextFormat.size = 16;
    c->x = 300;
    c->setText("Hi");
    c->setAutoSize("center");
    const double mid = c->x + c->width() / 2;
    // The middle is 300 + 100 / 2 = 350: switching to centring after the text was set must shrink
    // the default box about its middle, not from its left edge.
    EXPECT_NEAR(mid, 350, 1e-9);  // the 100 wide default field's middle
    // Covers growing, shrinking and an empty text. The empty one comes last, so the text width
    // checked after the loop is that of no text at all.
    for (const char* text : {"A much longer line", "x", ""}) {
        c->setText(text);
        EXPECT_NEAR(c->x + c->width() / 2, mid, 1e-9) << text;
    }
    EXPECT_EQ(c->textWidth(), 0);
}

// A font file that is there but cannot be loaded draws its texts as a missing one does, in the fallback font,
// and says which file it could not load.
TEST(RenderText, AFontFileThatCannotBeLoadedDrawsWithTheFallbackFont) {
    char folder[] = "/tmp/corvilane-font-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string real;
    {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        real.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header-only case is cut from a real font, so the test stops here if that font is not
    // installed or could not be read.
    ASSERT_GT(real.size(), 10000u);
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"not a font", std::string(4096, 'x')},
        {"cut off after its header", real.substr(0, 12)},
    };
    // The text drawn white on black in a field of the given font.
    auto drawn = [](const std::string& font, double& width) {
        Screen sc(1);
        auto t = std::make_shared<TextField>();
        t->defaultTextFormat.font = font;
        t->defaultTextFormat.size = 27;
        t->defaultTextFormat.color = 0xFFFFFF;
        t->setAutoSize("left");
        t->setText("2-15  999");
        width = t->textWidth();
        sc.stage->addChild(t);
        sc.draw();
        return sc.px;
    };
    double fallbackWidth = 0;
    // The reference frame names a font that does not exist. The damaged fonts must match it pixel
    // for pixel and in width, so the reference is drawn by the same helper with the same text and
    // size.
    const std::vector<uint32_t> fallback = drawn("/no/such/font.ttf", fallbackWidth);
    ASSERT_GT(fallbackWidth, 50);
    int n = 0;
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        // Each case gets its own file and font name, so a result kept for an earlier name cannot
        // answer for a later one.
        const std::string path = std::string(folder) + "/font" + std::to_string(++n) + ".ttf";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the font is registered and used.
        std::ofstream(path, std::ios::binary) << bytes;
        registerFont("fnt_damaged" + std::to_string(n), path);
        // Capturing starts after the registration and before the drawing, so the message has to
        // come from the first use of the font.
        TraceCapture capture;
        double width = 0;
        EXPECT_EQ(drawn("fnt_damaged" + std::to_string(n), width), fallback);
        EXPECT_EQ(width, fallbackWidth);
        EXPECT_TRUE(capture.contains("cannot load the font " + path)) << path;
        std::remove(path.c_str());
    }
    ::rmdir(folder);
}

TEST(RenderText, HtmlColoursBoldAndBreaks) {
    Screen sc(1);
    auto t = std::make_shared<TextField>();
    t->defaultTextFormat.size = 24;
    t->defaultTextFormat.color = 0xFFFFFF;
    t->setAutoSize("left");
    t->setText("M");
    // The height of one line in this font and size, taken before the markup is set, is the unit
    // for the two-line check and for splitting the picture into lines.
    const double oneLine = t->textHeight();
    t->setHtmlText("<font color='#ff0000'>MM</font><br><b>M&amp;M</b>");
    EXPECT_EQ(t->text(), "MM\nM&M");
    ASSERT_EQ(t->lines().size(), 2u);
    EXPECT_EQ(t->lines()[0].runs[0].color, 0xFF0000u);
    EXPECT_TRUE(t->lines()[1].runs[0].bold);
    EXPECT_NEAR(t->textHeight(), 2 * oneLine, 1e-9);
    sc.stage->addChild(t);
    sc.draw();
    // [line][red, white]
    int count[2][2] = {{0, 0}, {0, 0}};
    for (int y = 0; y < static_cast<int>(t->height()); ++y)
        for (int x = 0; x < static_cast<int>(t->width()); ++x) {
            const uint32_t p = sc.raw(x, y);
            // The 2 accounts for the margin above the first line: the lines meet at oneLine + 2
            // from the top of the field.
            const int line = y < oneLine + 2 ? 0 : 1;
            if (channel(p, 16) > 200 && channel(p, 8) < 50) ++count[line][0];
            if (channel(p, 16) > 200 && channel(p, 8) > 200) ++count[line][1];
        }
    // Only the first line may hold red and only the second white, so the font tag's colour must
    // end with its closing tag and the field's own colour must return.
    EXPECT_GT(count[0][0], 20);
    EXPECT_EQ(count[0][1], 0);
    EXPECT_GT(count[1][1], 20);
    EXPECT_EQ(count[1][0], 0);
}

TEST(RenderFilter, GlowSurroundsTheObject) {
    Screen sc(2);
    auto t = solid(10, 10, 0xFFFFFFFF);
    t->x = 100;
    t->y = 100;
    GlowFilter glow;
    glow.color = 0xFF0000;
    glow.blurX = glow.blurY = 3;
    glow.strength = 2;
    t->filters.push_back(glow);
    sc.stage->addChild(t);
    sc.draw();
    EXPECT_TRUE(near(sc.at({105, 105}), 0xFFFFFFFF, 0));  // the object itself stays on top
    // The picture's left edge is at 100, so this point lies 0.75 outside it and within the blur of
    // 3. At 96, which is 4 outside, the glow must have ended.
    const uint32_t halo = sc.at({99.25, 105});
    EXPECT_GT(channel(halo, 16), 60);
    EXPECT_LT(channel(halo, 8), 10);
    EXPECT_TRUE(near(sc.at({96, 105}), kBack, 0));  // beyond the blur
    EXPECT_TRUE(near(sc.at({105, 96}), kBack, 0));
    // text takes the same filter
    auto label = std::make_shared<TextField>();
    label->defaultTextFormat.color = 0xFFFFFF;
    label->defaultTextFormat.size = 30;
    label->setAutoSize("left");
    label->setText("I");
    label->filters.push_back(glow);
    label->x = 300;
    label->y = 100;
    sc.stage->addChild(label);
    sc.draw();
    int reddish = 0;
    // The window region holding the label and its halo: at scale 2 the label starts at pixel (600,
    // 200), and the scan begins 10 pixels further left. The first glowing square ends near pixel
    // 220 across, well away from it.
    for (int y = 200; y < 300; ++y)
        for (int x = 590; x < 700; ++x)
            if (channel(sc.raw(x, y), 16) > 60 && channel(sc.raw(x, y), 8) < 30) ++reddish;
    EXPECT_GT(reddish, 20);
}

TEST(RenderClip, ShowsTheFrameItWasSentToAndAdvances) {
    Screen sc(1);
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::vector<std::shared_ptr<DisplayObject>> frames;
    for (uint32_t c : colours) frames.push_back(solid(20, 20, c));
    auto clip = std::make_shared<Clip>(frames);
    clip->x = 10;
    clip->y = 10;
    sc.stage->addChild(clip);
    // Frames count from 1. The first advance after the jump still shows frame 2, so the expected
    // order is 2, 3, then round to 1 and 2 again.
    clip->gotoAndPlay(2);
    // tick: advance, draw
    const uint32_t expected[] = {0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00};
    for (uint32_t e : expected) {
        Clip::advanceAll();
        sc.draw();
        EXPECT_TRUE(near(sc.at({20, 20}), e, 0));
    }
    // A stopped clip must hold its frame through further advances, hence the three rounds.
    clip->gotoAndStop(3);
    for (int i = 0; i < 3; ++i) {
        Clip::advanceAll();
        sc.draw();
        EXPECT_TRUE(near(sc.at({20, 20}), 0xFF0000FF, 0));
    }
}

TEST(RenderSnapshot, SnapshotPixelsEqualScreenPixels) {
    Screen sc(2);
    auto picture = std::make_shared<Container>();
    picture->x = 200;
    picture->y = 150;
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF8800);
    s->graphics().drawCircle(0, 0, 40);
    s->graphics().endFill();
    s->rotation = 20;
    picture->addChild(s);
    auto bmp = std::make_shared<Bitmap>(quadrants(30));
    bmp->x = -60;  // content left of and above the origin
    bmp->y = -70;
    bmp->rotation = 15;
    picture->addChild(bmp);
    sc.stage->addChild(picture);
    sc.draw();
    const std::vector<uint32_t> before = sc.px;

    // flatten the way a rasterizing helper does: snapshot shifted by the bounds' corner, child at the corner
    // (a corner on whole design pixels here, so that the pixel grids line up)
    Rect b = picture->getBounds(picture.get());
    // The size has to grow before the corner is rounded, as the lost fraction is read from the old
    // corner. The turned bitmap reaches left to -60 - 30 * sin 15, about -67.76: the width gains
    // 0.24 plus 1 spare, and the corner becomes -68.
    b.width += b.x - std::floor(b.x) + 1;
    b.height += b.y - std::floor(b.y) + 1;
    b.x = std::floor(b.x);
    b.y = std::floor(b.y);
    auto data = std::make_shared<BitmapData>(static_cast<int>(std::ceil(b.width)), static_cast<int>(std::ceil(b.height)),
                                             true, 0x00000000);
    // No scale was passed to the constructor, so this checks that the snapshot is as fine as the
    // screen. The pixel-by-pixel comparison below depends on it.
    EXPECT_EQ(data->pixelScale(), 2);
    Matrix m;
    // Moves the bounds' corner to (0, 0). Without the shift, content left of and above the origin
    // would fall outside the snapshot.
    m.translate(-b.x, -b.y);
    data->draw(*picture, &m);
    // opaque snapshot pixels equal the screen pixels they came from
    int compared = 0;
    for (int py = 0; py < data->pixelHeight(); ++py)
        for (int px = 0; px < data->pixelWidth(); ++px) {
            const uint32_t p = data->rawPixel(px, py);
            // Half-covered edge pixels are blended with the background on the screen but keep
            // their alpha in the snapshot, so only opaque ones can be compared directly.
            if ((p >> 24) != 255) continue;
            // Snapshot pixel 0 belongs to the corner's place on the screen: (200 - 68) * 2 = 264
            // across.
            const int sx = static_cast<int>(std::lround((picture->x + b.x) * 2)) + px;
            const int sy = static_cast<int>(std::lround((picture->y + b.y) * 2)) + py;
            ASSERT_TRUE(near(sc.raw(sx, sy), p, 0)) << px << "," << py;
            ++compared;
        }
    // Guards against an empty or nearly clear snapshot, for which the loop would pass without
    // comparing much.
    EXPECT_GT(compared, 4000);

    // Puts the flattened picture in place of the original parts, at the corner it was taken from.
    // The whole frame must then match the copy kept in before, soft edges included, within 3 per
    // channel.
    picture->removeChildren();
    auto flat = std::make_shared<Bitmap>(data);
    flat->x = b.x;
    flat->y = b.y;
    picture->addChild(flat);
    EXPECT_LT(flat->x, 0);
    sc.draw();
    int differ = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (!near(before[i], sc.px[i], 3)) ++differ;
    EXPECT_EQ(differ, 0);
}

TEST(RenderCache, PerRendererAndRefreshedOnChange) {
    Screen a(1), b(2);
    // The scale is given outright because two screens of different scales share this bitmap, and
    // each renderer has to keep its own texture of it.
    auto data = std::make_shared<BitmapData>(10, 10, 1.0, true, 0xFFFF0000);
    auto pa = std::make_shared<Bitmap>(data), pb = std::make_shared<Bitmap>(data);
    a.stage->addChild(pa);
    b.stage->addChild(pb);
    a.draw();
    b.draw();
    EXPECT_TRUE(near(a.at({5, 5}), 0xFFFF0000, 0));
    EXPECT_TRUE(near(b.at({5, 5}), 0xFFFF0000, 0));
    // One change to the shared pixels must reach both renderers, so neither may take the other's
    // refresh for its own.
    data->fillRect({0, 0, 10, 10}, 0xFF00FF00);
    a.draw();
    b.draw();
    EXPECT_TRUE(near(a.at({5, 5}), 0xFF00FF00, 0));
    EXPECT_TRUE(near(b.at({5, 5}), 0xFF00FF00, 0));
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(20, 20, 10, 10);
    a.stage->addChild(s);
    a.draw();
    EXPECT_TRUE(near(a.at({25, 25}), 0xFF0000FF, 0));
    // The new drawing has the same outline and differs in colour alone, so a cached picture that
    // is recognised by its geometry would show here as stale blue.
    s->graphics().clear();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(20, 20, 10, 10);
    a.draw();
    EXPECT_TRUE(near(a.at({25, 25}), 0xFFFFFFFF, 0));
}

// A large picture that lives in a texture gives its pixels back; shape tests, later frames and pixel reads still
// see the picture, and pixels someone wrote are never given back.
TEST(RenderCache, LargePicturesGiveTheirPixelsBackOnceDrawnAndMakeThemAgainWhenRead) {
    // 400 x 300 finer pixels: the left half red, the right half clear
    int made = 0;
    // Returns a maker that counts its calls in made, so the test can tell pixels that were made
    // again from pixels that were kept. The counter is held by reference and must outlive every
    // bitmap using the maker.
    auto halfRed = [&made](int pw, int ph) {
        return [&made, pw, ph] {
            ++made;
            std::vector<uint32_t> px(static_cast<size_t>(pw) * ph, 0);
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw / 2; ++x) px[static_cast<size_t>(y) * pw + x] = 0xFFFF0000;
            return px;
        };
    };
    Screen screen(2);
    auto large = BitmapData::deferred(200, 150, 400, 300, halfRed(400, 300));
    auto pic = std::make_shared<Bitmap>(large);
    screen.stage->addChild(pic);
    screen.draw();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(large->realized());
    EXPECT_TRUE(near(screen.at({50, 75}), 0xFFFF0000, 0));
    EXPECT_TRUE(near(screen.at({150, 75}), kBack, 0));

    // shape tests answer from the mask, and an unchanged frame does not need the pixels
    EXPECT_TRUE(pic->hitTestPoint(50, 75, true));
    EXPECT_FALSE(pic->hitTestPoint(150, 75, true));
    // The mask answers at pixel precision: 99.6 * 2 falls in column 199, the last red one, and
    // 149.6 * 2 in row 299, the last row. At 100.1 the column is 200, the first clear one.
    EXPECT_TRUE(pic->hitTestPoint(99.6, 149.6, true));
    EXPECT_FALSE(pic->hitTestPoint(100.1, 0, true));
    // Moving the picture changes the frame but not its texture, so the count must stay at 1.
    pic->x = 10;
    screen.draw();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(near(screen.at({55, 75}), 0xFFFF0000, 0));
    EXPECT_TRUE(near(screen.at({5, 75}), kBack, 0));

    // a tinted copy (its own texture) makes them again, and they stay for reads
    pic->colorTransform.redOffset = -255;
    pic->colorTransform.greenOffset = 255;
    screen.draw();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(near(screen.at({55, 75}), 0xFF00FF00, 0));
    // Reads return the untinted source colour, and as the pixels were kept after the tint, the
    // count does not rise.
    EXPECT_EQ(large->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(made, 2);

    // a read after they were given back makes them again
    auto read = BitmapData::deferred(200, 150, 400, 300, halfRed(400, 300));
    screen.stage->addChild(std::make_shared<Bitmap>(read));
    screen.draw();
    EXPECT_FALSE(read->realized());
    EXPECT_EQ(read->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(read->getPixel32(150, 10), 0u);
    EXPECT_TRUE(read->realized());
    // Two more calls than before: one for drawing this bitmap and one for the first read. The
    // second read finds the pixels in place.
    EXPECT_EQ(made, 4);

    // written pixels stay, and are what is drawn
    auto written = BitmapData::deferred(200, 150, 400, 300, halfRed(400, 300));
    // Writing before the first draw means that these pixels can no longer be had from the maker.
    // Giving them back would lose the blue corner.
    written->fillRect({0, 0, 20, 20}, 0xFF0000FF);
    screen.stage->removeChildren();
    screen.stage->addChild(std::make_shared<Bitmap>(written));
    screen.draw();
    EXPECT_TRUE(written->realized());
    EXPECT_TRUE(near(screen.at({10, 10}), 0xFF0000FF, 0));
    EXPECT_TRUE(near(screen.at({50, 75}), 0xFFFF0000, 0));

    // drawn through a flattening (a tinted group) or into a snapshot, they are made once and kept
    auto grouped = BitmapData::deferred(200, 150, 400, 300, halfRed(400, 300));
    auto group = std::make_shared<Container>();
    group->colorTransform.blueOffset = 255;
    group->addChild(std::make_shared<Bitmap>(grouped));
    screen.stage->addChild(group);
    const int before = made;
    for (int frame = 0; frame < 3; ++frame) {
        // The group moves in each frame, so it is really drawn anew, yet the pixels may be made
        // only once for all three frames and the snapshot.
        group->x = frame;
        screen.draw();
    }
    BitmapData snapshot(200, 150, 2.0, true, 0);
    snapshot.draw(*group);
    EXPECT_EQ(made, before + 1);
    EXPECT_TRUE(near(screen.at({52, 75}), 0xFFFF00FF, 0));
    screen.stage->removeChild(group.get());

    // small pictures keep theirs
    auto small = BitmapData::deferred(20, 20, 40, 40, halfRed(40, 40));
    screen.stage->addChild(std::make_shared<Bitmap>(small));
    screen.draw();
    EXPECT_TRUE(small->realized());

    // a picture drawn into itself keeps the pixels it is drawing on
    auto self = BitmapData::deferred(200, 150, 400, 300, halfRed(400, 300));
    Container tree;
    auto shown = std::make_shared<Bitmap>(self);
    // Shifted by half the width, the red left half lands on the clear right half. The source must
    // stay readable while it is also the target.
    shown->x = 100;
    tree.addChild(shown);
    self->draw(tree);
    EXPECT_EQ(self->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(self->getPixel32(150, 10), 0xFFFF0000u);  // its left half, drawn over its clear right half
}

// Turned and skewed pictures on the software renderer: sampling, clipping and the window renderer.
TEST(RenderTurned, SmoothingSamplesBetweenPixelsWithoutFringes) {
    // two pixels side by side, stretched 40 times and turned a quarter: left becomes top
    struct Case {
        bool smoothing;
        uint32_t right;
    };
    // The clear green neighbour tests blending by alpha: half way between the two pixels, red is
    // at about half strength over black, 0x80, and no green may appear.
    for (const Case c : {Case{false, 0xFFFFFFFF}, Case{true, 0xFFFFFFFF}, Case{true, 0x0000FF00}}) {
        Screen sc(1);
        auto data = BitmapData::fromPixels(2, 1, 2, 1, {0xFFFF0000, c.right});
        auto bmp = std::make_shared<Bitmap>(data, c.smoothing);
        bmp->scaleX = bmp->scaleY = 40;
        bmp->rotation = 90;
        bmp->x = 100;
        bmp->y = 10;
        sc.stage->addChild(bmp);
        sc.draw();
        // Scaled by 40 and turned, the two pixels cover y = 10 to 90 and meet at y = 50. The
        // middle probe sits on that seam, where smoothing mixes both about equally and plain
        // sampling must pick one.
        const uint32_t top = sc.at({80, 15}), bottom = sc.at({80, 85}), middle = sc.at({80, 50.5});
        EXPECT_TRUE(near(top, 0xFFFF0000, 0)) << c.smoothing << std::hex << " " << top;
        if (c.right == 0xFFFFFFFF) {
            EXPECT_TRUE(near(bottom, 0xFFFFFFFF, 0)) << c.smoothing;
            if (c.smoothing) {
                EXPECT_TRUE(near(middle, 0xFFFF8080, 8)) << std::hex << middle;  // half way between the pixels
            } else {
                EXPECT_TRUE(near(middle, 0xFFFFFFFF, 0) || near(middle, 0xFFFF0000, 0)) << std::hex << middle;
            }
        } else {
            // a transparent neighbour fades the red out; its own colour never shows
            EXPECT_TRUE(near(middle, 0xFF800000, 8)) << std::hex << middle;
            EXPECT_EQ(channel(middle, 8), 0);
        }
    }
}

TEST(RenderTurned, PictureLargerThanTheTargetIsClipped) {
    Screen sc(2);
    // centred on the screen and turned, reaching far beyond every edge
    auto big = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1000, 1000, 0.25, true, 0xFF00FF00));
    // The centre of the 1000-wide square lies on the holder's origin. The farthest screen corner
    // is about 390 from there, less than the half side of 500, so the square covers every corner
    // at any angle.
    big->x = big->y = -500;
    auto holder = std::make_shared<Container>();
    holder->addChild(big);
    holder->x = 320;
    holder->y = 222;
    holder->rotation = 10;
    sc.stage->addChild(holder);
    sc.draw();
    for (const Point p : {Point{0, 0}, Point{639.5, 0}, Point{0, 444.5}, Point{639.5, 444.5}, Point{320, 222}})
        EXPECT_TRUE(near(sc.at(p), 0xFF00FF00, 0)) << p.x << "," << p.y;
}

TEST(RenderTurned, WindowRendererDrawsWhatTheHeadlessOneDraws) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("render test", 0, 0, 640, 445, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) {
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no software window renderer: " << SDL_GetError();
    }
    {
        Screen headless(1);
        // The inner block ends the lives of both renderers before the SDL renderer and window are
        // destroyed, so nothing made from them is released too late.
        Renderer windowed(sdl);
        auto bmp = std::make_shared<Bitmap>(quadrants(60), true);
        bmp->x = 200;
        bmp->y = 100;
        bmp->rotation = 33;
        bmp->alpha = 0.75;
        headless.stage->addChild(bmp);
        headless.draw();
        windowed.renderStage(*headless.stage, kBack);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(windowed.readPixels(px, w, h));
        ASSERT_EQ(w, headless.w);
        ASSERT_EQ(h, headless.h);
        int differ = 0, lit = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            if (!near(px[i], headless.px[i], 1)) ++differ;
            if ((px[i] & 0xFFFFFF) != 0) ++lit;
        }
        EXPECT_EQ(differ, 0);
        // Two blank frames would also match, so enough of the turned 60 x 60 square, about 3600
        // pixels, must be lit.
        EXPECT_GT(lit, 2500);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderStage, ContentOutsideTheDesignAreaShowsInTheBands) {
    Stage stage;
    stage.fitToWindow(1000, 445);  // bands of 180 px left and right
    auto r = Renderer::createSoftware(1000, 445);
    auto strip = solid(100, 445, 0xFF00FF00);
    // Left of the design area by its full width. With the area starting at window column 180, the
    // strip covers columns 80 to 180: 130 is inside it, 50 is in the bare band and 200 is in the
    // empty design area.
    strip->x = -100;
    stage.addChild(strip);
    r->renderStage(stage, kBack);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->readPixels(px, w, h));
    EXPECT_TRUE(near(px[200 * w + 130], 0xFF00FF00, 0));
    EXPECT_TRUE(near(px[200 * w + 50], kBack, 0));
    EXPECT_TRUE(near(px[200 * w + 200], kBack, 0));
    stage.removeChildren();

    const std::string path = ::testing::TempDir() + "/display_frame.png";
    ASSERT_TRUE(r->savePng(path));
    // Loading the file again shows that it is a readable image of the whole window, bands
    // included, and not just of the design area.
    SDL_Surface* img = IMG_Load(path.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1000);
    EXPECT_EQ(img->h, 445);
    SDL_FreeSurface(img);
    std::remove(path.c_str());
}

}  // namespace
