// The application's root object is a container already on the stage: it creates the engine with
// the stage, adds it as its own child and does nothing else.
#include <memory>

#include "game/CEngine.h"
#include "host/app.h"

int main() {
    host::App app;
    if (!app.ok()) return 1;
    app.root().addChild(std::make_shared<CEngine>(app.stage()));
    return app.run();
}
