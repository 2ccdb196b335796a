#include "host/store.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/trace.h"

namespace host {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Never destroyed: a store reference stays valid for the whole run, including the destructors of statics
// that run after main returns.
std::string& folderOverride() {
  static auto& f = *new std::string;
  return f;
}

std::map<std::string, std::unique_ptr<KeyValueStore>>& openStores() {
  static auto& stores = *new std::map<std::string, std::unique_ptr<KeyValueStore>>;
  return stores;
}

std::string defaultFolder() {
  char* p = SDL_GetPrefPath("", "corvilane");
  if (!p) {
    // No home to write to: fall back to the working directory rather than lose every write.
    return ".";
  }
  std::string s = p;
  SDL_free(p);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Reals that JSON numbers cannot hold are kept as {"real": "nan" | "inf" | "-inf"}.
json toJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, double>) {
          if (std::isnan(x)) return json{{"real", "nan"}};
          if (std::isinf(x)) return json{{"real", x > 0 ? "inf" : "-inf"}};
          return json(x);
        } else {
          return json(x);
        }
      },
      v);
}

bool fromJson(const json& j, Value& out) {
  switch (j.type()) {
    case json::value_t::null: out = std::monostate{}; return true;
    case json::value_t::boolean: out = j.get<bool>(); return true;
    case json::value_t::number_integer: out = j.get<std::int64_t>(); return true;
    case json::value_t::number_unsigned: {
      auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) out = static_cast<std::int64_t>(u);
      else out = static_cast<double>(u);
      return true;
    }
    case json::value_t::number_float: out = j.get<double>(); return true;
    case json::value_t::string: out = j.get<std::string>(); return true;
    case json::value_t::object: {
      if (j.size() != 1 || !j.contains("real") || !j["real"].is_string()) return false;
      const auto& s = j["real"].get_ref<const std::string&>();
      if (s == "nan") out = std::nan("");
      else if (s == "inf") out = HUGE_VAL;
      else if (s == "-inf") out = -HUGE_VAL;
      else return false;
      return true;
    }
    default: return false;
  }
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

KeyValueStore& KeyValueStore::getLocal(const std::string& name) {
  auto& stores = openStores();
  auto it = stores.find(name);
  if (it == stores.end()) {
    it = stores.emplace(name, std::make_unique<KeyValueStore>(name, folder())).first;
  }
  return *it->second;
}

void KeyValueStore::setFolder(const std::string& path) {
  folderOverride() = path;
  const std::string f = folder();
  for (auto& [n, store] : openStores()) {
    store->folder_ = f;
    store->load();
  }
}

std::string KeyValueStore::folder() {
  if (!folderOverride().empty()) return folderOverride();
  return defaultFolder();
}

KeyValueStore::KeyValueStore(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {
  load();
}

std::string KeyValueStore::path() const { return (fs::path(folder_) / (name_ + ".json")).string(); }

Value KeyValueStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Value{} : it->second;
}

bool KeyValueStore::has(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::set(const std::string& key, Value value) { values_[key] = std::move(value); }

void KeyValueStore::remove(const std::string& key) { values_.erase(key); }

void KeyValueStore::clear() { values_.clear(); }

std::vector<std::string> KeyValueStore::keys() const {
  std::vector<std::string> k;
  k.reserve(values_.size());
  for (const auto& [key, v] : values_) k.push_back(key);
  return k;
}

void KeyValueStore::load() {
  values_.clear();
  committed_.reset();
  const std::string p = path();
  std::error_code ec;
  if (!fs::exists(p, ec)) return;

  std::string problem;
  std::map<std::string, Value> loaded;
  std::string text;
  {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      problem = "cannot be opened";
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
      json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
      if (doc.is_discarded()) {
        problem = "is not valid JSON";
      } else if (!doc.is_object()) {
        problem = "does not hold an object";
      } else {
        for (const auto& [key, j] : doc.items()) {
          Value v;
          if (!fromJson(j, v)) {
            problem = "holds a value of unknown kind under \"" + key + "\"";
            break;
          }
          loaded.emplace(key, std::move(v));
        }
      }
    }
  }
  if (problem.empty()) {
    values_ = std::move(loaded);
    committed_ = std::move(text);
    return;
  }

  // Keep the unreadable file for inspection and start from the defaults.
  std::string aside = p + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int i = 1; fs::exists(aside, ec); ++i) aside = p + ".unreadable-" + std::to_string(i);
  fs::rename(p, aside, ec);
  if (ec) {
    trace("KeyValueStore:", name_, "store file", p, problem, "and could not be set aside:",
          ec.message(), "- using defaults");
  } else {
    trace("KeyValueStore:", name_, "store file", p, problem, "- set aside as", aside,
          "- using defaults");
  }
}

bool KeyValueStore::flush() {
  json doc = json::object();
  for (const auto& [key, v] : values_) doc[key] = toJson(v);
  // Invalid UTF-8 in a text is replaced rather than making the whole store unwritable.
  const std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";

  std::error_code ec;
  const std::string finalPath = path();
  // Already committed as it stands (and the file is still there): nothing to write, nothing to sync.
  if (committed_ && *committed_ == text && fs::is_regular_file(finalPath, ec)) return true;
  fs::create_directories(folder_, ec);
  const std::string tmpPath = finalPath + ".tmp";

  auto fail = [&](const char* what) {
    trace("KeyValueStore:", name_, "flush failed:", what, std::strerror(errno));
    return false;
  };

  int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open");
  if (!writeAll(fd, text)) {
    ::close(fd);
    return fail("write");
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("fsync");
  }
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmpPath.c_str(), finalPath.c_str()) != 0) return fail("rename");
  // The new name is durable only once the folder is synced too.
  int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  committed_ = text;
  return true;
}

}  // namespace host
