/*
 * Declares a container whose view is steered by a centre point, a zoom and limits, with targets
 * that update() approaches.
 */
#pragma once
// The display container through which the world is seen (Defs::camera); holds GROUND, OBJECTS, SKY.
// Make it with std::make_shared<Camera>().
#include <cstdint>

#include "host/display.h"

class Camera : public host::Container {
public:
    Camera();

    double zoom = 1;
    double zoomTarget = 1;

private:
    double zoomSpeed = 0.02;

public:
    host::Point posTarget{320, 222.5};
    host::Point pos{320, 222.5};
    // place() sets this to the world point at the top left corner of the screen, while pos is the
    // one at its centre.
    host::Point screenPos{320, 222.5};

private:
    double moveSpeed = 0.2;
    bool isZooming = false;
    // 0 stops update(), 2 keeps the view inside the limits, other values follow the target
    // unbounded.
    int32_t type = 0;
    // The four limits bound the visible edges, not pos itself.
    double limitLeft = 320;
    double limitRight = 320;
    double limitUp = 222.5;
    double limitDown = 222.5;

public:
    void setType(int32_t kind);
    void init();
    void setPosition(double x, double y);
    void setLimit(double left, double right, double up, double down);
    void setZoom(double value);
    void zoomIn(double value, bool smooth = false);
    void zoomOut(bool smooth = false);
    void moveTo(double x, double y);
    void update();

    int32_t getType() const { return type; }
    bool zooming() const { return isZooming; }

private:
    void place();
    void holdInLimits(double& x, double& y) const;
};
