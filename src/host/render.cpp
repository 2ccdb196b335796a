// The renderer: display trees to SDL_Renderer quads, per-renderer texture caches, CPU colour offsets and glows,
// snapshots into bitmap data and PNG output.
#include "host/render.h"

#include "host/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

namespace detail {
uint64_t nextUid();
}

namespace {

constexpr bool kUseCopy = true;
// Largest texture side the affine filler takes (its texel positions are 16.16 fixed point).
constexpr int kMaxAffineTexels = 16384;

// Raster scales come in steps of a half octave so that slow zooms do not re-rasterize every frame.
double quantizeScale(double s) {
    if (!(s > 0) || !std::isfinite(s)) return 1;
    const double q = std::pow(2.0, std::ceil(std::log2(s) * 2 - 1e-6) / 2);
    return std::clamp(q, 0.125, 16.0);
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t mixDouble(uint64_t h, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return mix(h, bits);
}

uint8_t toByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}

// Straight ARGB to premultiplied ARGB.
void premultiply(const uint32_t* in, size_t n, std::vector<uint32_t>& out) {
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = in[i], a = p >> 24;
        if (a == 255) {
            out[i] = p;
            continue;
        }
        auto mul = [a](uint32_t c) {
            const uint32_t t = c * a + 128;
            return (t + (t >> 8)) >> 8;
        };
        out[i] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
}

uint32_t premultipliedOf(uint32_t argb) {
    std::vector<uint32_t> one;
    premultiply(&argb, 1, one);
    return one[0];
}

// x * y / 255, rounded, for bytes.
inline uint32_t mulDiv255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A premultiplied pixel s of alpha sa (1 to 254) over d: s + d * (255 - sa) / 255, rounded, two channels per
// multiply; premultiplied sums stay within a byte.
inline uint32_t over(uint32_t s, uint32_t sa, uint32_t d) {
    const uint32_t inv = 255 - sa;
    uint32_t rb = (d & 0x00FF00FF) * inv + 0x00800080;
    uint32_t ag = ((d >> 8) & 0x00FF00FF) * inv + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    return s + (rb | (ag << 8));
}

// Coverage of a premultiplied texture in tiles of 8 x 8 sample positions. A sample at texel position (u, v)
// reads the texels around floor(u - 1/2) and floor(v - 1/2) (bilinear) or floor(u), floor(v) (nearest), so
// tile (tx, ty) stands for first texels 8 tx - 1 to 8 tx + 6 and reads texels 8 tx - 1 to 8 tx + 8 (edges
// clamped): it is clear when all of those are fully transparent.
constexpr int kTileShift = 3;
constexpr uint8_t kTileClear = 0, kTileSome = 1;

void coverageOf(const std::vector<uint32_t>& px, int w, int h, std::vector<uint8_t>& tiles, int& tilesW, int& tilesH) {
    tilesW = (w >> kTileShift) + 1;
    tilesH = (h >> kTileShift) + 1;
    // which texels of each row show, as runs folded per tile column first, then across the rows of a tile
    std::vector<uint8_t> rowTiles(static_cast<size_t>(tilesW) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + static_cast<size_t>(y) * w;
        uint8_t* out = rowTiles.data() + static_cast<size_t>(y) * tilesW;
        for (int tx = 0; tx < tilesW; ++tx) {
            const int a = std::max(0, (tx << kTileShift) - 1), b = std::min(w - 1, (tx << kTileShift) + 8);
            for (int x = a; x <= b; ++x) {
                if (row[x] >> 24) {
                    out[tx] = kTileSome;
                    break;
                }
            }
        }
    }
    tiles.assign(static_cast<size_t>(tilesW) * tilesH, kTileClear);
    for (int ty = 0; ty < tilesH; ++ty) {
        const int a = std::max(0, (ty << kTileShift) - 1), b = std::min(h - 1, (ty << kTileShift) + 8);
        for (int y = a; y <= b; ++y)
            for (int tx = 0; tx < tilesW; ++tx)
                tiles[static_cast<size_t>(ty) * tilesW + tx] |= rowTiles[static_cast<size_t>(y) * tilesW + tx];
    }
}

// Premultiplied texture pixels drawn through an affine map into a 32-bit xRGB/ARGB surface, blended the way the
// software renderer blends (dst = src + dst * (1 - srcA), alpha likewise), with a colour and alpha modulation.
// A target pixel is drawn when its centre maps inside the texture; sampling is nearest or bilinear.
//
// The texture comes with a coverage map of tiles (see coverageOf): a sample whose tile holds no visible texel
// is skipped without reading the texels, which for the game's pictures (leaves, rays, trees on transparent
// ground) is most of the quad.
struct AffineSource {
    const uint32_t* px;
    int w, h;
    bool smooth;
    const uint8_t* tiles;  // tilesW x tilesH coverage classes
    int tilesW, tilesH;
};

// Colour times alpha modulation for premultiplied pixels: per channel in 1/65536, or one factor in 1/256 when
// only the alpha is modulated.
struct Tint {
    uint32_t kr, kg, kb, ka, f;
    static Tint of(SDL_Color m) {
        const uint32_t a = m.a;
        return {(uint32_t(m.r) * a * 65536 + 32512) / 65025, (uint32_t(m.g) * a * 65536 + 32512) / 65025,
                (uint32_t(m.b) * a * 65536 + 32512) / 65025, (a * 65536 + 127) / 255, (a * 256 + 127) / 255};
    }
};

// Bilinear mix of four premultiplied pixels with 8-bit weights, all four channels at once (SSE2): first down the
// columns, then across; each stage rounds, so a channel may differ by one from the exact mix, and colour never
// exceeds alpha (both stages are monotone).
#if defined(__SSE2__)
inline uint32_t mixFour(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                             _mm_cvtsi32_si128(static_cast<int>(p10))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                                                _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
    // every product and sum below stays under 65536 (255 * 256 + 128)
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy))));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    const short wl = static_cast<short>(256 - fx), wr = static_cast<short>(fx);
    __m128i hmix = _mm_mullo_epi16(v, _mm_set_epi16(wr, wr, wr, wr, wl, wl, wl, wl));
    hmix = _mm_add_epi16(hmix, _mm_srli_si128(hmix, 8));
    hmix = _mm_srli_epi16(_mm_add_epi16(hmix, half), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(hmix, hmix)));
}
#else
// The same mix two channels at a time in 64-bit lanes, for targets without SSE2.
inline uint32_t mixFour(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    auto lerp = [](uint32_t a, uint32_t b, uint32_t f) {
        const uint32_t rb = (((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f + 0x00800080) >> 8) & 0x00FF00FF;
        const uint32_t ag = ((((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f + 0x00800080) >> 8) &
                            0x00FF00FF;
        return rb | (ag << 8);
    };
    return lerp(lerp(p00, p01, fy), lerp(p10, p11, fy), fx);
}
#endif

// One row of target pixels, texel position (fu, fv) in 16.16 at the first one.
enum TintKindValue { kPlain, kFaded, kTinted };

template <bool Smooth, int TintKind>
void fillSpan(const AffineSource& src, const Tint& tint, uint32_t* out, int n, int32_t fu, int32_t fv,
              int32_t stepU, int32_t stepV) {
    const int w = src.w, h = src.h;
    const uint32_t* px = src.px;
    const uint8_t* tiles = src.tiles;
    const int tw = src.tilesW, lastTileX = src.tilesW - 1, lastTileY = src.tilesH - 1;
    for (int k = 0; k < n; ++k, fu += stepU, fv += stepV) {
        uint32_t s;
        // the sample's first texel (bilinear: the one above and left of it); the tiles are indexed by it + 1
        const int32_t su = Smooth ? fu - 32768 : fu, sv = Smooth ? fv - 32768 : fv;
        const int ix = su >> 16, iy = sv >> 16;
        const int tx = std::clamp((ix + 1) >> kTileShift, 0, lastTileX);
        const int ty = std::clamp((iy + 1) >> kTileShift, 0, lastTileY);
        if (tiles[ty * tw + tx] == kTileClear) {
            // skip the samples that stay in this tile: the steps until the first leaves it along u or v, less
            // the one the loop takes
            const int64_t left = n - k - 1;
            auto within = [](int32_t at, int32_t step, int tile) -> int64_t {
                const int64_t lo = static_cast<int64_t>((tile << kTileShift) - 1) * 65536;
                const int64_t hi = static_cast<int64_t>((tile << kTileShift) + 7) * 65536;  // exclusive
                if (step > 0) return (hi - 1 - at) / step;
                if (step < 0) return (at - lo) / -static_cast<int64_t>(step);
                return INT64_MAX;
            };
            if ((ix + 1) >> kTileShift == tx && (iy + 1) >> kTileShift == ty) {
                const int64_t more = std::min({left, within(su, stepU, tx), within(sv, stepV, ty)});
                if (more > 0) {
                    k += static_cast<int>(more);
                    fu += static_cast<int32_t>(more * stepU);
                    fv += static_cast<int32_t>(more * stepV);
                }
            }
            continue;
        }
        if constexpr (!Smooth) {
            s = px[static_cast<size_t>(std::clamp(iy, 0, h - 1)) * w + std::clamp(ix, 0, w - 1)];
        } else {
            const uint32_t fx = (static_cast<uint32_t>(su) >> 8) & 0xFF, fy = (static_cast<uint32_t>(sv) >> 8) & 0xFF;
            if (static_cast<unsigned>(ix) < static_cast<unsigned>(w - 1) &&
                static_cast<unsigned>(iy) < static_cast<unsigned>(h - 1)) {
                const uint32_t* ra = px + static_cast<size_t>(iy) * w + ix;
                s = mixFour(ra[0], ra[1], ra[w], ra[w + 1], fx, fy);
            } else {
                const int xa = std::clamp(ix, 0, w - 1), xb = std::clamp(ix + 1, 0, w - 1);
                const int ya = std::clamp(iy, 0, h - 1), yb = std::clamp(iy + 1, 0, h - 1);
                const uint32_t* ra = px + static_cast<size_t>(ya) * w;
                const uint32_t* rb = px + static_cast<size_t>(yb) * w;
                s = mixFour(ra[xa], ra[xb], rb[xa], rb[xb], fx, fy);
            }
        }
        uint32_t sa = s >> 24;
        if (sa == 0) continue;
        if constexpr (TintKind == kFaded) {
            // the same factor on every channel: two channels per multiply
            const uint32_t rb = (((s & 0x00FF00FF) * tint.f + 0x00800080) >> 8) & 0x00FF00FF;
            const uint32_t ag = ((((s >> 8) & 0x00FF00FF) * tint.f + 0x00800080) >> 8) & 0x00FF00FF;
            s = rb | (ag << 8);
            sa = s >> 24;
            if (sa == 0) continue;
        } else if constexpr (TintKind == kTinted) {
            const uint32_t r = (((s >> 16) & 0xFF) * tint.kr + 32768) >> 16;
            const uint32_t g = (((s >> 8) & 0xFF) * tint.kg + 32768) >> 16;
            const uint32_t b = ((s & 0xFF) * tint.kb + 32768) >> 16;
            sa = (sa * tint.ka + 32768) >> 16;
            if (sa == 0) continue;
            s = (sa << 24) | (r << 16) | (g << 8) | b;
        }
        if (sa == 255) {
            out[k] = s;
            continue;
        }
        out[k] = over(s, sa, out[k]);
    }
}

// The target pixels that the rectangle (x0, y0)-(x1, y1) may cover under m.
SDL_Rect boxOf(const Matrix& m, double x0, double y0, double x1, double y1) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Point c : {Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}}) {
        const Point p = m.transformPoint(c);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    auto to = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    const int x = to(std::floor(minX)), y = to(std::floor(minY));
    return SDL_Rect{x, y, to(std::ceil(maxX)) - x, to(std::ceil(maxY)) - y};
}

using SpanFn = void (*)(const AffineSource&, const Tint&, uint32_t*, int, int32_t, int32_t, int32_t, int32_t);

void fillAffine(const AffineSource& src, const Matrix& texToTarget, SDL_Color mod, SDL_Surface* dst,
                const SDL_Rect& clip) {
    const double det = texToTarget.a * texToTarget.d - texToTarget.b * texToTarget.c;
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) return;  // degenerate: covers no pixel centre
    // target -> texel
    const double dudx = texToTarget.d / det, dudy = -texToTarget.c / det;
    const double dvdx = -texToTarget.b / det, dvdy = texToTarget.a / det;
    const double ux0 = -(dudx * texToTarget.tx + dudy * texToTarget.ty);
    const double vy0 = -(dvdx * texToTarget.tx + dvdy * texToTarget.ty);

    // bounding box of the quad, clipped
    const SDL_Rect quad = boxOf(texToTarget, 0, 0, src.w, src.h);
    const int x0 = std::max(clip.x, quad.x), x1 = std::min(clip.x + clip.w, quad.x + quad.w);
    const int y0 = std::max(clip.y, quad.y), y1 = std::min(clip.y + clip.h, quad.y + quad.h);
    if (x0 >= x1 || y0 >= y1) return;

    const Tint tint = Tint::of(mod);
    const bool white = mod.r == 255 && mod.g == 255 && mod.b == 255;
    const int kind = !white ? kTinted : mod.a != 255 ? kFaded : kPlain;
    static constexpr SpanFn spans[2][3] = {{&fillSpan<false, kPlain>, &fillSpan<false, kFaded>, &fillSpan<false, kTinted>},
                                           {&fillSpan<true, kPlain>, &fillSpan<true, kFaded>, &fillSpan<true, kTinted>}};
    const SpanFn span = spans[src.smooth ? 1 : 0][kind];
    const int32_t stepU = static_cast<int32_t>(std::lround(dudx * 65536)), stepV = static_cast<int32_t>(std::lround(dvdx * 65536));
    const double W = src.w, H = src.h;

    // an open range [lo, hi) of k where 0 <= start + k * step < limit
    auto spanOf = [](double start, double step, double limit, double& lo, double& hi) {
        if (std::abs(step) < 1e-12) {
            if (start >= 0 && start < limit) return;
            lo = 1;
            hi = 0;
            return;
        }
        double a = (0 - start) / step, b = (limit - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };

    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5, cx = x0 + 0.5;
        const double u = ux0 + dudx * cx + dudy * cy, v = vy0 + dvdx * cx + dvdy * cy;
        double lo = 0, hi = x1 - x0;
        spanOf(u, dudx, W, lo, hi);
        spanOf(v, dvdx, H, lo, hi);
        if (!(hi > lo)) continue;
        int k0 = static_cast<int>(std::ceil(lo));
        int k1 = static_cast<int>(std::ceil(hi));  // exclusive
        // the edges are solved in floating point; settle the exact end pixels by their centres
        auto inside = [&](int k) {
            const double uu = u + dudx * k, vv = v + dvdx * k;
            return uu >= 0 && uu < W && vv >= 0 && vv < H;
        };
        if (k0 > 0 && inside(k0 - 1)) --k0;
        if (k1 < x1 - x0 && inside(k1)) ++k1;
        while (k0 < k1 && !inside(k0)) ++k0;
        while (k1 > k0 && !inside(k1 - 1)) --k1;
        if (k0 >= k1) continue;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch);
        const int32_t fu = static_cast<int32_t>(std::lround((u + dudx * k0) * 65536));
        const int32_t fv = static_cast<int32_t>(std::lround((v + dvdx * k0) * 65536));
        span(src, tint, row + x0 + k0, k1 - k0, fu, fv, stepU, stepV);
    }
}

// A premultiplied colour, tinted, over every pixel of rect (within the surface), blended as fillSpan blends.
void fillUniform(uint32_t premulArgb, SDL_Color mod, SDL_Surface* dst, const SDL_Rect& rect) {
    const Tint tint = Tint::of(mod);
    uint32_t s = premulArgb;
    {
        const uint32_t r = (((s >> 16) & 0xFF) * tint.kr + 32768) >> 16;
        const uint32_t g = (((s >> 8) & 0xFF) * tint.kg + 32768) >> 16;
        const uint32_t b = ((s & 0xFF) * tint.kb + 32768) >> 16;
        const uint32_t a = ((s >> 24) * tint.ka + 32768) >> 16;
        s = (a << 24) | (r << 16) | (g << 8) | b;
    }
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
#if defined(__SSE2__)
    // four pixels at a time, each channel as over() computes it (the last add in 32 bits, as there)
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - sa));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i src = _mm_set1_epi32(static_cast<int>(s));
    auto blend = [&](__m128i x) {
        x = _mm_add_epi16(_mm_mullo_epi16(x, inv), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
#endif
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch) + rect.x;
        if (sa == 255) {
            std::fill(row, row + rect.w, s);
            continue;
        }
        int k = 0;
#if defined(__SSE2__)
        for (; k + 4 <= rect.w; k += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
            const __m128i mixed = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), _mm_add_epi32(mixed, src));
        }
#endif
        for (; k < rect.w; ++k) row[k] = over(s, sa, row[k]);
    }
}

}  // namespace

// ---------------------------------------------------------------- pixel effects

void applyColorTransform(const ColorTransform& ct, Raster& r) {
    for (uint32_t& p : r.px) {
        const double a = (p >> 24) * ct.alphaMultiplier + ct.alphaOffset;
        const double rr = ((p >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset;
        const double g = ((p >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset;
        const double b = (p & 0xFF) * ct.blueMultiplier + ct.blueOffset;
        p = (uint32_t(toByte(a)) << 24) | (uint32_t(toByte(rr)) << 16) | (uint32_t(toByte(g)) << 8) | toByte(b);
    }
}

namespace {

// Box blur of one channel plane, `passes` times, box width `size` pixels along the axis.
void boxBlur(std::vector<float>& plane, int w, int h, double size, int passes, bool horizontal) {
    const int radius = static_cast<int>(std::floor(size / 2));
    if (radius <= 0 || passes <= 0) return;
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(len), outLine(len);
    const float norm = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < len; ++i)
                line[i] = horizontal ? plane[static_cast<size_t>(l) * w + i] : plane[static_cast<size_t>(i) * w + l];
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < len) ? line[i] : 0;
            for (int i = 0; i < len; ++i) {
                outLine[i] = sum * norm;
                const int add = i + radius + 1, sub = i - radius;
                if (add < len) sum += line[add];
                if (sub >= 0) sum -= line[sub];
            }
            for (int i = 0; i < len; ++i) {
                if (horizontal) plane[static_cast<size_t>(l) * w + i] = outLine[i];
                else plane[static_cast<size_t>(i) * w + l] = outLine[i];
            }
        }
    }
}

}  // namespace

void applyGlow(const GlowFilter& f, Raster& r) {
    if (r.w <= 0 || r.h <= 0) return;
    const int passes = std::clamp(f.quality, 1, 15);
    const double bx = std::max(0.0, f.blurX) * r.scale, by = std::max(0.0, f.blurY) * r.scale;
    const int padX = f.inner ? 0 : static_cast<int>(std::floor(bx / 2)) * passes + 1;
    const int padY = f.inner ? 0 : static_cast<int>(std::floor(by / 2)) * passes + 1;
    const int w = r.w + 2 * padX, h = r.h + 2 * padY;
    std::vector<uint32_t> src(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < r.h; ++y)
        std::memcpy(&src[static_cast<size_t>(y + padY) * w + padX], &r.px[static_cast<size_t>(y) * r.w],
                    sizeof(uint32_t) * r.w);
    std::vector<float> plane(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const float a = static_cast<float>(src[i] >> 24) / 255.0f;
        plane[i] = f.inner ? 1.0f - a : a;
    }
    boxBlur(plane, w, h, bx, passes, true);
    boxBlur(plane, w, h, by, passes, false);
    const double ga = std::clamp(f.alpha, 0.0, 1.0);
    const uint32_t gr = (f.color >> 16) & 0xFF, gg = (f.color >> 8) & 0xFF, gb = f.color & 0xFF;
    for (size_t i = 0; i < src.size(); ++i) {
        const double srcA = (src[i] >> 24) / 255.0;
        double glowA = std::min(1.0, plane[i] * std::max(0.0, f.strength)) * ga;
        if (f.inner) glowA *= srcA;
        const double sr = (src[i] >> 16) & 0xFF, sg = (src[i] >> 8) & 0xFF, sb = src[i] & 0xFF;
        double outA, orr, og, ob;
        if (f.knockout) {
            // glow only, where the source is not (outer) or inside it (inner)
            outA = f.inner ? glowA : glowA * (1 - srcA);
            orr = gr;
            og = gg;
            ob = gb;
        } else if (f.inner) {
            // glow over the source, inside it
            outA = srcA;
            const double t = srcA > 0 ? glowA / srcA : 0;
            orr = gr * t + sr * (1 - t);
            og = gg * t + sg * (1 - t);
            ob = gb * t + sb * (1 - t);
        } else {
            // source over glow
            outA = srcA + glowA * (1 - srcA);
            if (outA > 0) {
                orr = (sr * srcA + gr * glowA * (1 - srcA)) / outA;
                og = (sg * srcA + gg * glowA * (1 - srcA)) / outA;
                ob = (sb * srcA + gb * glowA * (1 - srcA)) / outA;
            } else {
                orr = og = ob = 0;
            }
        }
        src[i] = (uint32_t(toByte(outA * 255)) << 24) | (uint32_t(toByte(orr)) << 16) | (uint32_t(toByte(og)) << 8) |
                 toByte(ob);
    }
    r.px = std::move(src);
    r.originX -= padX / r.scale;
    r.originY -= padY / r.scale;
    r.w = w;
    r.h = h;
}

// ---------------------------------------------------------------- Renderer

namespace {

// Premultiplied pixels at the target's resolution, over the target 1:1 (dst = src + dst * (1 - srcA)).
void blitPremultiplied(const Renderer::Resampled& r, SDL_Surface* dst, const SDL_Rect& clip) {
    SDL_Rect area;
    if (!SDL_IntersectRect(&r.box, &clip, &area)) return;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* src = r.px.data() + static_cast<size_t>(y - r.box.y) * r.box.w + (area.x - r.box.x);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch) + area.x;
        if (r.opaque) {
            std::memcpy(out, src, sizeof(uint32_t) * static_cast<size_t>(area.w));
            continue;
        }
        for (int k = 0; k < area.w; ++k) {
            const uint32_t s = src[k], sa = s >> 24;
            if (sa == 0) continue;
            if (sa == 255) {
                out[k] = s;
                continue;
            }
            out[k] = over(s, sa, out[k]);
        }
    }
}

// The texture as the filler draws it under texToTarget, into transparent pixels of its covered box.
std::shared_ptr<Renderer::Resampled> resample(const AffineSource& src, const Matrix& texToTarget, const Matrix& m) {
    auto r = std::make_shared<Renderer::Resampled>();
    r->m = m;
    r->box = boxOf(texToTarget, 0, 0, src.w, src.h);
    if (r->box.w <= 0 || r->box.h <= 0 || static_cast<long long>(r->box.w) * r->box.h > 16LL * 1024 * 1024) return nullptr;
    r->px.assign(static_cast<size_t>(r->box.w) * r->box.h, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(r->px.data(), r->box.w, r->box.h, 32, r->box.w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    Matrix shifted = texToTarget;
    shifted.tx -= r->box.x;
    shifted.ty -= r->box.y;
    fillAffine(src, shifted, SDL_Color{255, 255, 255, 255}, s, SDL_Rect{0, 0, r->box.w, r->box.h});
    SDL_FreeSurface(s);
    r->opaque = std::all_of(r->px.begin(), r->px.end(), [](uint32_t p) { return (p >> 24) == 255; });
    return r;
}

bool sameMatrix(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameTint(const ColorTransform& a, const ColorTransform& b) {
    return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
           a.blueMultiplier == b.blueMultiplier && a.alphaMultiplier == b.alphaMultiplier &&
           a.redOffset == b.redOffset && a.greenOffset == b.greenOffset && a.blueOffset == b.blueOffset &&
           a.alphaOffset == b.alphaOffset;
}

}  // namespace


Renderer::Renderer(SDL_Renderer* r) : renderer_(r) {
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    for (auto& [k, e] : cache_)
        if (e.tex) SDL_DestroyTexture(e.tex);
    cache_.clear();
    if (owns_) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
}

std::unique_ptr<Renderer> Renderer::createSoftware(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto out = std::make_unique<Renderer>(r);
    out->surface_ = s;
    out->owns_ = true;
    return out;
}

void Renderer::renderStage(const Stage& stage, uint32_t clearArgb) {
    ++frame_;
    quads_ = 0;
    // The frame's quads are listed first (making the textures they need), then drawn: on a software target
    // that keeps its pixels, only where they differ from the last frame's.
    next_.clear();
    recording_ = true;
    drawNode(stage, stage.screenMatrix(), ColorTransform{}, stage.contentScale(), true);
    recording_ = false;

    SDL_Surface* target = incremental_ && software_ ? softwareTarget() : nullptr;
    std::vector<SDL_Rect> dirty;
    const bool partial = target && target == lastTarget_ && target->w == lastW_ && target->h == lastH_ &&
                         clearArgb == lastClear_ && damage(target->w, target->h, dirty);
    auto clearTo = [&](const SDL_Rect* rect) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, (clearArgb >> 16) & 0xFF, (clearArgb >> 8) & 0xFF, clearArgb & 0xFF,
                               clearArgb >> 24);
        if (rect) SDL_RenderFillRect(renderer_, rect);
        else SDL_RenderClear(renderer_);
    };
    if (partial) {
        for (const SDL_Rect& rect : dirty) {
            clip_ = rect;
            SDL_RenderSetClipRect(renderer_, &rect);
            clearTo(&rect);
            for (const Drawn& d : next_) {
                SDL_Rect common;
                if (SDL_IntersectRect(&d.box, &rect, &common)) drawQuad(*d.e, d.m, d.ct);
            }
        }
        clip_ = SDL_Rect{};
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        clearTo(nullptr);
        for (const Drawn& d : next_) drawQuad(*d.e, d.m, d.ct);
    }
    lastTarget_ = target;
    if (target) {
        lastW_ = target->w;
        lastH_ = target->h;
    }
    lastClear_ = clearArgb;
    drawn_.swap(next_);
    Clip::markFrameDrawn();
    collect();
}

// Where this frame's quads (next_) differ from the last frame's (drawn_): the boxes of quads that appeared,
// went, changed (texture, version, matrix, tint) or moved in the drawing order, merged. False when a full
// redraw is as cheap.
bool Renderer::damage(int targetW, int targetH, std::vector<SDL_Rect>& dirty) {
    const SDL_Rect whole{0, 0, targetW, targetH};
    std::vector<SDL_Rect> boxes;
    auto add = [&](const SDL_Rect& box) {
        SDL_Rect r;
        if (SDL_IntersectRect(&box, &whole, &r)) boxes.push_back(r);
    };
    // the last frame's quads of each texture, in drawing order
    std::unordered_map<Key, std::vector<size_t>, KeyHash> before;
    for (size_t i = 0; i < drawn_.size(); ++i) before[drawn_[i].key].push_back(i);
    std::unordered_map<Key, size_t, KeyHash> taken;
    std::vector<char> matched(drawn_.size(), 0);
    size_t lastOld = 0;
    bool any = false;
    for (const Drawn& d : next_) {
        auto it = before.find(d.key);
        size_t& n = taken[d.key];
        if (it == before.end() || n >= it->second.size()) {
            add(d.box);
            continue;
        }
        const size_t j = it->second[n++];
        matched[j] = 1;
        const Drawn& o = drawn_[j];
        const bool reordered = any && j < lastOld;
        if (!reordered) {
            lastOld = j;
            any = true;
        }
        if (reordered || o.version != d.version || o.e != d.e || !sameMatrix(o.m, d.m) || !sameTint(o.ct, d.ct)) {
            add(o.box);
            add(d.box);
        }
    }
    for (size_t j = 0; j < drawn_.size(); ++j)
        if (!matched[j]) add(drawn_[j].box);

    // merge boxes that overlap or touch until none do
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const SDL_Rect& a = boxes[i];
                const SDL_Rect& b = boxes[j];
                if (a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h) {
                    SDL_UnionRect(&a, &b, &boxes[i]);
                    boxes.erase(boxes.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    long long area = 0;
    for (const SDL_Rect& b : boxes) area += static_cast<long long>(b.w) * b.h;
    if (boxes.size() > 24 || area * 10 > static_cast<long long>(targetW) * targetH * 7) return false;
    dirty = std::move(boxes);
    return true;
}

void Renderer::render(const DisplayObject& obj, const Matrix& toTarget, double rasterScale) {
    ++frame_;
    drawNode(obj, obj.transform().then(toTarget), ColorTransform{}, rasterScale, false);
    collect();
}

void Renderer::renderRoot(const DisplayObject& obj, const Matrix& toTarget, double rasterScale) {
    ++frame_;
    drawNode(obj, toTarget, ColorTransform{}, rasterScale, true);
    collect();
}

void Renderer::drawNode(const DisplayObject& obj, const Matrix& m, const ColorTransform& parentCt, double rs,
                        bool root) {
    if (!root && !obj.visible) return;
    ColorTransform ct = parentCt;
    if (!root) {
        ColorTransform own = obj.colorTransform;
        own.alphaMultiplier *= obj.alpha;
        ct = parentCt.concatInner(own);
    }
    if (!(ct.alphaMultiplier > 0) && !(ct.alphaOffset > 0)) return;
    const Container* c = obj.asContainer();
    if (c) {
        if (!root && (!obj.filters.empty() || ct.hasOffsets())) {
            drawFlattened(obj, m, ct, rs);
            return;
        }
        if (c->graphicsIfAny() && !c->graphicsIfAny()->empty()) drawLeaf(obj, m, ct, rs);
        for (const auto& child : c->children()) drawNode(*child, child->transform().then(m), ct, rs, false);
        return;
    }
    drawLeaf(obj, m, ct, rs);
}

void Renderer::drawLeaf(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, double rs) {
    const double scale = quantizeScale(std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
    // identify the content
    const Graphics* g = nullptr;
    const Bitmap* bm = nullptr;
    const TextField* tf = nullptr;
    uint64_t uid = 0, version = 0;
    if (const Container* c = obj.asContainer()) g = c->graphicsIfAny();
    else if (auto* s = dynamic_cast<const Shape*>(&obj)) g = &s->graphics();
    else if ((bm = dynamic_cast<const Bitmap*>(&obj))) {
        if (!bm->bitmapData || bm->bitmapData->pixelWidth() <= 0 || bm->bitmapData->pixelHeight() <= 0) return;
    } else if ((tf = dynamic_cast<const TextField*>(&obj))) {
        if (tf->lines().empty() || tf->fieldWidth() <= 0 || tf->fieldHeight() <= 0) return;
    } else {
        return;
    }
    if (g) {
        if (g->empty()) return;
        uid = g->uid();
        version = g->version();
    } else if (bm) {
        uid = bm->bitmapData->uid();
        version = bm->bitmapData->version();
    } else {
        uid = tf->uid();
        version = tf->version();
    }
    const bool offsets = ct.hasOffsets();
    uint64_t variant = 0;
    if (!bm) variant = mixDouble(variant, scale);
    if (offsets) {
        const double v[8] = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
                             ct.redOffset,     ct.greenOffset,     ct.blueOffset,     ct.alphaOffset};
        variant = mix(variant, 1);
        for (double d : v) variant = mixDouble(variant, d);
    }
    for (const GlowFilter& f : obj.filters) {
        variant = mix(variant, 2 + f.color);
        variant = mixDouble(mixDouble(mixDouble(mixDouble(variant, f.alpha), f.blurX), f.blurY), f.strength);
        variant = mix(variant, static_cast<uint64_t>(f.quality) * 4 + f.inner * 2 + f.knockout);
    }
    if (bm) variant = mix(variant, bm->smoothing ? 7 : 8);
    const Key key{uid, variant};
    auto it = cache_.find(key);
    Entry* e = nullptr;
    if (it != cache_.end() && it->second.version == version) {
        e = &it->second;
    } else {
        if (bm && !offsets && obj.filters.empty()) {
            // the bitmap's own pixels, uploaded as they are
            const BitmapData& bd = *bm->bitmapData;
            e = &upload(key, version, bd.pixels(), bd.pixelWidth(), bd.pixelHeight(), 0, 0, bd.pixelScale());
            // A large picture now lives in its texture (on a software target, in the entry's premultiplied
            // copy): its pixels are given back until something reads them, and come back from the raster
            // cache. Small pictures keep theirs, as making them again would cost more than they hold.
            if (releasesPixels_ && static_cast<long long>(bd.pixelWidth()) * bd.pixelHeight() >= kRasterCacheMinPixels)
                bd.releasePixels();
        } else {
            Raster& r = scratch_;
            if (g) {
                double s = scale;
                const Rect b = g->bounds();
                const double maxDim = std::max(b.width, b.height);
                if (maxDim * s > 4096) s = 4096 / maxDim;
                rasterizeGraphics(*g, s, r);
            } else if (bm) {
                const BitmapData& bd = *bm->bitmapData;
                r.w = bd.pixelWidth();
                r.h = bd.pixelHeight();
                r.scale = bd.pixelScale();
                r.originX = r.originY = 0;
                r.px.assign(bd.pixels(), bd.pixels() + static_cast<size_t>(r.w) * r.h);
            } else {
                r.scale = scale;
                r.originX = r.originY = 0;
                tf->rasterize(scale, r.px, r.w, r.h);
            }
            if (r.w <= 0 || r.h <= 0) return;
            if (offsets) applyColorTransform(ct, r);
            for (const GlowFilter& f : obj.filters) applyGlow(f, r);
            e = &upload(key, version, r);
            // a large scratch picture is not kept between frames
            if (r.px.capacity() > (1u << 18)) std::vector<uint32_t>().swap(r.px);
        }
        if (bm) {
            SDL_SetTextureScaleMode(e->tex, bm->smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            e->smooth = bm->smoothing;
        }
    }
    e->lastUsed = frame_;
    if (offsets) {
        ColorTransform white;
        drawQuad(*e, m, white);
    } else {
        drawQuad(*e, m, ct);
    }
}

void Renderer::drawFlattened(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, double rs) {
    const Rect b = obj.getBounds(nullptr);
    if (b.isEmpty()) return;
    double scale = quantizeScale(std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
    const double maxDim = std::max(b.width, b.height);
    if (maxDim * scale > 4096) scale = 4096 / maxDim;
    const double x0 = std::floor(b.x * scale), y0 = std::floor(b.y * scale);
    const int w = static_cast<int>(std::ceil(b.right() * scale) - x0);
    const int h = static_cast<int>(std::ceil(b.bottom() * scale) - y0);
    auto sub = createSoftware(w, h);
    if (!sub) return;
    sub->setReleasesPixels(false);
    SDL_SetRenderDrawColor(sub->renderer_, 0, 0, 0, 0);
    SDL_RenderClear(sub->renderer_);
    sub->renderRoot(obj, Matrix{scale, 0, 0, scale, -x0, -y0}, scale);
    Raster r;
    sub->readPixels(r.px, r.w, r.h);
    // the surface holds premultiplied colour over transparent black
    for (uint32_t& p : r.px) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        p = (a << 24) | (std::min(255u, ((p >> 16) & 0xFF) * 255 / a) << 16) |
            (std::min(255u, ((p >> 8) & 0xFF) * 255 / a) << 8) | std::min(255u, (p & 0xFF) * 255 / a);
    }
    r.scale = scale;
    r.originX = x0 / scale;
    r.originY = y0 / scale;
    applyColorTransform(ct, r);
    for (const GlowFilter& f : obj.filters) applyGlow(f, r);
    Entry& e = upload(Key{obj.uid(), 0xF1A7ull}, detail::nextUid(), r);
    e.lastUsed = frame_;
    drawQuad(e, m, ColorTransform{});
}

Renderer::Entry& Renderer::upload(const Key& key, uint64_t version, const Raster& r) {
    return upload(key, version, r.px.data(), r.w, r.h, r.originX, r.originY, r.scale);
}

Renderer::Entry& Renderer::upload(const Key& key, uint64_t version, const uint32_t* px, int w, int h, double originX,
                                  double originY, double scale) {
    Entry& e = cache_[key];
    e.key = key;
    if (e.tex && (e.w != w || e.h != h)) {
        SDL_DestroyTexture(e.tex);
        e.tex = nullptr;
    }
    if (!e.tex) {
        e.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
    if (e.tex) {
        SDL_UpdateTexture(e.tex, nullptr, px, w * 4);
        SDL_SetTextureColorMod(e.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(e.tex, 255);
        e.mod = 0xFFFFFFFF;
    }
    const size_t n = static_cast<size_t>(w) * h;
    e.opaque = std::all_of(px, px + n, [](uint32_t p) { return (p >> 24) == 255; });
    e.resampled.reset();
    e.stretchSeen = false;
    // one colour over a rectangle of texels, fully transparent around it (a filled rectangle's raster)
    e.uniform = false;
    {
        int rx0 = w, ry0 = h, rx1 = -1, ry1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[static_cast<size_t>(y) * w + x] >> 24) {
                    rx0 = std::min(rx0, x);
                    rx1 = std::max(rx1, x);
                    ry0 = std::min(ry0, y);
                    ry1 = std::max(ry1, y);
                }
        if (rx1 >= 0) {
            const uint32_t c = px[static_cast<size_t>(ry0) * w + rx0];
            bool same = true;
            for (int y = ry0; y <= ry1 && same; ++y)
                for (int x = rx0; x <= rx1 && same; ++x) same = px[static_cast<size_t>(y) * w + x] == c;
            if (same) {
                e.uniform = true;
                e.uniformArgb = c;
                e.uniformRect = SDL_Rect{rx0, ry0, rx1 - rx0 + 1, ry1 - ry0 + 1};
            }
        }
    }
    if (software_) {
        premultiply(px, n, e.premul);
        coverageOf(e.premul, w, h, e.tiles, e.tilesW, e.tilesH);
    }
    e.smooth = false;
    e.version = version;
    e.w = w;
    e.h = h;
    e.originX = originX;
    e.originY = originY;
    e.scale = scale;
    return e;
}

void Renderer::drawQuad(Entry& e, const Matrix& m, const ColorTransform& ct) {
    if (!e.tex) return;
    if (recording_) {
        record(e, m, ct);
        return;
    }
    auto setMod = [](Entry& en, uint32_t argb) {
        if (en.mod == argb) return;
        en.mod = argb;
        SDL_SetTextureColorMod(en.tex, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        SDL_SetTextureAlphaMod(en.tex, argb >> 24);
    };
    const double x0 = e.originX, y0 = e.originY, x1 = x0 + e.w / e.scale, y1 = y0 + e.h / e.scale;
    const SDL_Color col{toByte(ct.redMultiplier * 255), toByte(ct.greenMultiplier * 255),
                        toByte(ct.blueMultiplier * 255), toByte(ct.alphaMultiplier * 255 + ct.alphaOffset)};
    if (col.a == 0) return;
    const SDL_BlendMode blend = e.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_BlendMode current;
    if (SDL_GetTextureBlendMode(e.tex, &current) == 0 && current != blend) SDL_SetTextureBlendMode(e.tex, blend);
    // On a software target a stretched copy goes to the filler below: the renderer's stretching blit picks
    // other texels when it is clipped, and redrawing part of a frame clips.
    const bool unstretched = std::abs(m.a / e.scale - 1) < 1e-9 && std::abs(m.d / e.scale - 1) < 1e-9;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && e.uniform && software_) {
        // one colour over an upright rectangle (a veil, a backdrop): blended straight into the target
        if (SDL_Surface* target = softwareTarget()) {
            const SDL_Rect& u = e.uniformRect;
            const double ux0 = x0 + u.x / e.scale, uy0 = y0 + u.y / e.scale;
            const double ux1 = x0 + (u.x + u.w) / e.scale, uy1 = y0 + (u.y + u.h) / e.scale;
            SDL_Rect rect{static_cast<int>(std::lround(m.a * ux0 + m.tx)), static_cast<int>(std::lround(m.d * uy0 + m.ty)), 0, 0};
            rect.w = static_cast<int>(std::lround(m.a * ux1 + m.tx)) - rect.x;
            rect.h = static_cast<int>(std::lround(m.d * uy1 + m.ty)) - rect.y;
            SDL_Rect clip{0, 0, target->w, target->h};
            if (clip_.w > 0) SDL_IntersectRect(&clip, &clip_, &clip);
            if (SDL_IntersectRect(&rect, &clip, &rect)) {
                if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
                fillUniform(premultipliedOf(e.uniformArgb), col, target, rect);
                if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            }
            ++quads_;
            return;
        }
    }
    if (kUseCopy && m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && (!software_ || unstretched)) {
        // axis-aligned: the renderer's plain copy path (a fast blit on the software renderer)
        const SDL_FRect dst{static_cast<float>(m.a * x0 + m.tx), static_cast<float>(m.d * y0 + m.ty),
                            static_cast<float>(m.a * (x1 - x0)), static_cast<float>(m.d * (y1 - y0))};
        setMod(e, (uint32_t(col.a) << 24) | (uint32_t(col.r) << 16) | (uint32_t(col.g) << 8) | col.b);
        SDL_RenderCopyF(renderer_, e.tex, nullptr, &dst);
        ++quads_;
        return;
    }
    if (SDL_Surface* target = software_ ? softwareTarget() : nullptr;
        target && e.w <= kMaxAffineTexels && e.h <= kMaxAffineTexels &&
        e.premul.size() == static_cast<size_t>(e.w) * e.h && !e.tiles.empty()) {
        // turned or skewed on a software renderer: filled straight into the target, far faster than the
        // renderer's general triangle filler; the map takes texels to target pixels
        Matrix texToTarget{1 / e.scale, 0, 0, 1 / e.scale, x0, y0};
        texToTarget.concat(m);
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        SDL_Rect clip{0, 0, target->w, target->h};
        if (clip_.w > 0) SDL_IntersectRect(&clip, &clip_, &clip);
        const AffineSource source{e.premul.data(), e.w, e.h, e.smooth, e.tiles.data(), e.tilesW, e.tilesH};
        const bool plain = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
        if (m.b == 0 && m.c == 0 && plain) {
            // an upright stretched picture that stays where it is (a level's background) is stretched once
            // into a picture of the target's pixels, which later frames copy; one that moves from frame to
            // frame is drawn directly
            const bool settled = !e.stretchSeen || sameMatrix(e.lastStretch, m);
            e.stretchSeen = true;
            e.lastStretch = m;
            if (settled) {
                if (!e.resampled || !sameMatrix(e.resampled->m, m)) e.resampled = resample(source, texToTarget, m);
                if (e.resampled) {
                    blitPremultiplied(*e.resampled, target, clip);
                    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
                    ++quads_;
                    return;
                }
            }
        }
        fillAffine(source, texToTarget, col, target, clip);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        ++quads_;
        return;
    }
    setMod(e, 0xFFFFFFFF);  // the vertex colours carry the tint
    SDL_Vertex v[4];
    const Point p[4] = {m.transformPoint({x0, y0}), m.transformPoint({x1, y0}), m.transformPoint({x1, y1}),
                        m.transformPoint({x0, y1})};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
        v[i].color = col;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, e.tex, v, 4, idx, 6);
    ++quads_;
}

void Renderer::record(Entry& e, const Matrix& m, const ColorTransform& ct) {
    if (toByte(ct.alphaMultiplier * 255 + ct.alphaOffset) == 0) return;  // draws nothing
    const double x0 = e.originX, y0 = e.originY;
    SDL_Rect box = boxOf(m, x0, y0, x0 + e.w / e.scale, y0 + e.h / e.scale);
    // a pixel of margin for the renderer's rounding of quad edges
    box = SDL_Rect{box.x - 1, box.y - 1, box.w + 2, box.h + 2};
    next_.push_back(Drawn{&e, e.key, e.version, m, ct, box});
}

SDL_Surface* Renderer::softwareTarget() {
    SDL_RenderFlush(renderer_);  // what the renderer has queued lies beneath
    SDL_Surface* s = surface_;
    if (!s) {
        // a software renderer on a window draws into the window's surface
        SDL_Window* win = SDL_RenderGetWindow(renderer_);
        s = win ? SDL_GetWindowSurface(win) : nullptr;
        int w = 0, h = 0;
        if (!s || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != s->w || h != s->h) return nullptr;
    }
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return nullptr;
    return s;
}

void Renderer::collect() {
    if (frame_ % 30 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(cacheFrames_)) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::readPixels(std::vector<uint32_t>& out, int& w, int& h) const {
    if (surface_) {
        SDL_RenderFlush(renderer_);
        w = surface_->w;
        h = surface_->h;
        out.resize(static_cast<size_t>(w) * h);
        SDL_LockSurface(surface_);
        for (int y = 0; y < h; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * w], static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        sizeof(uint32_t) * w);
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    out.resize(static_cast<size_t>(w) * h);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

bool Renderer::savePng(const std::string& path) const {
    return host::savePng(renderer_, path);
}

namespace {

// An SDL stream that appends whatever is written to it to a byte buffer.
size_t appendToBuffer(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

bool encodePng(SDL_Surface* s, std::vector<unsigned char>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = appendToBuffer;
    rw->close = [](SDL_RWops*) { return 0; };
    rw->hidden.unknown.data1 = &out;
    const bool ok = IMG_SavePNG_RW(s, rw, 0) == 0;
    SDL_FreeRW(rw);
    return ok && !out.empty();
}

// Writes the bytes to the file, checking every write and the close; on failure a cut-off regular file is
// removed and errno tells why.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (regular) ::unlink(path.c_str());
        errno = err;
    }
    return ok;
}

}  // namespace

bool savePng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    errno = EINVAL;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_RenderFlush(renderer);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    std::vector<unsigned char> png;
    if (ok) {
        // a saved frame is opaque
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = encodePng(s, png);
        if (!ok) errno = EIO;
    }
    SDL_FreeSurface(s);
    return ok && writeWholeFile(path, png);
}

// ---------------------------------------------------------------- snapshots

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix) {
    if (disposed_ || pw_ <= 0 || ph_ <= 0) return;
    realizeForWriting();  // also keeps them while the source (which may show them) is drawn
    auto r = Renderer::createSoftware(pw_, ph_);
    if (!r) return;
    r->setReleasesPixels(false);
    // existing pixels as premultiplied colour, so that blending onto them is a correct "over"
    SDL_Surface* s = r->surface();
    SDL_LockSurface(s);
    for (int y = 0; y < ph_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < pw_; ++x) {
            const uint32_t p = px_[static_cast<size_t>(y) * pw_ + x], a = p >> 24;
            row[x] = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
                     ((p & 0xFF) * a / 255);
        }
    }
    SDL_UnlockSurface(s);
    Matrix m = matrix ? *matrix : Matrix{};
    m.concat(Matrix{pixelScale_, 0, 0, pixelScale_, 0, 0});
    r->renderRoot(source, m, pixelScale_);
    std::vector<uint32_t> out;
    int w = 0, h = 0;
    if (!r->readPixels(out, w, h) || w != pw_ || h != ph_) return;
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t p = out[i];
        const uint32_t a = p >> 24;
        if (a != 0 && a != 255)
            p = (a << 24) | (std::min(255u, ((p >> 16) & 0xFF) * 255 / a) << 16) |
                (std::min(255u, ((p >> 8) & 0xFF) * 255 / a) << 8) | std::min(255u, (p & 0xFF) * 255 / a);
        if (!transparent_) p |= 0xFF000000u;
        px_[i] = p;
    }
    markChanged();
}

}  // namespace host
