#pragma once
// The finish-line sparks: a particle emitter (40 per second, magenta to cyan dots of radius 3,
// 0.1-0.2 s life, start point in (-3,-9)..(4,9) around the emitter, scale 1-3, ageing only).
// The level play draws it with a particle renderer on the stage, so its position is in stage pixels.

#include <memory>

#include "host/particles.h"

namespace host { class DisplayObject; }

class RainbowSparks {
public:
    // The argument is not used.
    explicit RainbowSparks(host::DisplayObject* display = nullptr);

    // The host's emitter, with the settings above; add it to a particle renderer.
    std::shared_ptr<host::Emitter> emitter;

    void start() { emitter->start(); }
    void stop() { emitter->stop(); }
    bool running() const { return emitter->running(); }
    double x() const { return emitter->x; }
    double y() const { return emitter->y; }
    void setX(double value) { emitter->x = value; }
    void setY(double value) { emitter->y = value; }
};
