/*
 * Moves and scales the world container so that pos lands at the middle of the screen. moveTo() and
 * a smooth zoomIn() set targets, update() eases towards them, and place() turns the result into
 * the container offset and screenPos. With type 0 update() does nothing, and setPosition() still
 * places the view directly.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/Defs.h"
#include "engine/Utils.h"
#include "host/stage.h"

Camera::Camera() { cacheAsBitmap = true; }

void Camera::setType(int32_t kind) { type = kind; }

void Camera::init() {
    isZooming = false;
    zoomSpeed = 0.02;
    moveSpeed = 0.2;
    limitLeft = limitRight = Defs::scrHalfWidth;
    limitUp = limitDown = Defs::scrHalfHeight;
    x = 0;
    y = 0;
    zoom = zoomTarget = 1;
    pos = {Defs::scrHalfWidth, Defs::scrHalfHeight};
    screenPos = pos;
    posTarget = pos;
    setType(0);
}

void Camera::place() {
    // With half width 320, pos.x 400 and zoom 2, x becomes -480 and screenPos.x 240; world 240
    // then draws at 240 * 2 - 480 = 0, the left edge.
    x = Defs::scrHalfWidth - pos.x * zoom;
    y = Defs::scrHalfHeight - pos.y * zoom;
    screenPos = {pos.x - Defs::scrHalfWidth / zoom, pos.y - Defs::scrHalfHeight / zoom};
}

void Camera::setPosition(double px, double py) {
    // whole numbers: a fraction is truncated toward zero
    pos = {std::trunc(px), std::trunc(py)};
    posTarget = pos;
    place();
}

void Camera::setLimit(double left, double right, double up, double down) {
    limitLeft = left;
    limitRight = right;
    limitUp = up;
    limitDown = down;
}

void Camera::setZoom(double value) {
    zoom = zoomTarget = value;
    scaleX = scaleY = value;
    isZooming = false;
}

void Camera::zoomIn(double value, bool smooth) {
    if (smooth) {
        zoomTarget = value;
        if (Defs::stageLink != nullptr) Defs::stageLink->quality = "medium";
    } else {
        zoom = zoomTarget = value;
    }
    isZooming = true;
}

void Camera::zoomOut(bool) {
    if (!isZooming) return;
    zoomTarget = 1;
    posTarget = {Defs::scrHalfWidth, Defs::scrHalfHeight};
    isZooming = false;
}

void Camera::holdInLimits(double& px, double& py) const {
    // Half the visible width is 320 / zoom in world pixels, so with limitLeft 0 and zoom 2 px is
    // at least 160. When the view is wider than the limits, the left bound is tested first.
    if (px < limitLeft + Defs::scrHalfWidth / zoom) px = limitLeft + Defs::scrHalfWidth / zoom;
    else if (px > limitRight - Defs::scrHalfWidth / zoom) px = limitRight - Defs::scrHalfWidth / zoom;
    if (py < limitUp + Defs::scrHalfHeight / zoom) py = limitUp + Defs::scrHalfHeight / zoom;
    else if (py > limitDown - Defs::scrHalfHeight / zoom) py = limitDown - Defs::scrHalfHeight / zoom;
}

void Camera::moveTo(double px, double py) {
    if (type == 2) holdInLimits(px, py);
    posTarget = {px, py};
}

void Camera::update() {
    if (type == 0) return;
    // Measured before either axis moves, so both use the same step: 100 pixels away at moveSpeed
    // 0.2 gives 20.
    const double step = Utils::distance(pos.x, pos.y, posTarget.x, posTarget.y) * moveSpeed;
    pos.x = Utils::aspire(pos.x, posTarget.x, step);
    pos.y = Utils::aspire(pos.y, posTarget.y, step);
    if (isZooming) {
        zoom = Utils::aspire(zoom, zoomTarget, zoomSpeed);
        scaleX = scaleY = zoom;
        if (std::fabs(zoom - zoomTarget) < 0.02 && std::fabs(pos.x - posTarget.x) < 0.2) isZooming = false;
    }
    // Zoom may have changed since moveTo() clamped the target, so the position is clamped again
    // before placing.
    if (type == 2) holdInLimits(pos.x, pos.y);
    place();
}
