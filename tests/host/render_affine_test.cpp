// Turned, skewed and flipped pictures on the software renderer, checked pixel by pixel against a plain
// double-precision model of the drawing rule: a target pixel is drawn when its centre maps inside the picture;
// it samples the nearest texel or the four around it (edges clamped), premultiplied, times the tint, and lies
// over what is beneath (dst = src + dst * (1 - srcA)).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/render.h"
#include "host/stage.h"

using namespace host;

namespace {

constexpr uint32_t kBack = 0xFF204060;

struct Rgba {
    double r, g, b, a;  // premultiplied, 0..255
};

Rgba premul(uint32_t p) {
    const double a = p >> 24;
    return {((p >> 16) & 0xFF) * a / 255, ((p >> 8) & 0xFF) * a / 255, (p & 0xFF) * a / 255, a};
}

// A picture with fully transparent margins and holes, half-transparent bands and opaque noise: the runs that
// a filler may skip or store without blending all occur, next to each other.
std::vector<uint32_t> picture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            uint32_t a;
            if (r > 0.45 || (std::abs(dx) < 0.05 && dy > 0.1)) a = 0;  // outside the disc, and a slot
            else if (r > 0.38) a = 60 + (x * 7 + y * 3) % 150;         // a soft rim
            else a = 255;
            const uint32_t rgb = rng() & 0xFFFFFF;
            px[static_cast<size_t>(y) * w + x] = (a << 24) | rgb;
        }
    }
    return px;
}

struct Case {
    const char* name;
    int w, h;             // picture pixels
    double pixelScale;    // picture pixels per design unit
    double x, y, rotation, scaleX, scaleY;
    double alpha;
    ColorTransform tint;  // multipliers only
    bool smooth;
};

class TurnedPicture : public ::testing::TestWithParam<Case> {};

TEST_P(TurnedPicture, MatchesTheDrawingRule) {
    const Case c = GetParam();
    Stage stage;
    stage.setContentScale(2);
    auto renderer = Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    const std::vector<uint32_t> src = picture(c.w, c.h, static_cast<uint32_t>(c.w * 31 + c.h));
    auto data = BitmapData::fromPixels(static_cast<int>(std::lround(c.w / c.pixelScale)),
                                       static_cast<int>(std::lround(c.h / c.pixelScale)), c.w, c.h, src);
    auto bmp = std::make_shared<Bitmap>(data, c.smooth);
    bmp->x = c.x;
    bmp->y = c.y;
    bmp->rotation = c.rotation;
    bmp->scaleX = c.scaleX;
    bmp->scaleY = c.scaleY;
    bmp->alpha = c.alpha;
    bmp->colorTransform = c.tint;
    stage.addChild(bmp);
    renderer->renderStage(stage, kBack);
    std::vector<uint32_t> got;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(got, w, h));

    // texel -> target pixel, and back
    Matrix texToTarget{1 / data->pixelScale(), 0, 0, 1 / data->pixelScale(), 0, 0};
    texToTarget.concat(bmp->transform());
    texToTarget.concat(stage.screenMatrix());
    Matrix back = texToTarget;
    back.invert();
    const double ta = c.alpha * c.tint.alphaMultiplier;
    const double tr = c.tint.redMultiplier, tg = c.tint.greenMultiplier, tb = c.tint.blueMultiplier;
    auto texel = [&](int x, int y) {
        return premul(src[static_cast<size_t>(std::clamp(y, 0, c.h - 1)) * c.w + std::clamp(x, 0, c.w - 1)]);
    };
    const Rgba back0 = premul(kBack);
    int drawn = 0, worst = 0, off = 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const Point t = back.transformPoint({px + 0.5, py + 0.5});
            Rgba want = back0;
            if (t.x >= 0 && t.x < c.w && t.y >= 0 && t.y < c.h) {
                Rgba s;
                if (!c.smooth) {
                    s = texel(static_cast<int>(std::floor(t.x)), static_cast<int>(std::floor(t.y)));
                } else {
                    const double u = t.x - 0.5, v = t.y - 0.5;
                    const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
                    const double fx = u - ix, fy = v - iy;
                    const Rgba p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1),
                               p11 = texel(ix + 1, iy + 1);
                    auto mix = [&](double Rgba::*ch) {
                        return (p00.*ch * (1 - fx) + p10.*ch * fx) * (1 - fy) + (p01.*ch * (1 - fx) + p11.*ch * fx) * fy;
                    };
                    s = {mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
                }
                s = {s.r * tr * ta, s.g * tg * ta, s.b * tb * ta, s.a * ta};
                const double k = 1 - s.a / 255;
                want = {s.r + back0.r * k, s.g + back0.g * k, s.b + back0.b * k, 255};
                ++drawn;
            }
            const uint32_t p = got[static_cast<size_t>(py) * w + px];
            const int d = std::max({std::abs(static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(std::lround(want.r))),
                                    std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(std::lround(want.g))),
                                    std::abs(static_cast<int>(p & 0xFF) - static_cast<int>(std::lround(want.b)))});
            worst = std::max(worst, d);
            if (d > 3) ++off;
        }
    }
    EXPECT_GT(drawn, 400) << "the case should cover a fair part of the target";
    // Rounding in fixed point moves a channel by a step or two. Nearest sampling may pick the texel on the
    // other side of a boundary that a pixel centre falls on exactly (a few in ten thousand).
    EXPECT_LE(off, c.smooth ? 0 : drawn / 1000 + 2) << "pixels off by more than 3 (worst " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Affine, TurnedPicture,
    ::testing::Values(
        Case{"smoothTurned", 120, 90, 2, 200, 150, 33, 1, 1, 1, {}, true},
        Case{"smoothTurnedNegative", 121, 77, 2, 300, 200, -71.5, 1, 1, 1, {}, true},
        Case{"smoothEnlargedTurned", 40, 40, 2, 320, 220, 17, 3.5, 2.25, 1, {}, true},
        Case{"smoothShrunkTurned", 400, 300, 2, 100, 100, 200, 0.37, 0.41, 1, {}, true},
        Case{"smoothFlippedTurned", 90, 130, 2, 330, 120, 5, -1, 1.333, 1, {}, true},
        Case{"smoothFaded", 120, 90, 2, 200, 150, 123, 1, 1, 0.55, {}, true},
        Case{"smoothTinted", 120, 90, 2, 200, 150, 301, 1.2, 1.2, 0.8, {0.5, 1, 0.25, 1}, true},
        Case{"smoothReachingOutOfTheTarget", 300, 300, 1, 10, 420, 45, 1.5, 1.5, 1, {}, true},
        Case{"smoothFinerPicture", 257, 129, 4, 320, 220, 1, 1, 1, 1, {}, true},
        Case{"nearestTurned", 120, 90, 2, 200, 150, 33, 1, 1, 1, {}, false},
        Case{"nearestEnlargedFaded", 31, 17, 2, 320, 220, -12, 4, 5, 0.7, {}, false},
        Case{"nearestTinted", 120, 90, 2, 200, 150, 250, 1, 1, 1, {1, 0.5, 0.5, 0.9}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A filled rectangle of one colour, such as the veil behind the level-finish dialog, lies over what is beneath
// as any picture does, and only where it reaches.
// The screen's pixels at a content scale: a picture under a 40 % black veil on a rectangle (design units).
std::vector<uint32_t> underVeil(double scale, std::shared_ptr<BitmapData> beneath, Rect veilRect, int& w) {
    Stage stage;
    stage.setContentScale(scale);
    auto renderer = Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    stage.addChild(std::make_shared<Bitmap>(std::move(beneath)));
    auto veil = std::make_shared<Shape>();
    veil->graphics().beginFill(0x000000, 0.4);
    veil->graphics().drawRect(veilRect.x, veilRect.y, veilRect.width, veilRect.height);
    veil->graphics().endFill();
    stage.addChild(veil);
    renderer->renderStage(stage, kBack);
    std::vector<uint32_t> px;
    int h = 0;
    EXPECT_TRUE(renderer->readPixels(px, w, h));
    return px;
}

TEST(Veil, DimsWhatLiesBeneathWithinItsRectangle) {
    int w = 0;
    const auto px = underVeil(2, std::make_shared<BitmapData>(640, 445, false, 0xFFC08040), {100, 50, 300, 200}, w);
    ASSERT_FALSE(px.empty());
    auto at = [&](double x, double y) { return px[static_cast<size_t>(y * 2) * w + static_cast<size_t>(x * 2)]; };
    auto near = [](uint32_t got, uint32_t want) {
        for (int sh : {16, 8, 0})
            if (std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)) > 2) return false;
        return true;
    };
    // 0.6 of each channel inside, untouched outside
    for (const Point p : {Point{101, 51}, Point{250, 150}, Point{399.5, 249.5}})
        EXPECT_TRUE(near(at(p.x, p.y), 0xFF734D26)) << p.x << "," << p.y << std::hex << " 0x" << at(p.x, p.y);
    for (const Point p : {Point{99.5, 150}, Point{250, 49.5}, Point{400.5, 150}, Point{250, 250.5}, Point{10, 10}})
        EXPECT_TRUE(near(at(p.x, p.y), 0xFFC08040)) << p.x << "," << p.y << std::hex << " 0x" << at(p.x, p.y);
}

// Every colour beneath the veil, at every position of a row of odd length, keeps 153/255 of each channel.
TEST(Veil, DimsEveryColourAlike) {
    auto beneath = std::make_shared<BitmapData>(640, 445, 1.0, false, 0);
    uint32_t* bp = beneath->mutablePixels();
    for (int y = 0; y < 445; ++y)
        for (int x = 0; x < 640; ++x)
            bp[y * 640 + x] = 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) |
                              (static_cast<uint32_t>((x >> 8) * 64 + (y & 63)) << 8) | static_cast<uint32_t>((x * 7 + y) & 0xFF);
    beneath->markChanged();
    int w = 0;
    const auto px = underVeil(1, beneath, {3, 5, 517, 9}, w);  // 517 pixels a row: four at a time and a rest
    ASSERT_FALSE(px.empty());
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t under = bp[y * 640 + x], got = px[static_cast<size_t>(y) * w + x];
            const bool inside = x >= 3 && x < 520 && y >= 5 && y < 14;
            for (int sh : {16, 8, 0}) {
                const int c = static_cast<int>((under >> sh) & 0xFF);
                const int want = inside ? (c * 153 + 127) / 255 : c;
                if (std::abs(static_cast<int>((got >> sh) & 0xFF) - want) > (inside ? 1 : 0)) ++wrong;
            }
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
