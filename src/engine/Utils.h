#pragma once
// Shared helpers: flatten a picture, open a link, group digits, distance, angle, stepping toward a target,
// the ad-client calls, colour and time helpers, the web view of more games and the portal hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Color4V.h"

namespace host {
class DisplayObject;
class Container;
class Bitmap;
class BitmapData;
}  // namespace host

struct Utils {
    // Set by the game: darkens (true) or lightens (false) the screen around the web view of more games.
    static inline std::function<void(bool)> drawDarkBackground;
    // Address of the page of the publisher's other games (a setting).
    static inline std::string moreGamesUrl = "https://example.com/games";

    // The container's drawing and children, drawn once into a picture that replaces them. The picture is at most
    // kMaxRasterSide design pixels a side: an outline larger than that (only a broken document has one) is clipped.
    static std::shared_ptr<host::Bitmap> rasterize(const std::shared_ptr<host::Container>& container);
    // Three times the largest body of any level (640 px), and far below what would take all memory.
    static constexpr int kMaxRasterSide = 2048;
    static std::string pasteDot(const std::string& text);
    static double distance(double x1, double y1, double x2, double y2);
    static double getAngle(double x1, double y1, double x2, double y2);
    static double aspire(double value, double target, double step);
    static void callLink(const std::string& address);
    static void setAdMob(const std::string& unit1, const std::string& unit2);
    static void hideBanner();
    static void setColor4V(host::DisplayObject& object, const Color4V& colour);

    // Facilities the game flow does not call.
    static void funcSponsorSite();
    static void closeMoreGames();
    static void showAdMobBanner();
    static void showAdMobFulscreen();
    static double getRandom();
    static double angleNorm(double a);
    static void valueToColor(host::DisplayObject& object, double low, double high, double value);
    static void setColor(host::DisplayObject& object, double r, double g, double b, double a);
    static double timeToNormalTime(double seconds, bool days, bool hours, bool minutes, bool secs);
    static void showScore(int64_t score);
    static void showInterLevelAd();
    static void showClickAwayAd(const std::shared_ptr<host::DisplayObject>& clip);
    static void closeAds();
    static void switshQality();
    static uint32_t checksum_Basic(const host::BitmapData& bitmap);
};
