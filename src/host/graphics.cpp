// Vector drawings: the command model, bounds, hit testing and rasterization with cairo.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/display.h"
#include "host/render.h"

namespace host {

namespace detail {
// Both uid_ and version_ are drawn from this one source.
uint64_t nextUid();
}

Graphics::Graphics() : uid_(detail::nextUid()), version_(detail::nextUid()) {
    clear();
}

Graphics::~Graphics() = default;

// Every call that changes the drawing ends here. version_ takes a fresh number from the shared
// source instead of counting up by one.
void Graphics::touch() {
    version_ = detail::nextUid();
}

uint64_t Graphics::version() const {
    // Bitmap fills follow their pixels.
    uint64_t v = version_;
    // Multiplying before the xor makes the result depend on the order of the fills; overflow
    // simply wraps, as the type is unsigned. Bitmaps are read on each call, so a pixel change
    // shows up without touch().
    for (const Fill& f : fills_)
        if (f.kind == FillKind::Bitmap && f.bitmap) v = v * 1000003u ^ f.bitmap->version();
    return v;
}

void Graphics::clear() {
    // Slot 0 of both lists gets a default entry, so curFill_ and curLine_ are valid indices even
    // before any style is set.
    fills_.assign(1, Fill{});
    lines_.assign(1, Line{});
    segs_.clear();
    curFill_ = curLine_ = 0;
    penX_ = penY_ = startX_ = startY_ = 0;
    hasPen_ = false;
    touch();
}

void Graphics::endFill() {
    if (fills_[curFill_].kind != FillKind::None) {
        // close the open figure back to its start, for the fill only
        if (hasPen_ && (penX_ != startX_ || penY_ != startY_)) {
            // Line index -1 marks an edge that belongs to the fill but has no stroke. bounds()
            // gives it no padding, and buildPath() can't match it when collecting a line. After
            // (0,0), (10,0), (10,10) this adds an edge back to (0,0) without drawing an outline
            // there.
            segs_.push_back({Op::LineTo, curFill_, -1, 0, 0, startX_, startY_});
            penX_ = startX_;
            penY_ = startY_;
        }
        // Segments refer to fills by index, so the finished fill stays in its slot and later
        // drawing gets a new one.
        fills_.push_back(Fill{});
        curFill_ = static_cast<int>(fills_.size()) - 1;
        // Makes the next lineTo() or curveTo() go through ensureStart(), which records a new Move
        // at the current pen.
        hasPen_ = false;
    }
    touch();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    endFill();
    Fill f;
    f.kind = FillKind::Solid;
    f.rgb = rgb & 0xFFFFFF;
    f.alpha = alpha;
    fills_.back() = f;
    // endFill() leaves hasPen_ set when no fill was active, and ensureStart() then wouldn't reset
    // the start. The closing edge has to return to where the pen stood when this fill began.
    startX_ = penX_;
    startY_ = penY_;
    touch();
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat, bool smooth) {
    endFill();
    Fill f;
    // A null bitmap gives a fill of kind None. The test must come before the std::move below,
    // which empties the pointer.
    f.kind = bitmap ? FillKind::Bitmap : FillKind::None;
    f.bitmap = std::move(bitmap);
    if (matrix) f.matrix = *matrix;
    f.repeat = repeat;
    f.smooth = smooth;
    fills_.back() = f;
    startX_ = penX_;
    startY_ = penY_;
    touch();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    Line l;
    // NaN compares false with everything, so it is stored as an ordinary negative number instead.
    l.thickness = std::isnan(thickness) ? -1 : thickness;
    l.rgb = rgb & 0xFFFFFF;
    l.alpha = alpha;
    // Earlier segments keep their index into lines_, so a new style is appended rather than
    // changing the current one. The pen is left alone, so a figure can change style halfway.
    lines_.push_back(l);
    curLine_ = static_cast<int>(lines_.size()) - 1;
    touch();
}

void Graphics::ensureStart() {
    if (!hasPen_) {
        // A figure may begin with lineTo() or curveTo() directly, for instance after clear() or
        // endFill(). It then starts at the current pen position, which is (0,0) after clear().
        segs_.push_back({Op::Move, curFill_, curLine_, 0, 0, penX_, penY_});
        startX_ = penX_;
        startY_ = penY_;
        hasPen_ = true;
    }
}

void Graphics::moveTo(double x, double y) {
    // a new figure: the fill closes the previous one
    if (hasPen_ && fills_[curFill_].kind != FillKind::None && (penX_ != startX_ || penY_ != startY_))
        segs_.push_back({Op::LineTo, curFill_, -1, 0, 0, startX_, startY_});
    segs_.push_back({Op::Move, curFill_, curLine_, 0, 0, x, y});
    penX_ = startX_ = x;
    penY_ = startY_ = y;
    hasPen_ = true;
    touch();
}

void Graphics::lineTo(double x, double y) {
    ensureStart();
    segs_.push_back({Op::LineTo, curFill_, curLine_, 0, 0, x, y});
    penX_ = x;
    penY_ = y;
    touch();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    ensureStart();
    segs_.push_back({Op::Curve, curFill_, curLine_, cx, cy, x, y});
    penX_ = x;
    penY_ = y;
    touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    // Draws the fourth side explicitly, because an automatic closing edge would have no stroke.
    // The pen is then back at the start, so no further closing edge is added.
    lineTo(x, y);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0 || std::isnan(eh)) eh = ew;
    // ew and eh are full corner diameters, so they are halved, then limited to half the side so
    // that opposite corners can't overlap. With w=100, h=40 and ew=eh=60, rx is 30 but ry drops to
    // 20.
    const double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    // quarter arcs as two quadratic pieces each
    auto arc = [&](double cx, double cy, double a0) {
        // a0: start angle (radians) of a quarter turn, clockwise in screen space
        for (int i = 0; i < 2; ++i) {
            // Each piece spans 45 degrees. Its control point sits at the middle angle, pushed out
            // by 1/cos(22.5°), about 1.082, where the tangents of both ends meet; neighbouring
            // pieces therefore join smoothly.
            const double t0 = a0 + i * M_PI / 4, tm = t0 + M_PI / 8, t1 = t0 + M_PI / 4;
            curveTo(cx + rx * std::cos(tm) / std::cos(M_PI / 8), cy + ry * std::sin(tm) / std::cos(M_PI / 8),
                    cx + rx * std::cos(t1), cy + ry * std::sin(t1));
        }
    };
    // arc() starts from wherever the pen is, so each moveTo() or lineTo() here must end exactly at
    // the start of the next arc. The outline runs clockwise on screen from the right end of the
    // top edge.
    moveTo(x + w - rx, y);
    arc(x + w - rx, y + ry, -M_PI / 2);
    lineTo(x + w, y + h - ry);
    arc(x + w - rx, y + h - ry, 0);
    lineTo(x + rx, y + h);
    arc(x + rx, y + h - ry, M_PI / 2);
    lineTo(x, y + ry);
    arc(x + rx, y + ry, M_PI);
    lineTo(x + w - rx, y);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const int n = 8;
    // Same construction as the rounded corners: eight 45-degree pieces, with f pushing the control
    // points out to where the tangents meet.
    const double step = 2 * M_PI / n, f = 1 / std::cos(step / 2);
    moveTo(cx + rx, cy);
    for (int i = 0; i < n; ++i) {
        const double tm = (i + 0.5) * step, t1 = (i + 1) * step;
        curveTo(cx + rx * f * std::cos(tm), cy + ry * f * std::sin(tm), cx + rx * std::cos(t1), cy + ry * std::sin(t1));
    }
}

void Graphics::drawCircle(double x, double y, double r) {
    drawEllipse(x - r, y - r, 2 * r, 2 * r);
}

Rect Graphics::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto grow = [&](double x, double y, double pad) {
        // The first point seeds the box. Starting from zeros would pull the origin into every
        // result.
        if (!any) {
            x0 = x - pad;
            x1 = x + pad;
            y0 = y - pad;
            y1 = y + pad;
            any = true;
            return;
        }
        x0 = std::min(x0, x - pad);
        x1 = std::max(x1, x + pad);
        y0 = std::min(y0, y - pad);
        y1 = std::max(y1, y + pad);
    };
    double px = 0, py = 0;
    for (const Seg& s : segs_) {
        const bool filled = fills_[s.fill].kind != FillKind::None;
        // A stroke reaches half its thickness to either side. The s.line >= 0 test must come
        // first, as closing edges carry -1.
        const double pad = (s.line >= 0 && lines_[s.line].visible()) ? lines_[s.line].thickness / 2 : 0;
        const bool stroked = s.line >= 0 && lines_[s.line].visible();
        if (s.op == Op::Move) {
            px = s.x;
            py = s.y;
            continue;
        }
        // Segments with neither fill nor visible stroke only move the pen, so they don't enlarge
        // the box.
        if (!filled && !stroked) {
            px = s.x;
            py = s.y;
            continue;
        }
        grow(px, py, pad);
        grow(s.x, s.y, pad);
        if (s.op == Op::Curve) {
            // extremes of the quadratic piece
            for (int axis = 0; axis < 2; ++axis) {
                const double p0 = axis ? py : px, p1 = axis ? s.cy : s.cx, p2 = axis ? s.y : s.x;
                const double den = p0 - 2 * p1 + p2;
                if (den != 0) {
                    // The derivative on this axis is zero at t. For 0, 10, 0 that is -10 / -20 =
                    // 0.5, where the curve reaches 5, so the box stops there and not at the
                    // control point's 10. A zero den means no turning point, and a t outside 0..1
                    // is covered by the end points.
                    const double t = (p0 - p1) / den;
                    if (t > 0 && t < 1) {
                        const double u = 1 - t;
                        const double qx = u * u * px + 2 * u * t * s.cx + t * t * s.x;
                        const double qy = u * u * py + 2 * u * t * s.cy + t * t * s.y;
                        grow(qx, qy, pad);
                    }
                }
            }
        }
        px = s.x;
        py = s.y;
    }
    if (!any) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Appends the figures of fill index fi (or of every segment with line li when fi < 0) to cr's path.
void buildPath(cairo_t* cr, const Graphics& g, int fi, int li) {
    double px = 0, py = 0;
    bool open = false;
    for (const Graphics::Seg& s : g.segs()) {
        // A Move only repositions the pen. Any segment of another style also ends the subpath, and
        // the next matching one restarts from the tracked position. A change of line style thus
        // splits strokes but not the fill, which compares s.fill alone.
        const bool mine = s.op != Graphics::Op::Move && (fi >= 0 ? s.fill == fi : s.line == li);
        if (!mine) {
            open = false;
            px = s.x;
            py = s.y;
            continue;
        }
        if (!open) {
            cairo_move_to(cr, px, py);
            open = true;
        }
        if (s.op == Graphics::Op::LineTo) {
            cairo_line_to(cr, s.x, s.y);
        } else {
            // quadratic to cubic
            const double c1x = px + 2.0 / 3 * (s.cx - px), c1y = py + 2.0 / 3 * (s.cy - py);
            // Each cubic control point lies two thirds of the way from its end point to the
            // quadratic one, which reproduces the curve exactly. On one axis, 0, 9, 12 gives
            // control points 6 and 10.
            const double c2x = s.x + 2.0 / 3 * (s.cx - s.x), c2y = s.y + 2.0 / 3 * (s.cy - s.y);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, s.x, s.y);
        }
        px = s.x;
        py = s.y;
    }
}

// Converts straight alpha to the premultiplied form cairo expects: 0x80FF0000 becomes 0x80800000.
// The surface doesn't copy the pixels, so store must stay alive and unresized while the surface is
// being drawn from.
cairo_surface_t* patternSurface(const BitmapData& bd, std::vector<uint32_t>& store) {
    const int w = bd.pixelWidth(), h = bd.pixelHeight();
    store.resize(static_cast<size_t>(w) * h);
    const uint32_t* src = bd.pixels();
    for (size_t i = 0; i < store.size(); ++i) {
        const uint32_t p = src[i], a = p >> 24;
        const uint32_t r = ((p >> 16) & 0xFF) * a / 255, gg = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        store[i] = (a << 24) | (r << 16) | (gg << 8) | b;
    }
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(store.data()), CAIRO_FORMAT_ARGB32,
                                               w, h, w * 4);
}

void paintFills(cairo_t* cr, const Graphics& g) {
    std::vector<uint32_t> store;
    // Index order is paint order, so later fills cover earlier ones.
    for (int fi = 0; fi < static_cast<int>(g.fills().size()); ++fi) {
        const Graphics::Fill& f = g.fills()[fi];
        if (f.kind == Graphics::FillKind::None) continue;
        cairo_new_path(cr);
        buildPath(cr, g, fi, -1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (f.kind == Graphics::FillKind::Solid) {
            cairo_set_source_rgba(cr, ((f.rgb >> 16) & 0xFF) / 255.0, ((f.rgb >> 8) & 0xFF) / 255.0,
                                  (f.rgb & 0xFF) / 255.0, std::clamp(f.alpha, 0.0, 1.0));
            cairo_fill(cr);
        } else if (f.bitmap && f.bitmap->pixelWidth() > 0 && f.bitmap->pixelHeight() > 0) {
            cairo_surface_t* surf = patternSurface(*f.bitmap, store);
            cairo_pattern_t* pat = cairo_pattern_create_for_surface(surf);
            // pattern space: bitmap pixels; drawing space: design units
            const double ps = f.bitmap->pixelScale();
            Matrix m{1 / ps, 0, 0, 1 / ps, 0, 0};
            m.concat(f.matrix);
            // cairo wants the mapping from drawing space to pattern space, the reverse of what was
            // built above. With pixelScale 2 and an identity fill matrix, m goes from 0.5 to 2, so
            // design x=10 reads pixel 20.
            m.invert();
            cairo_matrix_t cm;
            cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
            cairo_pattern_set_matrix(pat, &cm);
            cairo_pattern_set_extend(pat, f.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
            cairo_pattern_set_filter(pat, f.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_set_source(cr, pat);
            cairo_fill(cr);
            cairo_pattern_destroy(pat);
            cairo_surface_destroy(surf);
        }
        cairo_new_path(cr);
    }
}

void paintLines(cairo_t* cr, const Graphics& g) {
    for (int li = 0; li < static_cast<int>(g.lines().size()); ++li) {
        const Graphics::Line& l = g.lines()[li];
        if (!l.visible()) continue;
        cairo_new_path(cr);
        buildPath(cr, g, -1, li);
        // Keeps the width above zero. hitTest() repeats these width, cap and join settings, so
        // change both together or hits will no longer match the drawn line.
        cairo_set_line_width(cr, std::max(l.thickness, 1e-3));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, ((l.rgb >> 16) & 0xFF) / 255.0, ((l.rgb >> 8) & 0xFF) / 255.0, (l.rgb & 0xFF) / 255.0,
                              std::clamp(l.alpha, 0.0, 1.0));
        cairo_stroke(cr);
    }
}

}  // namespace

bool Graphics::hitTest(Point p) const {
    if (segs_.empty()) return false;
    const Rect b = bounds();
    // Quick rejection before any path is built. Written as a negated inside test, it also rejects
    // NaN coordinates.
    if (!(p.x >= b.x && p.x <= b.right() && p.y >= b.y && p.y <= b.bottom())) return false;
    // The in_fill and in_stroke queries work on geometry alone, so a single pixel is enough to
    // obtain a context. Fill alpha and bitmap pixels play no part: a fully transparent fill still
    // counts as a hit.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surf);
    bool hit = false;
    for (int fi = 0; fi < static_cast<int>(fills_.size()) && !hit; ++fi) {
        if (fills_[fi].kind == FillKind::None) continue;
        cairo_new_path(cr);
        buildPath(cr, *this, fi, -1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        hit = cairo_in_fill(cr, p.x, p.y);
    }
    for (int li = 0; li < static_cast<int>(lines_.size()) && !hit; ++li) {
        if (!lines_[li].visible()) continue;
        cairo_new_path(cr);
        buildPath(cr, *this, -1, li);
        cairo_set_line_width(cr, std::max(lines_[li].thickness, 1e-3));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        hit = cairo_in_stroke(cr, p.x, p.y);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return hit;
}

void rasterizeGraphics(const Graphics& g, double scale, Raster& out) {
    const Rect b = g.bounds();
    out.scale = scale;
    if (b.isEmpty() && !(b.width > 0 || b.height > 0)) {
        out.w = out.h = 0;
        out.px.clear();
        return;
    }
    // whole pixels on the design grid at this scale, one spare pixel around for antialiasing
    const double x0 = std::floor(b.x * scale) - 1, y0 = std::floor(b.y * scale) - 1;
    // For b.x=0.3, width 10 and scale 2, x0 is floor(0.6)-1 = -1 and x1 is ceil(20.6)+1 = 22,
    // giving 23 pixels and originX -0.5.
    const double x1 = std::ceil(b.right() * scale) + 1, y1 = std::ceil(b.bottom() * scale) + 1;
    // Each side is capped at 8192 pixels. The origin and scale stay as they are, so a larger
    // drawing is cut off at the right or bottom.
    out.w = static_cast<int>(std::min(x1 - x0, 8192.0));
    out.h = static_cast<int>(std::min(y1 - y0, 8192.0));
    out.originX = x0 / scale;
    out.originY = y0 / scale;
    out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
    cairo_surface_t* surf = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.px.data()),
                                                                CAIRO_FORMAT_ARGB32, out.w, out.h, out.w * 4);
    cairo_t* cr = cairo_create(surf);
    // cairo applies the later scale to coordinates first, so this offset is in whole pixels, not
    // design units.
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, scale, scale);
    // Fills go first, so strokes lie above all fills whatever order they were drawn in.
    paintFills(cr, g);
    paintLines(cr, g);
    cairo_destroy(cr);
    // cairo must finish its pending drawing before out.px is read directly below.
    cairo_surface_flush(surf);
    cairo_surface_destroy(surf);
    // premultiplied -> straight alpha
    for (uint32_t& p : out.px) {
        const uint32_t a = p >> 24;
        // Alpha 0 would divide by zero, and at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        // Undoes the premultiplication, for example 128 * 255 / 128 = 255. The limit keeps a
        // channel from spilling into the neighbouring byte.
        const uint32_t r = std::min(255u, ((p >> 16) & 0xFF) * 255 / a);
        const uint32_t gg = std::min(255u, ((p >> 8) & 0xFF) * 255 / a);
        const uint32_t bb = std::min(255u, (p & 0xFF) * 255 / a);
        p = (a << 24) | (r << 16) | (gg << 8) | bb;
    }
}

}  // namespace host
