// The stage: the root container over the 640 x 445 design area.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"

namespace host {

class Stage : public Container {
public:
    static constexpr double kDesignWidth = 640;
    static constexpr double kDesignHeight = 445;

    Stage();

    double stageWidth() const { return kDesignWidth; }
    double stageHeight() const { return kDesignHeight; }

    std::string scaleMode = "showAll";
    std::string quality = "high";  // "high", "medium", "low", "best"; read back as set
    std::weak_ptr<DisplayObject> focus;
    // Double-clicks are reported (as DoubleClick events) only while this is on.
    bool doubleClickEnabled = false;
    // Tab-key focus traversal among the stage's children. The desktop host has no traversal, so the flag is
    // only kept as set; the keyboard focus stays where `focus` puts it.
    bool tabChildren = true;

    // Window pixels per design pixel, and where the design area's top-left corner lies in the window.
    double contentScale() const { return contentScale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    int viewWidth() const { return viewW_; }    // window (or surface) size in pixels
    int viewHeight() const { return viewH_; }
    // Fits the design area into a window of that many pixels, aspect kept and centred (letterbox).
    void fitToWindow(int pixelWidth, int pixelHeight);
    // A view of exactly the design area at the given scale (headless).
    void setContentScale(double scale);
    // Design -> window pixels.
    Matrix screenMatrix() const;
    Point windowToDesign(Point windowPixel) const;

    // Pointer position in design pixels, set by the runtime.
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    void setMousePosition(double x, double y) { mouseX_ = x; mouseY_ = y; }

    // "arrow" or "button"; the runtime applies it to the system cursor.
    void setCursor(const std::string& shape) { cursor_ = shape; }
    const std::string& cursor() const { return cursor_; }
    void showPointer(bool on) { pointerVisible_ = on; }
    bool pointerVisible() const { return pointerVisible_; }

    Stage* asStage() override { return this; }

private:
    double contentScale_ = 1, offsetX_ = 0, offsetY_ = 0;
    int viewW_ = 640, viewH_ = 445;
    double mouseX_ = 0, mouseY_ = 0;
    std::string cursor_ = "arrow";
    bool pointerVisible_ = true;
};

}  // namespace host
