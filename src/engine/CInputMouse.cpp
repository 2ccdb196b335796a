/*
 * Keeps the latest pointer state from press, release, move and click events, and converts moves to
 * world coordinates through the camera. Edge flags stay up until clear().
 */
#include "engine/CInputMouse.h"

#include "engine/Camera.h"
#include "engine/Defs.h"
#include "host/display.h"

void CInputMouse::keyDown(const host::Event& event) {
    if (!left) leftDown = true;
    left = true;
    mouseDownX = event.stageX;
    mouseDownY = event.stageY;
}

void CInputMouse::keyUp(const host::Event&) {
    left = false;
    leftUp = true;
}

void CInputMouse::move(const host::Event& event) {
    isMove = true;
    x = event.stageX;
    y = event.stageY;
    mouseXLocal = event.localX;
    mouseYLocal = event.localY;
    const Camera* cam = Defs::camera;
    const double sx = cam ? cam->screenPos.x : 0;
    const double sy = cam ? cam->screenPos.y : 0;
    const double z = (cam && cam->zoom != 0) ? cam->zoom : 1;
    // Divides by zoom because screenPos is in world pixels: with screenPos.x 100, zoom 2 and x 320
    // the result is 260.
    cameraScrX = sx + x / z;
    cameraScrY = sy + y / z;
}

void CInputMouse::doubleClick(const host::Event&) { dClick = true; }

void CInputMouse::click(const host::Event&) { mClick = true; }

void CInputMouse::clear() {
    leftDown = false;
    leftUp = false;
    mClick = false;
    dClick = false;
    isMove = false;
}
