/*
 * Stateless helpers shared by the engine and the game: flattening drawings into bitmaps, small
 * number and text conversions, colour transforms, adverts, the web view and picture quality. What
 * has to be remembered between calls lives in Defs. The advert helpers do nothing until setAdMob
 * has filled Defs::admob and the client reports itself supported. The web view is open for as long
 * as Defs::webView is set, so funcSponsorSite and closeMoreGames work as a pair.
 */
#include "engine/Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/Defs.h"
#include "engine/Publish.h"
#include "host/display.h"
#include "host/random.h"
#include "host/services.h"
#include "host/stage.h"
#include "host/trace.h"

// Replaces the container's children and vector drawing with one bitmap of the same look, which is
// cheaper to redraw. Returns that bitmap, or null for a null container.
std::shared_ptr<host::Bitmap> Utils::rasterize(const std::shared_ptr<host::Container>& container) {
    if (!container) return nullptr;
    const host::Rect bounds = container->getBounds(container.get());
    // Whole pixels, at least one, at most the cap (a NaN counts as nothing).
    auto side = [](double length) {
        // Fractions are cut off, so 40.7 gives 40, and an empty container still gets a 1 x 1
        // bitmap.
        return length >= 1 ? static_cast<int>(std::min(length, static_cast<double>(kMaxRasterSide))) : 1;
    };
    const int w = side(bounds.width);
    const int h = side(bounds.height);
    if (bounds.width > kMaxRasterSide || bounds.height > kMaxRasterSide)
        host::trace("Utils: a picture of", bounds.width, "x", bounds.height, "is clipped to", w, "x", h);
    auto data = std::make_shared<host::BitmapData>(w, h, true, 0x00000000u);
    host::Matrix m;
    // Moves the top left corner of the bounds to pixel 0,0, since drawings may extend to negative
    // coordinates. The bitmap is later placed at bounds.x, bounds.y to undo this shift.
    m.translate(-bounds.x, -bounds.y);
    data->draw(*container, &m);
    // Must follow the draw, which still needs the old content.
    container->removeChildren();
    container->graphics().clear();
    auto bmp = std::make_shared<host::Bitmap>(data);
    bmp->x = bounds.x;
    bmp->y = bounds.y;
    container->addChild(bmp);
    return bmp;
}

// Groups characters in threes from the right: "1234567" becomes "1.234.567". It counts characters,
// so it expects plain digits.
std::string Utils::pasteDot(const std::string& text) {
    if (text.size() < 4) return text;
    std::string out;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // Without i > 0, a length divisible by three would start with a dot.
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += text[i];
    }
    return out;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Direction from the first point to the second in degrees, -180 to 180; (0,0) to (0,10) gives 90.
double Utils::getAngle(double x1, double y1, double x2, double y2) {
    return std::atan2(y2 - y1, x2 - x1) * 57.29577951;
}

// Moves value towards target by at most step and lands exactly on it: with target 1 and step 0.1,
// 0.5 gives 0.6 and 0.95 gives 1. The step must not be negative.
double Utils::aspire(double value, double target, double step) {
    if (value + step < target) return value + step;
    if (value - step > target) return value - step;
    return target;
}

void Utils::callLink(const std::string& address) { host::openLink(address, "_blank"); }

void Utils::setAdMob(const std::string& unit1, const std::string& unit2) {
    if (Defs::admob == nullptr) Defs::admob = &host::AdClient::instance();
    if (Defs::admob->isSupported()) Defs::admob->setUnitIds(unit1, unit2);
}

void Utils::hideBanner() {
    if (Defs::admob != nullptr && Defs::admob->isSupported()) Defs::admob->hideBanner();
}

void Utils::setColor4V(host::DisplayObject& object, const Color4V& colour) {
    host::ColorTransform ct;
    ct.redMultiplier = colour.red;
    ct.greenMultiplier = colour.green;
    ct.blueMultiplier = colour.blue;
    ct.alphaMultiplier = colour.alpha;
    object.colorTransform = ct;
}

void Utils::funcSponsorSite() {
    // A view that is already open is kept, so a repeated call neither reloads the page nor stacks
    // a second one.
    if (Defs::webView) return;
    Defs::webView = std::shared_ptr<host::WebView>(host::WebView::create());
    if (!Defs::webView) return;
    Defs::webView->setStage(Defs::stageLink);
    Defs::webView->assignFocus();
    Defs::webView->setViewPort(Defs::x, Defs::y + Defs::screenDiffY * 0.5,
                               Defs::scrWidth - 88 * Defs::mobileScreenScaleFactor, Defs::scrHeight);
    // handleLoad: the banner is hidden again once the page has loaded (listening before the load starts).
    Defs::webView->addEventListener(host::WebViewEvent::PageLoaded, [] { hideBanner(); });
    Defs::webView->loadURL(moreGamesUrl);
    hideBanner();
    if (drawDarkBackground) drawDarkBackground(true);
}

// The dark background goes even when no view was opened. Resetting the pointer is what lets
// funcSponsorSite open a view again.
void Utils::closeMoreGames() {
    if (drawDarkBackground) drawDarkBackground(false);
    if (!Defs::webView) return;
    Defs::webView->setStage(nullptr);
    Defs::webView->clearViewPort();
    Defs::webView->dispose();
    Defs::webView.reset();
}

void Utils::showAdMobBanner() {
    host::AdClient* ad = Defs::admob;
    if (ad == nullptr || !ad->isSupported()) return;
    // The listener needs its own id to remove itself, but the id exists only once addEventListener
    // returns. Both sides therefore share one heap value, filled in before the request below.
    auto id = std::make_shared<host::ServiceListenerId>(0);
    *id = ad->addEventListener(host::AdEvent::BannerReceived, [ad, id] {
        ad->removeEventListener(*id);
        // The banner may arrive after the player has left the level-finish screen.
        if (Defs::gameState != Defs::GS_LEVELFINISH) ad->hideBanner();
    });
    ad->showBanner(host::BannerSize::Standard, host::BannerPosition::BottomCenter);
}

void Utils::showAdMobFulscreen() {
    host::AdClient* ad = Defs::admob;
    if (ad == nullptr || !ad->isSupported()) return;
    auto id = std::make_shared<host::ServiceListenerId>(0);
    *id = ad->addEventListener(host::AdEvent::InterstitialReceived, [ad, id] {
        ad->removeEventListener(*id);
        ad->showInterstitial();
    });
    ad->prepareInterstitial();
}

double Utils::getRandom() { return host::random() - host::random(); }

// Corrects by a single turn: 370 gives 10 and -30 gives 330, while 0 and 360 stay as they are.
double Utils::angleNorm(double a) {
    if (a > 360) return a - 360;
    if (a < 0) return a + 360;
    return a;
}

void Utils::valueToColor(host::DisplayObject& object, double low, double high, double value) {
    // Avoids a division by zero; the object keeps its current transform.
    if (high == low) return;
    // At value == high, k is 0.7: the colours are scaled to 0.3 and red is raised by 178.5. The
    // value is not clamped to the range.
    const double k = 0.7 * (value - low) / (high - low);
    if (k == 0) return;
    host::ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - k;
    if (k < 0) ct.blueOffset = 255 * k;
    else ct.redOffset = 255 * k;
    object.colorTransform = ct;
}

void Utils::setColor(host::DisplayObject& object, double r, double g, double b, double a) {
    host::ColorTransform ct;
    ct.redMultiplier = 1 - r;
    ct.greenMultiplier = 1 - g;
    ct.blueMultiplier = 1 - b;
    ct.alphaMultiplier = 1 - a;
    ct.redOffset = r;
    ct.greenOffset = g;
    ct.blueOffset = b;
    ct.alphaOffset = a;
    object.colorTransform = ct;
}

// The first flag set wins, in parameter order. Days, hours and minutes are whole totals, not
// remainders: 3725 seconds give 1 hour or 62 minutes, but 5 for secs.
double Utils::timeToNormalTime(double seconds, bool days, bool hours, bool minutes, bool secs) {
    if (days) return std::trunc(seconds / 86400);
    if (hours) return std::trunc(seconds / 3600);
    if (minutes) return std::trunc(seconds / 60);
    if (secs) return std::fmod(seconds, 60);
    return 0;
}

// Web-portal hooks. They would hand the score to a portal's leaderboard or score service, or show a portal's
// inter-level or click-away advert, as Publish::leaderboardType and Publish::adsType select. No portal service
// exists in this build, so there is nothing to hand over whatever the switches say: each hook does nothing.
void Utils::showScore(int64_t) {}

void Utils::showInterLevelAd() {}

void Utils::showClickAwayAd(const std::shared_ptr<host::DisplayObject>&) {}

void Utils::closeAds() {}

void Utils::switshQality() {
    if (Defs::drawQuality == 2) {
        Defs::drawQuality = 1;
        if (Defs::stageLink != nullptr) Defs::stageLink->quality = "medium";
    } else {
        Defs::drawQuality = 2;
        if (Defs::stageLink != nullptr) Defs::stageLink->quality = "high";
    }
}

// Adds up the four channel bytes of each pixel: 0xFF102030 contributes 255 + 16 + 32 + 48 = 351.
// Pixel positions do not affect the sum, which wraps modulo 2^32.
uint32_t Utils::checksum_Basic(const host::BitmapData& bitmap) {
    uint32_t sum = 0;
    for (int yy = 0; yy < bitmap.height(); ++yy)
        for (int xx = 0; xx < bitmap.width(); ++xx) {
            const uint32_t p = bitmap.getPixel32(xx, yy);
            sum += (p >> 24) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    return sum;
}
