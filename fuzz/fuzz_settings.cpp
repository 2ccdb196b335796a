// Feeds arbitrary bytes to the settings store as its file on disk. The store must either read
// them or set the file aside and start empty; it must never crash, and what it holds afterwards
// must survive a flush and a reload unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/store.h"
#include "host/trace.h"

namespace fs = std::filesystem;

static const fs::path& folder() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "corvilane-fuzz-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (made == nullptr) std::abort();
    host::setTraceSink([](const std::string&) {});
    return fs::path(made);
  }();
  return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  {
    std::ofstream out(dir / "config.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  host::KeyValueStore::setFolder(dir.string());
  host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
  const auto keys = store.keys();
  std::vector<host::Value> before;
  for (const auto& key : keys) before.push_back(store.get(key));

  if (!store.flush()) std::abort();
  host::KeyValueStore::setFolder(dir.string());  // reload from what was just written
  if (store.keys() != keys) std::abort();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!(store.get(keys[i]) == before[i])) {
      // NaN never equals itself; any other difference is a lost value.
      const auto* d = std::get_if<double>(&before[i]);
      if (d == nullptr || *d == *d) std::abort();
    }
  }
  return 0;
}
