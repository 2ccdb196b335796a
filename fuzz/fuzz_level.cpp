// Feeds arbitrary bytes to the level reader as a level document, inside the real game in the headless host,
// then plays a few frames of the scene it built and clears the level (level_replay.h). No document may crash,
// hang, leak or trip a sanitizer or a physics assertion; a bad document is skipped piece by piece; after the
// clear only the finish line is left.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/CEngine.h"
#include "host/headless_app.h"
#include "host/trace.h"
#include "level_replay.h"

namespace fs = std::filesystem;

namespace {

host::HeadlessApp& game() {
  static host::HeadlessApp* app = [] {
    host::setTraceSink([](const std::string&) {});
    std::string tmpl = (fs::temp_directory_path() / "corvilane-fuzz-level-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    host::HeadlessOptions options;
    options.settingsDir = tmpl;
    options.seed = 1;
    // Kept for the whole run: the engine and its world are the program's single instances.
    auto* made = new host::HeadlessApp(options);
    made->root().addChild(std::make_shared<CEngine>(made->stage()));
    made->tick();
    return made;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  if (!levelreplay::run(game(), document).empty()) std::abort();
  return 0;
}
