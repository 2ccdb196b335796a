// Draws display trees with SDL_Renderer: every bitmap, vector drawing and text is a texture drawn as a quad under
// its accumulated affine transform. Textures are cached per renderer and rebuilt when their source changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "host/display.h"
#include "host/stage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace host {

// Straight-alpha ARGB pixels with the design-space rectangle they cover.
struct Raster {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    double originX = 0, originY = 0;  // design coordinates of pixel (0, 0)'s corner
    double scale = 1;                 // pixels per design unit
};

// Rasterizes a vector drawing at scale pixels per design unit (cairo).
void rasterizeGraphics(const Graphics& g, double scale, Raster& out);
// Outer/inner glow over the raster's pixels; the raster grows by the blur.
void applyGlow(const GlowFilter& f, Raster& r);
// channel * multiplier + offset on every pixel.
void applyColorTransform(const ColorTransform& ct, Raster& r);

class Renderer {
public:
    // Draws on an existing renderer (not owned).
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A software renderer over its own ARGB surface of that many pixels.
    static std::unique_ptr<Renderer> createSoftware(int pixelWidth, int pixelHeight);

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }  // software renderers only

    // Clears to clearArgb and draws the whole stage through its screen matrix (content outside the design area
    // shows in the bands). Marks a drawn frame for the clips.
    void renderStage(const Stage& stage, uint32_t clearArgb = 0xFF000000);
    // Draws obj (its own transform included) under toTarget; rasterScale is the target's pixels per design unit.
    void render(const DisplayObject& obj, const Matrix& toTarget, double rasterScale);
    // Draws obj as a root: its own transform ignored.
    void renderRoot(const DisplayObject& obj, const Matrix& toTarget, double rasterScale);

    // Reads back the current target (ARGB).
    bool readPixels(std::vector<uint32_t>& out, int& w, int& h) const;
    bool savePng(const std::string& path) const;

    // On a software target, renderStage redraws only where the frame differs from the last one it drew there
    // (on by default); off, every frame is drawn whole.
    void setIncremental(bool on) { incremental_ = on; }

    // A large picture this renderer has put into a texture gives its pixels back (BitmapData::releasePixels), as
    // long as the texture is kept (on by default). A renderer made for one drawing (a flattening, a snapshot)
    // keeps them, or every such drawing would make them again.
    void setReleasesPixels(bool on) { releasesPixels_ = on; }

    // Textures not used for this many frames are released.
    void setCacheFrames(int frames) { cacheFrames_ = frames; }
    size_t cachedTextures() const { return cache_.size(); }
    int quadsLastFrame() const { return quads_; }

    // A picture stretched once to the target's pixels (premultiplied, transparent where it does not reach),
    // for a quad drawn at the same place frame after frame.
    struct Resampled {
        Matrix m;
        SDL_Rect box;
        std::vector<uint32_t> px;
        bool opaque = false;  // every pixel of the box: copied row by row
    };

private:
    struct Key {
        uint64_t uid, variant;
        bool operator==(const Key& o) const { return uid == o.uid && variant == o.variant; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.uid * 0x9E3779B97F4A7C15ull ^ k.variant; }
    };
    struct Entry {
        Key key{};
        SDL_Texture* tex = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
        double originX = 0, originY = 0, scale = 1;
        uint64_t lastUsed = 0;
        bool opaque = false;        // every pixel fully opaque: drawn without blending when not faded
        bool uniform = false;       // one colour over uniformRect (texels), nothing around it
        uint32_t uniformArgb = 0;
        SDL_Rect uniformRect{};
        uint32_t mod = 0xFFFFFFFF;  // colour and alpha modulation last set on the texture
        bool smooth = false;        // bilinear sampling when drawn scaled or turned
        // Software renderers: the pixels premultiplied, for drawing turned and skewed quads straight into the
        // target surface.
        std::vector<uint32_t> premul;
        // and which tiles of them show (the affine filler skips the others)
        std::vector<uint8_t> tiles;
        int tilesW = 0, tilesH = 0;
        // upright stretched quads: the last place drawn, and the picture stretched there once it stays
        Matrix lastStretch;
        bool stretchSeen = false;
        std::shared_ptr<Resampled> resampled;
    };
    // One quad of a frame: its texture and the target pixels it may touch.
    struct Drawn {
        Entry* e;
        Key key;
        uint64_t version;
        Matrix m;
        ColorTransform ct;
        SDL_Rect box;
    };
    struct State {
        Matrix m;
        ColorTransform ct;
        double rasterScale;
    };
    void drawNode(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, double rasterScale, bool root);
    void drawLeaf(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, double rasterScale);
    void drawFlattened(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, double rasterScale);
    Entry* textureFor(const DisplayObject& obj, const ColorTransform& ct, double rasterScale, bool& hasContent);
    Entry& upload(const Key& key, uint64_t version, const Raster& r);
    Entry& upload(const Key& key, uint64_t version, const uint32_t* px, int w, int h, double originX, double originY,
                  double scale);
    void drawQuad(Entry& e, const Matrix& m, const ColorTransform& ct);
    void record(Entry& e, const Matrix& m, const ColorTransform& ct);
    bool damage(int targetW, int targetH, std::vector<SDL_Rect>& dirty);
    // The surface the software renderer draws into (after flushing its queued work), or null.
    SDL_Surface* softwareTarget();
    void collect();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool owns_ = false;
    bool software_ = false;  // a software renderer: turned quads are filled by our own affine filler
    std::unordered_map<Key, Entry, KeyHash> cache_;
    uint64_t frame_ = 0;
    int cacheFrames_ = 90;
    int quads_ = 0;
    Raster scratch_;
    // renderStage: this frame's quads while they are listed, and the last frame's
    bool recording_ = false;
    std::vector<Drawn> next_, drawn_;
    bool incremental_ = true;
    bool releasesPixels_ = true;
    SDL_Surface* lastTarget_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    uint32_t lastClear_ = 0;
    SDL_Rect clip_{};  // w 0: none
};

// Writes the renderer's current target to a PNG file; false, with errno telling why, when the file could not be
// written completely (a cut-off file is removed).
bool savePng(SDL_Renderer* renderer, const std::string& path);

}  // namespace host
