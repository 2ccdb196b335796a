// The built level backgrounds: every ground piece and hidden eraser of a level's document is drawn
// where the document puts it and nothing is drawn where none is, and the level label reads clearly
// on every background.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "level_shapes.h"

namespace {

namespace fs = std::filesystem;

// Holds one decoded PNG and owns its cairo surface, which the deleter destroys with the object.
// Loading never throws: cairo hands back a surface in an error state for a missing or bad file, so
// ok() must be tested before any size or pixel is read.
struct Picture {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
    explicit Picture(const std::string& path) {
        surface.reset(cairo_image_surface_create_from_png(path.c_str()));
        // Cairo requires a flush before the pixel memory is read directly, as at() does.
        cairo_surface_flush(surface.get());
    }
    bool ok() const { return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
    // The coordinates are not checked, so callers stay within width and height. Rows are found by
    // the stride, which may exceed four bytes per pixel times the width; the mask drops the top
    // byte and leaves 0xRRGGBB.
    uint32_t at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                                   static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
};

std::string backgroundPath(int level) {
    return std::string(CORVILANE_BACKGROUND_DIR) + "/gfx_background_" + std::to_string(level) + ".png";
}

// The world's backdrop alone, drawn by the same generator into a temporary file.
std::string backdropPath(int level) {
    // The process id keeps test programs running at the same time from overwriting each other's
    // file. The caller removes it.
    const std::string path = (fs::temp_directory_path() / ("corvilane-backdrop-" + std::to_string(level) + "-" +
                                                            std::to_string(::getpid()) + ".png")).string();
    const std::string command = std::string(CORVILANE_BGGEN) + " - " + std::to_string(level) + " " + path;
    // An empty path stands for a generator run that did not exit with 0.
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// Turns the screen point back by the piece's angle about its centre, so each figure is tested
// unrotated. With an angle of a quarter turn, a point 10 below the centre (dx 0, dy 10) becomes x
// 10, y 0.
bool insidePiece(const level::Piece& p, double sx, double sy) {
    const double dx = sx - p.x, dy = sy - p.y;
    const double c = std::cos(-p.angle), s = std::sin(-p.angle);
    const double x = dx * c - dy * s, y = dx * s + dy * c;
    switch (p.figure) {
        case level::Figure::Rectangle: return std::abs(x) <= p.width / 2 && std::abs(y) <= p.height / 2;
        case level::Figure::Circle: return std::hypot(x, y) <= p.width / 2;
        case level::Figure::Triangle: {
            // The triangle is as high as it is wide, so its half-width at height y is (y + h) / 2:
            // 0 at the apex, h at the base.
            const double h = p.width / 2;
            // Apex (0, -h), base from (-h, h) to (h, h).
            return y <= h && y >= -h && std::abs(x) <= (y + h) / 2;
        }
        case level::Figure::Polygon: {
            bool in = false;
            const auto& o = p.outline;
            // Even-odd rule: each edge crossed to the right of the point flips the answer. j
            // trails i and starts at the last corner, which closes the outline.
            for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
                // Comparing both ends with the same strict test counts a shared corner once and
                // skips level edges, so the division never meets a zero height.
                if ((o[i].y > y) != (o[j].y > y) && x < (o[j].x - o[i].x) * (y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
                    in = !in;
            }
            return in;
        }
    }
    return false;
}

// How far a screen point lies from a piece (0 inside it), in pixels.
double distanceToPiece(const level::Piece& p, double sx, double sy) {
    // Past this line the point is outside, so the circle's distance is positive and the others
    // need only their nearest edge.
    if (insidePiece(p, sx, sy)) return 0;
    const double dx = sx - p.x, dy = sy - p.y;
    const double c = std::cos(-p.angle), s = std::sin(-p.angle);
    const double x = dx * c - dy * s, y = dx * s + dy * c;
    std::vector<level::Point> corners;
    switch (p.figure) {
        case level::Figure::Circle: return std::hypot(x, y) - p.width / 2;
        case level::Figure::Rectangle:
            // Corners are listed in order round the figure, because the loop below joins each one
            // to its predecessor.
            corners = {{-p.width / 2, -p.height / 2}, {p.width / 2, -p.height / 2}, {p.width / 2, p.height / 2},
                       {-p.width / 2, p.height / 2}};
            break;
        case level::Figure::Triangle: {
            const double h = p.width / 2;
            corners = {{0, -h}, {h, h}, {-h, h}};
            break;
        }
        case level::Figure::Polygon: corners = p.outline; break;
    }
    double best = 1e9;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const double ex = corners[i].x - corners[j].x, ey = corners[i].y - corners[j].y;
        const double len2 = ex * ex + ey * ey;
        // t is the nearest position along the edge, clamped to its ends; a zero-length edge counts
        // as a point. For an edge from (0, 0) to (10, 0) and the point (13, 4), 130 / 100 is
        // clamped to 1 and the distance is 5.
        const double t = len2 > 0 ? std::clamp(((x - corners[j].x) * ex + (y - corners[j].y) * ey) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - corners[j].x - t * ex, y - corners[j].y - t * ey));
    }
    return best;
}

bool insideAny(const std::vector<level::Piece>& pieces, double x, double y) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const level::Piece& p) { return insidePiece(p, x, y); });
}

// The largest difference over the three channels, not their sum: 0x102030 against 0x122530 gives
// 5. The casts come before the subtraction, which would wrap in unsigned arithmetic.
int channelDifference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return d;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white.
double luminance(uint32_t rgb) {
    auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(((rgb >> 16) & 255) / 255.0) + 0.7152 * lin(((rgb >> 8) & 255) / 255.0) +
           0.0722 * lin((rgb & 255) / 255.0);
}

// The lighter colour goes on top, so the argument order does not matter; results run from 1 for
// equal colours to 21 for black on white.
double contrast(uint32_t a, uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::vector<int> levelsWithDocuments() {
    std::vector<int> levels;
    for (int n = 1; n <= 31; ++n) {
        if (fs::exists(std::string(CORVILANE_MAPS_DIR) + "/level" + std::to_string(n) + ".xml")) levels.push_back(n);
    }
    return levels;
}

TEST(LevelBackground, DrawsEveryGroundPieceAndHiddenEraserWhereTheDocumentPutsIt) {
    for (int n : levelsWithDocuments()) {
        SCOPED_TRACE("level " + std::to_string(n));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((std::string(CORVILANE_MAPS_DIR) + "/level" + std::to_string(n) + ".xml").c_str()));
        const auto pieces = level::backgroundPieces(doc);
        Picture picture(backgroundPath(n));
        ASSERT_TRUE(picture.ok());
        ASSERT_EQ(picture.width(), 640);
        ASSERT_EQ(picture.height(), 445);
        const std::string backdropFile = backdropPath(n);
        ASSERT_FALSE(backdropFile.empty());
        Picture backdrop(backdropFile);
        // The pixels are already in memory, and removing the file before the next assertion leaves
        // nothing behind if that one fails.
        fs::remove(backdropFile);
        ASSERT_TRUE(backdrop.ok());

        // Points well inside a piece show the piece; points well away from every piece show the backdrop.
        int inside = 0, outside = 0;
        for (int y = 3; y < 445; y += 6) {
            for (int x = 3; x < 640; x += 6) {
                const double r = 6;
                bool allIn = true;
                // Eight points on a circle of radius r, an eighth of a turn apart, then the centre
                // as k = 8. Each may lie in a different piece, so a spot across overlapping pieces
                // still counts as inside.
                for (int k = 0; k < 9; ++k) {
                    const double a = k * 0.7853981634;
                    const double px = x + (k == 8 ? 0 : r * std::cos(a)), py = y + (k == 8 ? 0 : r * std::sin(a));
                    allIn = allIn && insideAny(pieces, px, py);
                }
                // Away from every piece by its distance to them: a sharp corner can reach between points
                // sampled around it.
                const bool noneIn = std::all_of(pieces.begin(), pieces.end(),
                                                [&](const level::Piece& p) { return distanceToPiece(p, x, y) > r; });
                // Points near an edge fall in neither group and are not judged.
                const int d = channelDifference(picture.at(x, y), backdrop.at(x, y));
                if (allIn) {
                    ++inside;
                    EXPECT_GT(d, 2) << "nothing drawn at (" << x << ", " << y << ") inside a piece";
                } else if (noneIn) {
                    ++outside;
                    EXPECT_LE(d, 2) << "something drawn at (" << x << ", " << y << ") away from every piece";
                }
            }
        }
        // Guards against a pass in which no point was tested; a document without pieces rightly
        // has none inside.
        if (!pieces.empty()) {
            EXPECT_GT(inside, 0);
        }
        EXPECT_GT(outside, 0);
    }
}

// The label (world and level, "1-1" to "3-1") is drawn in 0x331100 centred on x 320 from y 60, about
// 40 pixels high; every pixel behind it contrasts with that colour at least 4.5 to 1.
TEST(LevelBackground, LabelReadsClearlyOnEveryBackground) {
    // Runs over all 31 backgrounds, whether or not the level has a document.
    for (int n = 1; n <= 31; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Picture picture(backgroundPath(n));
        ASSERT_TRUE(picture.ok());
        // Starts above 21, the highest possible contrast, so the first pixel replaces it.
        double worst = 100;
        for (int y = 60; y < 102; ++y) {
            for (int x = 266; x < 374; ++x) worst = std::min(worst, contrast(picture.at(x, y), 0x331100));
        }
        EXPECT_GE(worst, 4.5);
    }
}

}  // namespace
