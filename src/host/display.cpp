// Display objects, containers, bitmaps, clips and the stage.
#include "host/display.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "host/render.h"
#include "host/stage.h"

namespace host {

namespace detail {
// One counter serves display objects, listeners, bitmap ids and bitmap versions. It starts at 1,
// which leaves 0 free to mean "no id". Relaxed order is enough because callers need distinct
// numbers, not synchronization of other memory.
uint64_t nextUid() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

// ---------------------------------------------------------------- Matrix

void Matrix::concat(const Matrix& m) {
    *this = then(m);
}

// The order matters: a move by 10 followed by a scale of 2 gives tx = 10 * 2 = 20, while the scale
// followed by the move gives tx = 10.
Matrix Matrix::then(const Matrix& m) const {
    Matrix r;
    r.a = a * m.a + b * m.c;
    r.b = a * m.b + b * m.d;
    r.c = c * m.a + d * m.c;
    r.d = c * m.b + d * m.d;
    r.tx = tx * m.a + ty * m.c + m.tx;
    r.ty = tx * m.b + ty * m.d + m.ty;
    return r;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    concat(Matrix{sx, 0, 0, sy, 0, 0});
}

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix{cs, sn, -sn, cs, 0, 0});
}

void Matrix::invert() {
    const double det = a * d - b * c;
    // A zero scale somewhere in a chain makes the determinant 0. Dividing would spread infinities
    // and NaN, so every point is sent to the single point (-tx, -ty) instead.
    if (det == 0 || !std::isfinite(det)) {
        *this = Matrix{0, 0, 0, 0, -tx, -ty};
        return;
    }
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The translation is undone through the already inverted linear part, so r.a to r.d must be
    // set first. With scale 2 and tx 10, r.a is 0.5 and r.tx is -5, which takes 20 back to 5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *this = r;
}

ColorTransform ColorTransform::concatInner(const ColorTransform& in) const {
    ColorTransform r;
    r.redMultiplier = in.redMultiplier * redMultiplier;
    r.greenMultiplier = in.greenMultiplier * greenMultiplier;
    r.blueMultiplier = in.blueMultiplier * blueMultiplier;
    r.alphaMultiplier = in.alphaMultiplier * alphaMultiplier;
    // The inner offset passes through the outer multiplier. Inner (0.5, +100) under outer (2, +10)
    // gives multiplier 1 and offset 100 * 2 + 10 = 210. Nothing is clamped between the two steps.
    r.redOffset = in.redOffset * redMultiplier + redOffset;
    r.greenOffset = in.greenOffset * greenMultiplier + greenOffset;
    r.blueOffset = in.blueOffset * blueMultiplier + blueOffset;
    r.alphaOffset = in.alphaOffset * alphaMultiplier + alphaOffset;
    return r;
}

bool isPointerEvent(EventType t) {
    switch (t) {
        case EventType::MouseDown:
        case EventType::MouseUp:
        case EventType::MouseMove:
        case EventType::DoubleClick:
        case EventType::RollOver:
        case EventType::RollOut:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- DisplayObject

DisplayObject::DisplayObject() : uid_(detail::nextUid()) {}
DisplayObject::~DisplayObject() = default;

// The answer depends on the topmost ancestor alone: a subtree whose root is not a stage yields
// null. The cast is needed because asStage() is not const.
Stage* DisplayObject::stage() const {
    return const_cast<DisplayObject*>(root())->asStage();
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Matrix DisplayObject::transform() const {
    // scale, then rotate, then translate
    const double r = rotation * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return Matrix{scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

// Starts with this object's own transform and appends each ancestor's, innermost first. Off the
// stage, the root's transform is included as well; on it, the walk ends before the stage's.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = transform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        if (!p->parent_ && const_cast<DisplayObject*>(p)->asStage()) break;  // the stage's own transform is the view
        m.concat(p->transform());
    }
    return m;
}

// Maps all four corners, since under rotation or a negative scale any of them can become an
// extreme. The flag marks whether acc holds a real rectangle yet; without it the default one would
// pull the origin into every result.
static void growRect(const Matrix& m, const Rect& r, bool& any, Rect& acc) {
    const Point pts[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}),
                          m.transformPoint({r.x, r.bottom()}), m.transformPoint({r.right(), r.bottom()})};
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (!any) {
        acc = {x0, y0, x1 - x0, y1 - y0};
        any = true;
        return;
    }
    // The far edges must be taken before acc.x and acc.y move, because right() and bottom() are
    // computed from them.
    const double ax1 = std::max(acc.right(), x1), ay1 = std::max(acc.bottom(), y1);
    acc.x = std::min(acc.x, x0);
    acc.y = std::min(acc.y, y0);
    acc.width = ax1 - acc.x;
    acc.height = ay1 - acc.y;
}

// Content with one zero dimension, such as a flat horizontal line, still counts; only content with
// neither width nor height is skipped.
void DisplayObject::accumulateBounds(const Matrix& m, bool& any, Rect& acc) const {
    const Rect r = contentBounds();
    if (r.width > 0 || r.height > 0) growRect(m, r, any, acc);
}

// Goes from own coordinates up to the root and back down through the target's inverse, so both
// objects need to share a tree for the result to mean anything. A null target, or the object
// itself, leaves the identity matrix.
Rect DisplayObject::getBounds(const DisplayObject* target) const {
    Matrix m;
    if (target && target != this) {
        Matrix targetInv = target->concatenatedMatrix();
        targetInv.invert();
        m = concatenatedMatrix().then(targetInv);
    }
    bool any = false;
    Rect acc;
    accumulateBounds(m, any, acc);
    if (!any) {
        // With no content the result is a zero-sized rectangle at this object's origin as seen by
        // the target, so callers still get a position.
        const Point o = m.transformPoint({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return acc;
}

Rect DisplayObject::extentUnder(const Matrix& m) const {
    bool any = false;
    Rect acc;
    accumulateBounds(m, any, acc);
    return any ? acc : Rect{};
}

double DisplayObject::width() const { return extentUnder(transform()).width; }

double DisplayObject::height() const { return extentUnder(transform()).height; }

// Scales by the ratio of wanted to current width: an unrotated object 50 wide at scaleX 2 measures
// 100, and asking for 150 makes scaleX 3. A ratio cannot lift a scale off zero, so that case
// measures the untransformed content instead. An object without content keeps its scale.
void DisplayObject::setWidth(double w) {
    const double cur = width();
    if (cur == 0 || scaleX == 0) {
        const double natural = extentUnder(Matrix{}).width;
        if (natural > 0) scaleX = w / natural;
        return;
    }
    scaleX *= w / cur;
}

void DisplayObject::setHeight(double h) {
    const double cur = height();
    if (cur == 0 || scaleY == 0) {
        const double natural = extentUnder(Matrix{}).height;
        if (natural > 0) scaleY = h / natural;
        return;
    }
    scaleY *= h / cur;
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().transformPoint(p);
}

Point DisplayObject::globalToLocal(Point p) const {
    Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

// The box test includes the right and bottom edges, unlike Rect::contains(). The size check keeps
// an empty object, whose bounds collapse to its origin, from being hit there. This object's own
// visible flag is not consulted in either mode.
bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    if (!shapeFlag) {
        const Rect b = getBounds(root());
        return sx >= b.x && sx <= b.right() && sy >= b.y && sy <= b.bottom() && (b.width > 0 || b.height > 0);
    }
    return hitTestTree({sx, sy}, concatenatedMatrix());
}

// Brings the point into local coordinates rather than mapping the shape out, so each
// hitTestContent() works in its own units whatever the ancestors' rotation or scale.
bool DisplayObject::hitTestTree(Point sp, const Matrix& toStage) const {
    Matrix inv = toStage;
    inv.invert();
    return hitTestContent(inv.transformPoint(sp));
}

ListenerId DisplayObject::addEventListener(EventType type, Listener fn) {
    const ListenerId id = detail::nextUid();
    // The callable sits behind a shared pointer so that dispatchEvent() can hold it while it runs,
    // even if the listener removes its own entry.
    listeners_.push_back({id, type, std::make_shared<Listener>(std::move(fn))});
    return id;
}

void DisplayObject::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id == id) {
            listeners_.erase(it);
            return;
        }
    }
}

bool DisplayObject::hasEventListener(EventType type) const {
    for (const auto& l : listeners_)
        if (l.type == type) return true;
    return false;
}

bool DisplayObject::hasPointerListener() const {
    for (const auto& l : listeners_)
        if (isPointerEvent(l.type)) return true;
    return false;
}

bool DisplayObject::listensForPointerInChain() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (const_cast<DisplayObject*>(o)->asStage()) break;
        if (o->hasPointerListener()) return true;
    }
    return false;
}

// The caller's event is changed in place and the target is kept once set, so one event can be
// passed to several objects in turn and still name the first. There is no bubbling here; a caller
// wanting it must dispatch to the ancestors itself.
void DisplayObject::dispatchEvent(Event& e) {
    if (!e.target) e.target = this;
    e.currentTarget = this;
    // Keep this object alive while its listeners run (a listener may drop the last reference elsewhere).
    std::shared_ptr<DisplayObject> keep = weak_from_this().lock();
    const ListenerId newest = detail::nextUid();
    size_t n = 0;
    for (const auto& l : listeners_)
        if (l.type == e.type) ++n;
    if (n == 0) return;
    // The common single-listener case avoids building a list. It must return straight after the
    // call, because the listener may have changed listeners_ and made the loop's iterators
    // invalid.
    if (n == 1) {
        for (const auto& l : listeners_) {
            if (l.type != e.type) continue;
            std::shared_ptr<Listener> fn = l.fn;
            (*fn)(e);
            return;
        }
    }
    // Ids are recorded instead of iterators or pointers, which would dangle once a listener adds
    // or removes an entry and the vector moves its elements.
    std::vector<ListenerId> ids;
    ids.reserve(n);
    for (const auto& l : listeners_)
        if (l.type == e.type && l.id < newest) ids.push_back(l.id);
    for (ListenerId id : ids) {
        // Each id is looked up afresh just before its call, so an entry removed by an earlier
        // listener is no longer found and is skipped.
        std::shared_ptr<Listener> fn;
        for (const auto& l : listeners_)
            if (l.id == id) {
                fn = l.fn;
                break;
            }
        if (fn) {
            // Set again for each call, since an earlier listener may have dispatched the same
            // event to another object.
            e.currentTarget = this;
            (*fn)(e);
        }
    }
}

// ---------------------------------------------------------------- Container

Container::Container() = default;

// Children can outlive the container through other shared pointers, and their parent link is a raw
// pointer, so it has to be cleared. No removal events are sent here.
Container::~Container() {
    for (auto& c : children_) c->parent_ = nullptr;
}

Graphics& Container::graphics() {
    // Created on first use, so containers that only group children carry no drawing.
    if (!graphics_) graphics_ = std::make_unique<Graphics>();
    return *graphics_;
}

// Parent first, then descendants. Each object gets a fresh Event, so its target is that object and
// not the top of the subtree.
static void dispatchStageEvent(DisplayObject& obj, EventType type) {
    Event e;
    e.type = type;
    obj.dispatchEvent(e);
    if (const Container* c = obj.asContainer()) {
        // A copy, because listeners may add or remove children during the walk. It also keeps each
        // child alive until its turn.
        const std::vector<std::shared_ptr<DisplayObject>> kids = c->children();
        for (const auto& k : kids) dispatchStageEvent(*k, type);
    }
}

std::shared_ptr<DisplayObject> Container::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here is taken out before being put back, so the last position is one lower:
    // adding A again to A, B, C uses index 2 and gives B, C, A.
    const int index = numChildren() - (child && child->parent_ == this ? 1 : 0);
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> Container::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this) return child;
    // Refuses an ancestor of this container, which would close the tree into a loop and make every
    // walk up the parents endless. The child is returned even when refused, so the result does not
    // show success.
    if (child->asContainer() && static_cast<const Container*>(child->asContainer())->contains(this)) return child;
    if (child->parent_ == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // Clamped only now, since removal from the old parent can run listeners that change this
    // container's children.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // The parent link comes before the event so that listeners already see the stage.
    child->parent_ = this;
    if (stage()) dispatchStageEvent(*child, EventType::AddedToStage);
    return child;
}

std::shared_ptr<DisplayObject> Container::removeChild(const DisplayObject* child) {
    const int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    std::shared_ptr<DisplayObject> child = children_[index];
    // The event goes out while the child is still attached, so its listeners can still reach the
    // stage and parent. They may also reorder or remove it, hence the second lookup before
    // erasing.
    if (stage()) {
        dispatchStageEvent(*child, EventType::RemovedFromStage);
        const int now = getChildIndex(child.get());  // a listener may have moved it already
        if (now < 0) return child;
        index = now;
    }
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    return child;
}

void Container::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

// Requires a non-null child. The old child's link is cleared first, so replacing an object with
// itself still ends with the right parent. Only this container is silent: taking the child from
// another parent goes through removeChild(), which sends events if that parent is on the stage.
void Container::replaceChildSilently(int index, std::shared_ptr<DisplayObject> child) {
    if (index < 0 || index >= numChildren()) return;
    children_[index]->parent_ = nullptr;
    if (child->parent_ && child->parent_ != this) child->parent_->removeChild(child.get());
    children_[index] = std::move(child);
    children_[index]->parent_ = this;
}

void Container::insertChildSilently(int index, std::shared_ptr<DisplayObject> child) {
    if (child->parent_ && child->parent_ != this) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(child));
    children_[index]->parent_ = this;
}

// Climbs from the object towards the root, so the cost follows its depth and not the size of this
// subtree. Null gives false.
bool Container::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

std::shared_ptr<DisplayObject> Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// The index counts positions after the child is taken out: moving A to 1 in A, B, C gives B, A, C.
// No events are sent, and the parent link stays as it was.
void Container::setChildIndex(const DisplayObject* child, int index) {
    const int i = getChildIndex(child);
    if (i < 0) return;
    std::shared_ptr<DisplayObject> keep = children_[i];
    children_.erase(children_.begin() + i);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(keep));
}

Rect Container::contentBounds() const {
    return graphics_ ? graphics_->bounds() : Rect{};
}

bool Container::hitTestContent(Point local) const {
    return graphics_ && graphics_->hitTest(local);
}

void Container::accumulateBounds(const Matrix& m, bool& any, Rect& acc) const {
    if (graphics_ && !graphics_->empty()) {
        const Rect r = graphics_->bounds();
        if (r.width > 0 || r.height > 0) growRect(m, r, any, acc);
    }
    // Invisible children count towards the bounds too, although hit testing skips them.
    for (const auto& c : children_) c->accumulateBounds(c->transform().then(m), any, acc);
}

// Children are tried from last to first, so the topmost is asked first, and the container's own
// drawing comes last because it lies beneath them. An invisible child hides its whole subtree from
// the test.
bool Container::hitTestTree(Point sp, const Matrix& toStage) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const DisplayObject& c = **it;
        if (!c.visible) continue;
        if (c.hitTestTree(sp, c.transform().then(toStage))) return true;
    }
    return DisplayObject::hitTestTree(sp, toStage);
}

// ---------------------------------------------------------------- BitmapData

static double g_defaultPixelScale = 1;

void BitmapData::setDefaultPixelScale(double s) {
    g_defaultPixelScale = s > 0 && std::isfinite(s) ? s : 1;
}
double BitmapData::defaultPixelScale() {
    return g_defaultPixelScale;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t argb)
    : BitmapData(width, height, g_defaultPixelScale, transparent, argb) {}

BitmapData::BitmapData(int width, int height, double pixelScale, bool transparent, uint32_t argb)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      transparent_(transparent),
      pixelScale_(pixelScale > 0 && std::isfinite(pixelScale) ? pixelScale : 1),
      uid_(detail::nextUid()),
      version_(detail::nextUid()) {
    // The small subtraction absorbs floating-point noise: 100 * 1.1 comes out slightly above 110,
    // and a plain ceil would add an empty 111th column.
    pw_ = static_cast<int>(std::ceil(width_ * pixelScale_ - 1e-9));
    ph_ = static_cast<int>(std::ceil(height_ * pixelScale_ - 1e-9));
    if (!transparent_) argb |= 0xFF000000u;
    px_.assign(static_cast<size_t>(pw_) * ph_, argb);
}

std::shared_ptr<BitmapData> BitmapData::fromPixels(int width, int height, int pixelWidth, int pixelHeight,
                                                   std::vector<uint32_t> argb, bool transparent) {
    // The scale comes from the widths alone, so 200 pixels behind a design width of 100 give 2;
    // the heights are expected to have the same ratio.
    const double s = width > 0 ? static_cast<double>(pixelWidth) / width : 1;
    auto bd = std::make_shared<BitmapData>(0, 0, s, transparent, 0);
    bd->width_ = std::max(0, width);
    bd->height_ = std::max(0, height);
    bd->pw_ = std::max(0, pixelWidth);
    bd->ph_ = std::max(0, pixelHeight);
    // Makes the buffer match the stated size, which the index arithmetic elsewhere relies on: a
    // short one is padded with zeros and a long one cut.
    argb.resize(static_cast<size_t>(bd->pw_) * bd->ph_, 0);
    if (!transparent)
        for (auto& p : argb) p |= 0xFF000000u;
    bd->px_ = std::move(argb);
    return bd;
}

std::shared_ptr<BitmapData> BitmapData::deferred(int width, int height, int pixelWidth, int pixelHeight,
                                                 std::function<std::vector<uint32_t>()> produce, bool transparent) {
    const double s = width > 0 ? static_cast<double>(pixelWidth) / width : 1;
    auto bd = std::make_shared<BitmapData>(0, 0, s, transparent, 0);
    bd->width_ = std::max(0, width);
    bd->height_ = std::max(0, height);
    bd->pw_ = std::max(0, pixelWidth);
    bd->ph_ = std::max(0, pixelHeight);
    if (produce) {
        bd->produce_ = std::move(produce);
        bd->resident_ = false;
    } else {
        bd->px_.assign(static_cast<size_t>(bd->pw_) * bd->ph_, 0);
    }
    return bd;
}

// Runs from const readers, hence the mutable members. The version stays the same because the
// visible content does not change, so the producer should give the same pixels on each call.
void BitmapData::realizeNow() const {
    std::vector<uint32_t> px = produce_();
    px.resize(static_cast<size_t>(pw_) * ph_, 0);
    if (!transparent_)
        for (auto& p : px) p |= 0xFF000000u;
    px_ = std::move(px);
    mask_ = {};
    resident_ = true;
    pristine_ = true;
}

bool BitmapData::releasePixels() const {
    if (!produce_ || !resident_ || !pristine_ || disposed_) return false;
    const size_t n = static_cast<size_t>(pw_) * ph_;
    // One bit per pixel, rounded up to whole words: 100 pixels take (100 + 63) / 64 = 2 words, and
    // pixel 70 is bit 6 of word 1.
    mask_.assign((n + 63) / 64, 0);
    for (size_t i = 0; i < n; ++i)
        if (px_[i] >> 24) mask_[i / 64] |= uint64_t{1} << (i % 64);
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint32_t>().swap(px_);
    resident_ = false;
    return true;
}

bool BitmapData::coversPixel(int px, int py) const {
    if (disposed_ || px < 0 || py < 0 || px >= pw_ || py >= ph_) return false;
    const size_t i = static_cast<size_t>(py) * pw_ + px;
    // An empty mask means the pixels have not been made yet, so they are produced below. After a
    // release the mask answers without rebuilding them.
    if (!resident_ && !mask_.empty()) return (mask_[i / 64] >> (i % 64)) & 1;
    realize();
    return (px_[i] >> 24) != 0;
}

BitmapData::~BitmapData() = default;

uint32_t BitmapData::rawPixel(int px, int py) const {
    if (disposed_ || px < 0 || py < 0 || px >= pw_ || py >= ph_) return 0;
    realize();
    return px_[static_cast<size_t>(py) * pw_ + px];
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Samples at the centre of the design pixel: at scale 1.5, x = 1 reads floor(1.5 * 1.5) = 2.
    // The min keeps the index within the last column.
    const int px = std::min(pw_ - 1, static_cast<int>(std::floor((x + 0.5) * pixelScale_)));
    const int py = std::min(ph_ - 1, static_cast<int>(std::floor((y + 0.5) * pixelScale_)));
    return rawPixel(px, py);
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
    if (disposed_) return;
    realizeForWriting();
    if (!transparent_) argb |= 0xFF000000u;
    // Each edge is rounded on its own, not the size, so touching rectangles meet exactly. At scale
    // 1.5, design column 0 covers pixels 0 to 1 and column 1 covers pixel 2.
    const int x0 = std::max(0, static_cast<int>(std::lround(r.x * pixelScale_)));
    const int y0 = std::max(0, static_cast<int>(std::lround(r.y * pixelScale_)));
    const int x1 = std::min(pw_, static_cast<int>(std::lround(r.right() * pixelScale_)));
    const int y1 = std::min(ph_, static_cast<int>(std::lround(r.bottom() * pixelScale_)));
    for (int py = y0; py < y1; ++py)
        std::fill(px_.begin() + static_cast<size_t>(py) * pw_ + x0, px_.begin() + static_cast<size_t>(py) * pw_ + x1,
                  argb);
    markChanged();
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    fillRect({static_cast<double>(x), static_cast<double>(y), 1, 1}, argb);
}

// Asking for the pointer is enough to end releasePixels() for this data, even if nothing is then
// written.
uint32_t* BitmapData::mutablePixels() {
    realizeForWriting();
    return px_.data();
}

void BitmapData::markChanged() {
    // A fresh id instead of an increment, so no two bitmaps share a version number.
    version_ = detail::nextUid();
}

void BitmapData::dispose() {
    disposed_ = true;
    produce_ = nullptr;
    // Marked resident so that realize() does not call the producer just dropped. The zero sizes
    // below make later reads fail their range checks.
    resident_ = true;
    pristine_ = false;
    px_.clear();
    px_.shrink_to_fit();
    mask_ = {};
    pw_ = ph_ = 0;
    width_ = height_ = 0;
    markChanged();
}

// ---------------------------------------------------------------- Bitmap

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smooth) : bitmapData(std::move(data)), smoothing(smooth) {}

Rect Bitmap::contentBounds() const {
    if (!bitmapData) return {};
    return {0, 0, static_cast<double>(bitmapData->width()), static_cast<double>(bitmapData->height())};
}

bool Bitmap::hitTestContent(Point p) const {
    // The negated comparisons also reject NaN, which would pass a plain "less than 0" test and
    // then be converted to an integer.
    if (!bitmapData || !(p.x >= 0) || !(p.y >= 0) || p.x >= bitmapData->width() || p.y >= bitmapData->height())
        return false;
    const double s = bitmapData->pixelScale();
    const int px = std::min(bitmapData->pixelWidth() - 1, static_cast<int>(std::floor(p.x * s)));
    const int py = std::min(bitmapData->pixelHeight() - 1, static_cast<int>(std::floor(p.y * s)));
    return bitmapData->coversPixel(px, py);
}

// ---------------------------------------------------------------- Clip

namespace {
// Never destroyed: pictures held by static owners may be freed during static destruction,
// after a function-local registry would already be gone.
std::vector<Clip*>& clipRegistry() {
    static auto* r = new std::vector<Clip*>;
    return *r;
}
uint64_t g_drawSerial = 1;
}  // namespace

// Every frame stays owned by frames_, while only the current one is a child. Choosing frame 1 here
// holds it until a frame has been drawn, so a new clip does not skip its first picture.
Clip::Clip(std::vector<std::shared_ptr<DisplayObject>> frames) : frames_(std::move(frames)) {
    auto& reg = clipRegistry();
    registryIndex_ = reg.size();
    reg.push_back(this);
    if (!frames_.empty()) {
        current_ = 1;
        insertChildSilently(0, frames_[0]);
        chosenAt_ = g_drawSerial;
    }
}

Clip::~Clip() {
    auto& reg = clipRegistry();
    // Removes in constant time by moving the last entry into this clip's slot and updating its
    // index. If this clip is the last, it just overwrites itself. Registry order is therefore not
    // creation order.
    Clip* last = reg.back();
    reg[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    reg.pop_back();
}

int Clip::liveCount() {
    return static_cast<int>(clipRegistry().size());
}

std::shared_ptr<DisplayObject> Clip::frameObject(int frame) const {
    if (frame < 1 || frame > totalFrames()) return nullptr;
    return frames_[frame - 1];
}

void Clip::show(int frame, bool chosen) {
    if (frames_.empty()) return;
    frame = std::clamp(frame, 1, totalFrames());
    // Recorded before the early return, so choosing the frame already showing also holds it until
    // the next draw.
    if (chosen) chosenAt_ = g_drawSerial;
    if (frame == current_) return;
    const auto& oldObj = frames_[current_ - 1];
    // The frame's position is looked up because other children may have been inserted below it. If
    // the frame was taken out of the clip, the new one goes to the bottom.
    const int idx = getChildIndex(oldObj.get());
    if (idx >= 0)
        replaceChildSilently(idx, frames_[frame - 1]);
    else
        insertChildSilently(0, frames_[frame - 1]);
    current_ = frame;
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    show(frame, true);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    show(frame, true);
}

void Clip::nextFrame() {
    playing_ = false;
    show(current_ + 1, true);
}

void Clip::prevFrame() {
    playing_ = false;
    show(current_ - 1, true);
}

void Clip::advanceAll() {
    auto& reg = clipRegistry();
    for (size_t i = 0; i < reg.size(); ++i) {
        Clip* c = reg[i];
        // A clip chosen at serial 5 is held while the serial is 5, and moves on at the first tick
        // after markFrameDrawn() makes it 6. The serial is global, so clips off the stage are
        // released too.
        if (c->chosenAt_ == g_drawSerial) {
            continue;  // the chosen frame has not been drawn yet
        }
        c->chosenAt_ = 0;
        if (!c->playing_ || c->totalFrames() < 2) continue;
        // Frames count from 1, so the remainder wraps the last one: with 3 frames, 1 goes to 2 and
        // 3 goes to 3 % 3 + 1 = 1. Passing false keeps the clip from holding itself.
        c->show(c->current_ % c->totalFrames() + 1, false);
    }
}

void Clip::markFrameDrawn() {
    ++g_drawSerial;
}

// ---------------------------------------------------------------- Stage

Stage::Stage() {
    setContentScale(1);
}

// Sizes the view to the scaled design, so no margins are needed. The default pixel scale is global
// and affects only bitmap data created afterwards without a scale of its own.
void Stage::setContentScale(double s) {
    contentScale_ = s > 0 && std::isfinite(s) ? s : 1;
    offsetX_ = offsetY_ = 0;
    viewW_ = static_cast<int>(std::lround(kDesignWidth * contentScale_));
    viewH_ = static_cast<int>(std::lround(kDesignHeight * contentScale_));
    BitmapData::setDefaultPixelScale(contentScale_);
}

void Stage::fitToWindow(int w, int h) {
    if (w <= 0 || h <= 0) return;
    viewW_ = w;
    viewH_ = h;
    // The smaller ratio keeps the whole design visible, and the offsets centre it. A window twice
    // as wide and three times as tall as the design gives scale 2 and margins of half a design
    // height above and below.
    contentScale_ = std::min(w / kDesignWidth, h / kDesignHeight);
    offsetX_ = (w - kDesignWidth * contentScale_) / 2;
    offsetY_ = (h - kDesignHeight * contentScale_) / 2;
    BitmapData::setDefaultPixelScale(contentScale_);
}

Matrix Stage::screenMatrix() const {
    return Matrix{contentScale_, 0, 0, contentScale_, offsetX_, offsetY_};
}

// The inverse of screenMatrix(). Points in the margins are not clamped and come out beyond the
// design area, negative on the left and top.
Point Stage::windowToDesign(Point p) const {
    return {(p.x - offsetX_) / contentScale_, (p.y - offsetY_) / contentScale_};
}

}  // namespace host
