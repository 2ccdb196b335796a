// The application's root object is a container already on the stage: it creates the engine with
// the stage, adds it as its own child and does nothing else.
#include <cstdio>
#include <memory>
#include <string>

#include "game/CEngine.h"
#include "host/app.h"
#include "host/assets.h"

namespace {

// Without its pictures the game would show a black window: it says where it looked instead.
bool picturesFound() {
    if (host::assets().has("gfx_backgroundMenu")) return true;
    std::string where;
    for (const std::string& root : host::assets().roots()) where += "\n  " + root + "/gfx";
    std::fprintf(stderr, "corvilane: the game's pictures are missing; looked for gfx_backgroundMenu in:%s\n",
                 where.c_str());
    return false;
}

}  // namespace

int main() {
    if (!picturesFound()) return 1;
    host::App app;
    if (!app.ok()) return 1;
    app.root().addChild(std::make_shared<CEngine>(app.stage()));
    return app.run();
}
