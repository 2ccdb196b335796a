// The retained display tree: display objects, containers, shapes and their vector drawings, bitmaps,
// multi-frame clips and text fields. Properties are plain doubles kept exactly as set; the renderer
// (host/render.h) reads them when it draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class DisplayObject;
class Container;
class Stage;
class BitmapData;

// ---------------------------------------------------------------- geometry

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// 2D affine matrix mapping (x, y) to (a x + c y + tx, b x + d y + ty).
// translate/scale/rotate/concat append an operation after the current mapping, as the classic scene graph does.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    // this = this followed by m.
    void concat(const Matrix& m);
    // Inverts in place; a singular matrix becomes the zero matrix with its translation negated.
    void invert();
    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // Returns this followed by m, leaving this untouched.
    Matrix then(const Matrix& m) const;
};

// Multipliers and offsets (offsets in 0..255 units), applied as channel * multiplier + offset.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool hasOffsets() const { return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0; }
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 && !hasOffsets();
    }
    // `inner` applied first, then this.
    ColorTransform concatInner(const ColorTransform& inner) const;
};

struct GlowFilter {
    uint32_t color = 0xFF0000;  // RGB
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
};

// ---------------------------------------------------------------- events

enum class EventType {
    MouseDown, MouseUp, MouseMove, DoubleClick, RollOver, RollOut, EnterFrame,
    AddedToStage, RemovedFromStage, KeyDown, KeyUp, Activate, Deactivate
};

struct Event {
    EventType type = EventType::EnterFrame;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    double stageX = 0, stageY = 0, localX = 0, localY = 0;
    int keyCode = 0, charCode = 0;
};

using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

// True for the pointer event kinds (down, up, move, double-click, over, out).
bool isPointerEvent(EventType type);

// ---------------------------------------------------------------- display objects

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x = 0, y = 0, scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
    bool visible = true;
    std::string name;
    ColorTransform colorTransform;
    std::vector<GlowFilter> filters;
    bool cacheAsBitmap = false;
    bool mouseEnabled = true;

    Container* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const;
    // The topmost ancestor (this object when it has no parent).
    const DisplayObject* root() const;

    // Bounds of the content (children included) in targetSpace's coordinates; nullptr = own coordinates.
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Width and height in the parent's coordinates, after scale and rotation. The setters change the scale
    // (a text field changes its field size instead).
    double width() const;
    virtual void setWidth(double w);
    double height() const;
    virtual void setHeight(double h);

    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    Matrix transform() const;            // local to parent
    Matrix concatenatedMatrix() const;   // local to stage (to the root when off the stage)

    // Stage point test: against the bounds, or with shapeFlag against the drawn shape (bitmap and text pixels,
    // the filled and stroked area of vector drawings) of this object and its visible descendants.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // Shape test of this object's own content only (children excluded), with a point in its own coordinates.
    virtual bool hitTestContent(Point local) const { return false; }

    ListenerId addEventListener(EventType type, Listener fn);
    void removeEventListener(ListenerId id);
    bool hasEventListener(EventType type) const;
    // Any pointer event listener on this object.
    bool hasPointerListener() const;
    // This object or an ancestor below the stage listens for pointer events.
    bool listensForPointerInChain() const;
    // Delivers to this object's own listeners (currentTarget = this; target = this when unset). Listeners
    // removed during delivery are not called; listeners added during delivery wait for the next event.
    void dispatchEvent(Event& e);

    // Unique id for caches; never reused within a run.
    uint64_t uid() const { return uid_; }

    // Own content bounds in own coordinates, children excluded; empty when there is none.
    virtual Rect contentBounds() const { return {}; }
    virtual Stage* asStage() { return nullptr; }
    virtual const Container* asContainer() const { return nullptr; }

protected:
    // Bounds of this object's content transformed by m into some target space, grown into acc.
    virtual void accumulateBounds(const Matrix& m, bool& any, Rect& acc) const;
    virtual bool hitTestTree(Point stagePoint, const Matrix& toStage) const;

private:
    // The extent of this object's content under m; an object with no content has none.
    Rect extentUnder(const Matrix& m) const;

    friend class Container;
    struct ListenerEntry {
        ListenerId id;
        EventType type;
        std::shared_ptr<Listener> fn;
    };
    Container* parent_ = nullptr;
    uint64_t uid_;
    std::vector<ListenerEntry> listeners_;
};

class Graphics;

class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Null when the object is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    bool contains(const DisplayObject* obj) const;  // itself or any descendant
    int numChildren() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // The container's own drawing, beneath its children.
    Graphics& graphics();
    const Graphics* graphicsIfAny() const { return graphics_.get(); }

    Rect contentBounds() const override;
    bool hitTestContent(Point local) const override;
    const Container* asContainer() const override { return this; }

protected:
    void accumulateBounds(const Matrix& m, bool& any, Rect& acc) const override;
    bool hitTestTree(Point stagePoint, const Matrix& toStage) const override;
    // Replaces the child at index without added/removed events (used for clip frames).
    void replaceChildSilently(int index, std::shared_ptr<DisplayObject> child);
    void insertChildSilently(int index, std::shared_ptr<DisplayObject> child);

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
    std::unique_ptr<Graphics> graphics_;
};

// ---------------------------------------------------------------- vector drawing

class Graphics {
public:
    Graphics();
    ~Graphics();

    void clear();
    void beginFill(uint32_t rgb, double alpha = 1);
    // matrix maps bitmap pixels (design units) to the drawing's coordinates.
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    // thickness NaN or < 0: no line.
    void lineStyle(double thickness, uint32_t rgb = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);
    void endFill();

    bool empty() const { return segs_.empty(); }
    Rect bounds() const;  // fills and strokes (half the line width outside), empty when nothing drawn
    bool hitTest(Point local) const;  // inside a fill or on a stroke
    // Changes whenever the drawing changes (also when a bitmap fill's pixels change).
    uint64_t version() const;
    uint64_t uid() const { return uid_; }

    // Drawing model, read by the renderer.
    enum class FillKind { None, Solid, Bitmap };
    struct Fill {
        FillKind kind = FillKind::None;
        uint32_t rgb = 0;
        double alpha = 1;
        std::shared_ptr<BitmapData> bitmap;
        Matrix matrix;
        bool repeat = true, smooth = false;
    };
    struct Line {
        double thickness = -1;  // < 0 or NaN: none
        uint32_t rgb = 0;
        double alpha = 1;
        bool visible() const { return thickness >= 0; }
    };
    enum class Op : uint8_t { Move, LineTo, Curve };
    struct Seg {
        Op op;
        int fill;   // index into fills()
        int line;   // index into lines()
        double cx, cy, x, y;
    };
    const std::vector<Fill>& fills() const { return fills_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Seg>& segs() const { return segs_; }

private:
    void touch();
    void ensureStart();
    std::vector<Fill> fills_;
    std::vector<Line> lines_;
    std::vector<Seg> segs_;
    int curFill_ = 0, curLine_ = 0;
    double penX_ = 0, penY_ = 0, startX_ = 0, startY_ = 0;
    bool hasPen_ = false;
    uint64_t uid_;
    uint64_t version_;
};

class Shape : public DisplayObject {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(Point local) const override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
};

// ---------------------------------------------------------------- bitmaps

// Pixels as straight (not premultiplied) ARGB. The size is in design pixels; the pixels behind it may be finer
// (pixelScale() pixels per design pixel, the stage's content scale at creation unless given).
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t argb = 0xFFFFFFFF);
    BitmapData(int width, int height, double pixelScale, bool transparent, uint32_t argb);
    // Wraps ready pixels (pixelWidth x pixelHeight, row-major ARGB) for a design size of width x height.
    static std::shared_ptr<BitmapData> fromPixels(int width, int height, int pixelWidth, int pixelHeight,
                                                  std::vector<uint32_t> argb, bool transparent = true);
    // The same, with the pixels made by `produce` when they are first needed (read, drawn, written or snapshot
    // into); sizes are known at once. Pictures are rasterized this way only once they are used.
    static std::shared_ptr<BitmapData> deferred(int width, int height, int pixelWidth, int pixelHeight,
                                                std::function<std::vector<uint32_t>()> produce,
                                                bool transparent = true);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // Pixel scale given to new bitmap data when the constructor gets none; the stage sets it to its content scale.
    static void setDefaultPixelScale(double scale);
    static double defaultPixelScale();

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    double pixelScale() const { return pixelScale_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    // Design-pixel access: the finer pixel nearest the design pixel's centre; 0 outside or after dispose.
    uint32_t getPixel32(int x, int y) const;
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, uint32_t argb);  // every finer pixel of that design pixel
    void fillRect(const Rect& r, uint32_t argb);
    // Finer-pixel access.
    uint32_t rawPixel(int px, int py) const;
    const uint32_t* pixels() const {
        realize();
        return px_.data();
    }
    // False while the pixels of deferred bitmap data are not in memory: not made yet, or given back.
    bool realized() const { return resident_; }
    // Gives back the pixels of deferred data that nothing has written since they were made (once they live in a
    // texture); they are made again when next needed, and shape tests answer from a mask of the covered pixels
    // meanwhile. False when the pixels stay.
    bool releasePixels() const;
    // The finer pixel is not fully transparent (shape tests).
    bool coversPixel(int px, int py) const;
    uint32_t* mutablePixels();  // call markChanged() after writing
    void markChanged();

    // Draws a display object (as if it were the root, with its own transform ignored, through matrix in design
    // pixels) over the current pixels, using the software renderer.
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr);
    void dispose();
    bool disposed() const { return disposed_; }

    uint64_t uid() const { return uid_; }
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    bool transparent_;
    double pixelScale_;
    void realize() const {
        if (!resident_) realizeNow();
    }
    void realizeNow() const;
    // About to write: the pixels are made, and no longer what produce_ makes.
    void realizeForWriting() {
        realize();
        pristine_ = false;
    }

    int pw_, ph_;
    mutable std::vector<uint32_t> px_;                       // while resident_
    mutable std::function<std::vector<uint32_t>()> produce_;  // deferred data: makes the pixels, again if given back
    mutable bool resident_ = true;
    mutable bool pristine_ = false;      // px_ is what produce_ makes
    mutable std::vector<uint64_t> mask_;  // while given back: a bit per finer pixel, set where it is not transparent
    bool disposed_ = false;
    uint64_t uid_, version_;
};

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = {}, bool smoothing = false);
    std::shared_ptr<BitmapData> bitmapData;
    bool smoothing = false;

    Rect contentBounds() const override;
    bool hitTestContent(Point local) const override;  // pixel under the point not fully transparent
};

// ---------------------------------------------------------------- clips

// A multi-frame picture: exactly one frame object shows at a time, as the clip's first child. A new clip plays;
// every playing clip advances one frame per tick and loops, on the tree or off it (Clip::advanceAll()).
// A frame chosen since the last drawn frame is drawn before the clip advances again.
class Clip : public Container {
public:
    explicit Clip(std::vector<std::shared_ptr<DisplayObject>> frames = {});
    ~Clip() override;

    int currentFrame() const { return current_; }  // from 1; 0 when there are no frames
    int totalFrames() const { return static_cast<int>(frames_.size()); }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void nextFrame();  // stops, stays on the last frame
    void prevFrame();  // stops, stays on the first frame
    std::shared_ptr<DisplayObject> frameObject(int frame) const;  // from 1

    // Once per tick: advances every playing clip, except those whose frame was chosen after the last drawn frame.
    static void advanceAll();
    // Called by the renderer when a stage frame is drawn (call it yourself when ticking without drawing).
    static void markFrameDrawn();
    static int liveCount();

private:
    void show(int frame, bool chosen);
    std::vector<std::shared_ptr<DisplayObject>> frames_;
    int current_ = 0;
    bool playing_ = true;
    uint64_t chosenAt_ = 0;  // draw serial when a frame was chosen (0 = none pending)
    size_t registryIndex_ = 0;
};

// ---------------------------------------------------------------- text

struct TextFormat {
    std::string font;  // a name registered with registerFont, or a font file path; empty = default font
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    std::string align = "left";  // "left", "center", "right"
};

// Font names to files. Unknown names that are not readable files fall back to the default font.
void registerFont(const std::string& name, const std::string& path);
std::string resolveFont(const std::string& name);
extern const char* const kFallbackFontPath;

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& plain);
    const std::string& htmlText() const { return html_; }
    // Markup: <font color='#rrggbb'>, <b>, <br>; &lt; &gt; &amp; &quot; &apos; entities; other tags ignored.
    void setHtmlText(const std::string& html);
    void appendText(const std::string& plain);

    TextFormat defaultTextFormat;
    // Applies the format to all of the current text.
    void setTextFormat(const TextFormat& fmt);
    uint32_t textColor() const { return defaultTextFormat.color; }
    void setTextColor(uint32_t rgb);

    // "none", "left", "center", "right". Use setAutoSize so the field resizes at once.
    const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(const std::string& mode);

    bool embedFonts = false, selectable = true, multiline = false, wordWrap = false;

    double textWidth() const;
    double textHeight() const;
    void setWidth(double w) override;   // field width
    void setHeight(double h) override;  // field height
    double fieldWidth() const { return fieldW_; }
    double fieldHeight() const { return fieldH_; }

    Rect contentBounds() const override { return {0, 0, fieldW_, fieldH_}; }
    bool hitTestContent(Point local) const override;

    // Laid-out text, read by the renderer.
    struct Run {
        std::string text;
        uint32_t color;
        bool bold;
    };
    struct Line {
        std::vector<Run> runs;
    };
    const std::vector<Line>& lines() const { return lines_; }
    uint64_t version() const { return version_; }

    // Renders the laid-out text to straight ARGB pixels at scale pixels per design pixel, field-sized
    // (ceil(fieldWidth*scale) x ceil(fieldHeight*scale)).
    void rasterize(double scale, std::vector<uint32_t>& out, int& w, int& h) const;

private:
    void relayout();
    void measure() const;
    void applyAutoSize();
    std::string text_, html_;
    TextFormat applied_;  // the format of the current text
    std::string autoSize_ = "none";
    std::vector<Line> lines_;
    double fieldW_ = 100, fieldH_ = 100;
    uint64_t version_;
    mutable bool measured_ = false;
    mutable double textW_ = 0, textH_ = 0;
    mutable std::vector<double> lineW_, lineH_, lineAscent_;
    mutable std::vector<uint32_t> hitPixels_;
    mutable int hitW_ = 0, hitH_ = 0;
    mutable uint64_t hitVersion_ = 0;
};

}  // namespace host
