// corvilane-bggen LEVEL N OUT.png: draws level N's 640 x 445 background: the world's backdrop
// (the island for levels 1 to 15, the cave from 16 on) with the level document's ground pieces
// and hidden erasers where the document puts them. LEVEL is the level document, or "-" for
// the backdrop alone.
#include <cairo.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level_shapes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Positions in a Piece are already pixels of a 640 x 445 screen, and drawPiece uses them unscaled,
// so this size must agree with the constants in level_shapes.h.
constexpr int kWidth = 640, kHeight = 445;

struct Rgb { double r, g, b; };
// Splits 0xRRGGBB into shares of 1: 0xff8000 gives 1, 128/255 (about 0.502) and 0. Higher bits are
// masked away, so opacity has to be passed separately.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
void setRgb(cairo_t* cr, unsigned v, double a = 1) { Rgb c = hex(v); cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
void stop(cairo_pattern_t* p, double at, unsigned v, double a = 1) {
    Rgb c = hex(v);
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}

// A small deterministic random source, so that every build draws the same picture.
struct Rng {
    // The whole state. Each draw moves it on, so adding or dropping one changes the choices made
    // after it from the same Rng.
    unsigned s;
    explicit Rng(unsigned seed) : s(seed * 747796405u + 2891336453u) {}
    // The shift leaves the upper 24 bits, so the largest result is 16777215/16777216, just under
    // 1.
    double next() { s = s * 1664525u + 1013904223u; return (s >> 8) / 16777216.0; }  // [0, 1)
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Builds a cloud from four overlapping ellipses; each row holds a centre offset and two radii,
// scaled by k. With k = 0.5 the second row lies 11 pixels left and 2 down, with radii 9 and 5.
// Each is filled on its own, so overlaps come out denser.
void cloud(cairo_t* cr, double x, double y, double k) {
    setRgb(cr, 0xffffff, 0.9);
    const double parts[4][4] = {{0, 0, 30, 14}, {-22, 4, 18, 10}, {22, 4, 20, 11}, {6, -9, 16, 11}};
    for (const auto& p : parts) {
        cairo_save(cr);
        cairo_translate(cr, x + p[0] * k, y + p[1] * k);
        cairo_scale(cr, p[2] * k, p[3] * k);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring drops the stretched coordinates but not the path, which cairo keeps outside
        // the saved state.
        cairo_restore(cr);
        cairo_fill(cr);
    }
}

// x, y is the foot of the trunk; the crown is h above it and lean to the side, leftwards when lean
// is negative.
void palmSilhouette(cairo_t* cr, double x, double y, double h, double lean) {
    setRgb(cr, 0x2f8a6e, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + lean * 0.3, y - h * 0.5, x + lean * 0.8, y - h * 0.8, x + lean, y - h);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The angles run from about -2.94 to 0.2 radians, fanning the fronds from left to right.
        // Each curve rises first, then ends 14 + 10 sin(a) below the crown: about 12 pixels for
        // the first frond, 4 for the third.
        double a = -kPi + i * kPi / 5 + 0.2;
        cairo_move_to(cr, x + lean, y - h);
        cairo_curve_to(cr, x + lean + 14 * std::cos(a), y - h - 10 + 8 * std::sin(a), x + lean + 26 * std::cos(a),
                       y - h + 6 + 10 * std::sin(a) + 8, x + lean + 30 * std::cos(a), y - h + 14 + 10 * std::sin(a));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

// Paints from back to front, so the order of the blocks is the depth order. The sky must come
// first because it covers the whole surface.
void islandBackdrop(cairo_t* cr, Rng& rng) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 300);
    stop(sky, 0, 0x5cc8ff); stop(sky, 0.7, 0xbfeaff); stop(sky, 1, 0xfff3d0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to its source, so ours can go at once; without this the
    // gradient would leak.
    cairo_pattern_destroy(sky);

    // The gradient ends fully transparent at the arc's own radius, so the sun fades out without a
    // hard rim.
    cairo_pattern_t* sun = cairo_pattern_create_radial(540, 64, 0, 540, 64, 58);
    stop(sun, 0, 0xfffbe0); stop(sun, 0.5, 0xffe86a); stop(sun, 1, 0xffe86a, 0);
    cairo_set_source(cr, sun);
    cairo_arc(cr, 540, 64, 58, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(sun);
    for (int i = 0; i < 4; ++i) cloud(cr, rng.range(40, 600), rng.range(25, 150), rng.range(0.5, 1.0));

    // Sea with a distant island on its horizon.
    const double horizon = 280;
    setRgb(cr, 0x9bd86a);
    cairo_move_to(cr, 60, horizon);
    // The hill peaks near row 254 (280 less 3/8 of 34 and 3/8 of 36), which is why the palms' feet
    // are put at rows 254 and 256.
    cairo_curve_to(cr, 100, horizon - 34, 190, horizon - 36, 230, horizon);
    cairo_fill(cr);
    palmSilhouette(cr, 130, horizon - 26, 40, 10);
    palmSilhouette(cr, 175, horizon - 24, 34, -8);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, horizon, 0, kHeight);
    stop(sea, 0, 0x3cc4ee); stop(sea, 1, 0x1a7fc4);
    cairo_set_source(cr, sea);
    cairo_rectangle(cr, 0, horizon, kWidth, kHeight - horizon);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);
    setRgb(cr, 0xffffff, 0.5);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Rows run from 292 to 412. A crest is 16 pixels wide and the next starts at least 45 further
    // on, so they stay apart.
    for (int row = 0; row < 6; ++row) {
        double y = horizon + 12 + row * 24;
        for (double x = rng.range(0, 40); x < kWidth; x += rng.range(45, 80)) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 5, y - 4, x + 11, y - 4, x + 16, y);
            cairo_stroke(cr);
        }
    }
}

// The origin is the middle of the base and the tip is at -h, so tilt turns the crystal about its
// base. For h = 20 the shoulders are 5.6 pixels out and 14.4 up, and the glow reaches 22 pixels
// from a centre 8 up.
void crystal(cairo_t* cr, double x, double y, double h, double tilt, unsigned color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, -h * 0.4, 0, 0, -h * 0.4, h * 1.1);
    stop(glow, 0, color, 0.35); stop(glow, 1, color, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, -h * 0.4, h * 1.1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    double w = h * 0.28;
    cairo_move_to(cr, 0, -h);
    cairo_line_to(cr, w, -h * 0.72);
    cairo_line_to(cr, w * 0.8, 0);
    cairo_line_to(cr, -w * 0.8, 0);
    cairo_line_to(cr, -w, -h * 0.72);
    cairo_close_path(cr);
    setRgb(cr, color, 0.9);
    // The path is kept for the outline, which follows the fill so that its inner half isn't
    // covered.
    cairo_fill_preserve(cr);
    setRgb(cr, 0x1a0d2e);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    setRgb(cr, 0xffffff, 0.45);
    cairo_move_to(cr, -w * 0.3, -h * 0.85);
    cairo_line_to(cr, -w * 0.45, -h * 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// x, y is the foot of the stem, and k scales everything but the outline's pen. The cap is drawn
// after the stem to cover its top end, 10k above the foot.
void mushroom(cairo_t* cr, double x, double y, double k, unsigned cap) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y - 10 * k, 0, x, y - 10 * k, 30 * k);
    stop(glow, 0, cap, 0.45); stop(glow, 1, cap, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y - 10 * k, 30 * k, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    setRgb(cr, 0xe8e0c8);
    cairo_rectangle(cr, x - 2.5 * k, y - 10 * k, 5 * k, 10 * k);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y - 10 * k);
    cairo_scale(cr, 11 * k, 7 * k);
    // With y pointing down, angles from pi to 2 pi trace the upper half: a cap 22k wide and 7k
    // high. The scale is undone before the stroke, or it would stretch the pen too.
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
    setRgb(cr, cap);
    cairo_fill_preserve(cr);
    setRgb(cr, 0x1a0d2e);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    setRgb(cr, 0xffffff, 0.8);
    for (int i = -1; i <= 1; ++i) {
        // The last term lowers the outer two spots by 2k: with k = 1 the three sit 11, 13 and 11
        // pixels above the foot, following the cap's curve.
        cairo_arc(cr, x + i * 5 * k, y - 13 * k - std::abs(i) * -2 * k, 1.5 * k, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// An opening in the cave's ceiling behind the level label: a shaft of pale light falling onto a lit
// patch of rock, light enough for the label's dark brown to read on it.
void skylight(cairo_t* cr) {
    const double cx = 320, cy = 81;
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, 0, 0, cy);
    stop(shaft, 0, 0xf4f0ff, 0.85); stop(shaft, 1, 0xd8ceff, 0.35);
    // The shaft widens from 92 pixels at the top edge to 184 at the patch's row, a little more
    // than the patch's own 156.
    cairo_move_to(cr, cx - 46, 0);
    cairo_line_to(cr, cx + 46, 0);
    cairo_line_to(cr, cx + 92, cy);
    cairo_line_to(cr, cx - 92, cy);
    cairo_close_path(cr);
    cairo_set_source(cr, shaft);
    cairo_fill(cr);
    cairo_pattern_destroy(shaft);

    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 30, cx, cy, 130);
    stop(halo, 0, 0xd8ceff, 0.55); stop(halo, 1, 0xd8ceff, 0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squeezes heights about the centre, turning the circle of radius 130 into an ellipse 130 by
    // 71.5. The halo must become the source while this scale is in force, since cairo fixes a
    // pattern to the coordinates current at that moment.
    cairo_scale(cr, 1, 0.55);
    cairo_translate(cr, -cx, -cy);
    cairo_arc(cr, cx, cy, 130, 0, 2 * kPi);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 78, 34);
    cairo_pattern_t* lit = cairo_pattern_create_radial(0, -0.3, 0, 0, 0, 1);
    stop(lit, 0, 0xefeaff); stop(lit, 0.7, 0xd4caf6); stop(lit, 1, 0xb8aaec);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, lit);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(lit);
    // Back to plain pixels before the rim is stroked, so its pen is an even 2 pixels instead of
    // being scaled by 78 and 34.
    cairo_restore(cr);
    setRgb(cr, 0x8a80c0, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void caveBackdrop(cairo_t* cr, Rng& rng) {
    cairo_pattern_t* rock = cairo_pattern_create_linear(0, 0, 0, kHeight);
    stop(rock, 0, 0x1c1630); stop(rock, 0.55, 0x2e2550); stop(rock, 1, 0x3a2f5c);
    cairo_set_source(cr, rock);
    cairo_paint(cr);
    cairo_pattern_destroy(rock);
    // Far rock layers.
    for (int layer = 0; layer < 2; ++layer) {
        // The farther layer is the darker one. Its ridge lies between rows 270 and 330, the nearer
        // one's between 310 and 370.
        setRgb(cr, layer ? 0x3c3266 : 0x2a2248, 0.9);
        double base = 330 + layer * 40;
        cairo_move_to(cr, 0, kHeight);
        // Steps of 40 land exactly on 640, so the ridge reaches the right edge without a gap.
        for (double x = 0; x <= kWidth; x += 40) cairo_line_to(cr, x, base - rng.range(0, 60));
        cairo_line_to(cr, kWidth, kHeight);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Stalactites along the ceiling.
    for (double x = rng.range(0, 30); x < kWidth; x += rng.range(35, 70)) {
        // w is half the width at the ceiling. Roots are 20 to 40 pixels wide and start at least 35
        // apart, so neighbours may overlap a little and the later one covers the earlier.
        double h = rng.range(20, 70), w = rng.range(10, 20);
        cairo_move_to(cr, x - w, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + rng.range(-3, 3), h);
        cairo_close_path(cr);
        setRgb(cr, 0x120d22);
        cairo_fill_preserve(cr);
        setRgb(cr, 0x4a3f7a, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    const unsigned colors[3] = {0x7ff6ff, 0xff8af0, 0xa8ff7a};
    for (int i = 0; i < 7; ++i)
        crystal(cr, rng.range(20, 620), rng.range(300, 420), rng.range(16, 34), rng.range(-0.4, 0.4), colors[i % 3]);
    // Turned by about pi, these hang down from their base. Their colours start one place further
    // on than those of the standing crystals.
    for (int i = 0; i < 4; ++i) crystal(cr, rng.range(20, 620), rng.range(40, 120), rng.range(10, 18), kPi + rng.range(-0.3, 0.3), colors[(i + 1) % 3]);
    for (int i = 0; i < 6; ++i) mushroom(cr, rng.range(20, 620), rng.range(350, 430), rng.range(0.7, 1.3), i % 2 ? 0x5ef0d0 : 0xffb347);
    // Fireflies.
    for (int i = 0; i < 18; ++i) {
        double x = rng.range(0, kWidth), y = rng.range(60, 380);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, 5);
        stop(g, 0, 0xfff8a0, 0.9); stop(g, 1, 0xfff8a0, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, 5, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Drawn last so that no stalactite, crystal or firefly covers the lit patch; only the level's
    // pieces come on top.
    skylight(cr);
}

// A 60 x 60 repeating fill for a material, drawn once.
cairo_pattern_t* materialPattern(bool cave, bool hot) {
    // The caller owns the returned pattern and must destroy it. hot is tested before cave
    // throughout, so a hot tile is the same in both settings.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    cairo_t* cr = cairo_create(tile);
    // A generator of its own with a fixed seed keeps the tile alike for all levels and takes
    // nothing from the backdrop's sequence.
    Rng rng(hot ? 17 : cave ? 29 : 23);
    unsigned base = hot ? 0xb3140c : cave ? 0x4d4470 : 0xa8703c;
    setRgb(cr, base);
    cairo_paint(cr);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, 60), y = rng.range(0, 60), r = hot ? rng.range(7, 13) : rng.range(2, 5);
        // Draws each blob at nine offsets so that one cut by an edge continues at the opposite
        // edge. A blob at x = 58 with radius 5 reaches 63, and its copy at -2 fills columns 0 to
        // 3. One tile each way is enough while radii stay far below 60.
        for (int dx = -60; dx <= 60; dx += 60)
            for (int dy = -60; dy <= 60; dy += 60) {
                if (hot) {
                    cairo_pattern_t* g = cairo_pattern_create_radial(x + dx, y + dy, 0, x + dx, y + dy, r);
                    stop(g, 0, 0xffd23a, 0.95); stop(g, 0.45, 0xff6a13, 0.7); stop(g, 1, 0xff6a13, 0);
                    cairo_set_source(cr, g);
                    cairo_arc(cr, x + dx, y + dy, r, 0, 2 * kPi);
                    cairo_fill(cr);
                    cairo_pattern_destroy(g);
                } else {
                    setRgb(cr, cave ? 0x5e5588 : 0x8a5a2e, 0.9);
                    cairo_arc(cr, x + dx, y + dy, r, 0, 2 * kPi);
                    cairo_fill(cr);
                    setRgb(cr, cave ? 0x7a70a8 : 0xc08a52, 0.6);
                    // The highlight sits up and to the left, and reaches at most about 0.87 r from
                    // the centre, so it stays inside its stone.
                    cairo_arc(cr, x + dx - r * 0.3, y + dy - r * 0.3, r * 0.45, 0, 2 * kPi);
                    cairo_fill(cr);
                }
            }
    }
    cairo_destroy(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    // A surface pattern is transparent outside its surface by default, so without this only one
    // tile's area would be filled.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_surface_destroy(tile);
    return p;
}

// Builds the outline around the piece's origin in moved and turned coordinates, then paints it.
// The fill is made the source inside that transform, so the texture turns with the piece.
void drawPiece(cairo_t* cr, const level::Piece& piece, cairo_pattern_t* fill, bool cave, bool hot) {
    cairo_save(cr);
    cairo_translate(cr, piece.x, piece.y);
    cairo_rotate(cr, piece.angle);
    cairo_new_path(cr);
    switch (piece.figure) {
        case level::Figure::Rectangle:
            cairo_rectangle(cr, -piece.width / 2, -piece.height / 2, piece.width, piece.height);
            break;
        case level::Figure::Circle:
            // Sizes are full extents, so a circle's width is its diameter.
            cairo_arc(cr, 0, 0, piece.width / 2, 0, 2 * kPi);
            break;
        case level::Figure::Triangle:
            // A triangle uses width for its height as well: at 40 the apex is (0, -20) and the
            // lower corners are (-20, 20) and (20, 20).
            cairo_move_to(cr, 0, -piece.width / 2);
            cairo_line_to(cr, piece.width / 2, piece.width / 2);
            cairo_line_to(cr, -piece.width / 2, piece.width / 2);
            cairo_close_path(cr);
            break;
        case level::Figure::Polygon:
            for (std::size_t i = 0; i < piece.outline.size(); ++i) {
                if (i == 0) cairo_move_to(cr, piece.outline[i].x, piece.outline[i].y);
                else cairo_line_to(cr, piece.outline[i].x, piece.outline[i].y);
            }
            cairo_close_path(cr);
            break;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (hot) {
        cairo_set_source(cr, fill);
        cairo_fill_preserve(cr);
        setRgb(cr, 0xff4000, 0.35);
        // This wide, faint stroke reaches 3 pixels beyond the edge as a glow; the dark line then
        // goes over its middle.
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setRgb(cr, 0x880000);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        cairo_set_source(cr, fill);
        cairo_fill_preserve(cr);
        // A lighter rim inside the edge, then the outline.
        setRgb(cr, cave ? 0x8a80c0 : 0x6fc24a, 0.95);
        cairo_set_line_width(cr, cave ? 7 : 12);
        cairo_save(cr);
        // The clip hides the outer half of the rim stroke, so 12 shows as 6 pixels and 7 as 3.5.
        // The path is kept through clip, stroke and restore, because the outline below needs it
        // without the clip.
        cairo_clip_preserve(cr);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
        setRgb(cr, cave ? 0x120d22 : 0x331100);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: corvilane-bggen LEVEL.xml|- N OUT.png\n");
        return 2;
    }
    const std::string doc = argv[1];
    // Text that isn't a number reads as 0 and is turned away by the test below.
    const int n = std::atoi(argv[2]);
    const std::string out = argv[3];
    if (n < 1) {
        std::fprintf(stderr, "bad level number %s\n", argv[2]);
        return 2;
    }

    // The document is read before anything is drawn or written, so an unreadable one leaves OUT as
    // it was. With "-" the list stays empty.
    std::vector<level::Piece> pieces;
    if (doc != "-") {
        pugi::xml_document xml;
        pugi::xml_parse_result parsed = xml.load_file(doc.c_str());
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", doc.c_str(), parsed.description());
            return 1;
        }
        pieces = level::backgroundPieces(xml);
    }

    const bool cave = n >= 16;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // Seeding by level number gives a level the same arrangement on each run and starts other
    // levels from other states.
    Rng rng(static_cast<unsigned>(n));
    if (cave) caveBackdrop(cr, rng);
    else islandBackdrop(cr, rng);

    cairo_pattern_t* ground = materialPattern(cave, false);
    cairo_pattern_t* hot = materialPattern(cave, true);
    // Pieces are painted in document order, so a later one covers an earlier one where they
    // overlap.
    for (const auto& piece : pieces) {
        const bool isHot = piece.kind == level::Kind::HiddenEraser;
        drawPiece(cr, piece, isHot ? hot : ground, cave, isHot);
    }
    cairo_pattern_destroy(ground);
    cairo_pattern_destroy(hot);
    cairo_destroy(cr);

    // The picture goes to a neighbouring name and is moved into place only once complete, so a
    // failed write doesn't damage an existing OUT.
    const std::string tmp = out + ".tmp";
    cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
    cairo_surface_destroy(surface);
    // The rename is tried only if the write succeeded, because || stops at the first true test.
    if (st != CAIRO_STATUS_SUCCESS || std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write (%s)\n", out.c_str(), cairo_status_to_string(st));
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
