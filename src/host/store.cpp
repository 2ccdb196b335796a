#include "host/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "host/trace.h"

namespace host {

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

// Folders whose leftover temporary files were removed in this run (a folder set again is a new start).
std::set<std::string>& tidiedFolders() {
  static auto& s = *new std::set<std::string>;
  return s;
}

std::string errorText(int err) { return std::strerror(err); }

// One line for the player, on the standard error.
void tell(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// Set once the run has said that progress stays in memory (setting a folder again is a new start).
bool memoryWarned = false;

// Says once, on the standard error, that progress stays in memory.
void warnMemoryOnly(const std::string& why) {
  if (memoryWarned) return;
  memoryWarned = true;
  tell("corvilane: progress will not be saved: " + why + "; it is kept in memory until the game ends");
}

// Says why the progress in a settings file the store may not set aside is not shown.
void tellFileLeftAlone(const std::string& fileProblem) {
  tell("corvilane: " + fileProblem + ", so the game starts from the defaults; the file is left as it is");
}

std::string describeVariable(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::string(name) + " is not set";
  if (*v == '\0') return std::string(name) + " is empty";
  return std::string(name) + " is \"" + v + "\", not an absolute path";
}

// The base data folder: an absolute XDG_DATA_HOME, else $HOME/.local/share; empty (with the reason) when neither.
std::string dataHome(std::string& why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
  why = "there is no data folder (" + describeVariable("XDG_DATA_HOME") + " and " + describeVariable("HOME") + ")";
  return {};
}

// Why the store cannot use a folder it may not open (and so list).
std::string cannotOpenFolder(const std::string& path, int err) {
  return "cannot open the folder " + path + ": " + errorText(err);
}

// What a store folder allows.
struct FolderAccess {
  std::string path;       // the folder; empty when there is none
  bool writable = false;  // false: a folder that is there is only read, and the values stay in memory
};

// Makes the folder and its missing parents with mode 0700. The folder is writable when it can be written to and
// opened (listed); otherwise `why` says why not, and `path` stays set when there is a folder all the same, so
// that the file in it can still be read.
FolderAccess makeFolder(const std::string& path, std::string& why) {
  FolderAccess access;
  struct stat st {};
  for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = at == std::string::npos ? path : path.substr(0, at);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make the folder " + part + ": " + errorText(errno);
      return access;
    }
    if (at == std::string::npos) break;
  }
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = path + " is not a folder";
    return access;
  }
  access.path = path;
  // The rights this process has now, as the writes would meet them (not those of its real user).
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    why = "cannot write to " + path + ": " + errorText(errno);
    return access;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = cannotOpenFolder(path, errno);
    return access;
  }
  ::close(fd);
  access.writable = true;
  return access;
}

// The folder to use for a requested one (empty: the default). When it is not writable, the warning is given.
FolderAccess resolveFolder(const std::string& requested) {
  std::string why;
  std::string folder = requested;
  if (folder.empty()) {
    const std::string home = dataHome(why);
    if (!home.empty()) folder = home + "/corvilane";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  FolderAccess access;
  if (!folder.empty()) access = makeFolder(folder, why);
  if (!access.writable) warnMemoryOnly(why);
  return access;
}

KeyValueStore::FileStamp stampOf(const struct stat& st) {
  KeyValueStore::FileStamp s;
  s.dev = static_cast<std::int64_t>(st.st_dev);
  s.ino = static_cast<std::int64_t>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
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

std::string textOf(const std::map<std::string, Value>& values) {
  json doc = json::object();
  for (const auto& [key, v] : values) doc[key] = toJson(v);
  // Invalid UTF-8 in a text is replaced rather than making the whole store unwritable.
  return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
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

// The store's folder, open and locked for the length of one read or write. Every file operation goes through
// the folder's descriptor, so the folder cannot be swapped for another one half-way. A folder the store may not
// write to is opened for looking up the file by its name only: that needs no right to list the folder, and it
// is not locked, since nothing in it is changed.
class LockedFolder {
 public:
  enum class Use { Write, ReadOnly };
  explicit LockedFolder(const std::string& path, Use use = Use::Write) : path_(path), writable_(use == Use::Write) {
    fd_ = ::open(path.c_str(), (writable_ ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    if (!writable_) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      // A file system without locks: go on unlocked rather than lose the write.
      static bool traced = false;
      if (!traced) trace("KeyValueStore: cannot lock the folder", path, "-", errorText(errno), "- going on unlocked");
      traced = true;
      break;
    }
  }
  ~LockedFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }
  // False: nothing in the folder is created, renamed or removed.
  bool writable() const { return writable_; }

 private:
  std::string path_;
  bool writable_;
  int fd_ = -1;
  int error_ = 0;
};

struct DiskState {
  bool regular = false;  // a regular file was read (whatever it held)
  // Why a file that is there could not be opened or read (no access, an I/O error); empty when it could. Such a
  // file may hold the player's progress: it is left where and as it is.
  std::string untouchable;
  std::string text;
  std::map<std::string, Value> values;
  KeyValueStore::FileStamp stamp;
};

// Removes the temporary files (NAME.json.tmp...) a killed run left behind. Under the folder's lock, so a
// temporary of a running writer is never among them.
void tidyLeftovers(const LockedFolder& folder, const std::string& storeName) {
  if (!tidiedFolders().insert(folder.path()).second) return;
  const int dupFd = ::dup(folder.fd());
  if (dupFd < 0) return;
  DIR* dir = ::fdopendir(dupFd);
  if (dir == nullptr) {
    ::close(dupFd);
    return;
  }
  const std::string prefix = storeName + ".json.tmp";
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(dir)) {
    const std::string n = e->d_name;
    if (n.compare(0, prefix.size(), prefix) == 0) leftovers.push_back(n);
  }
  ::closedir(dir);
  for (const std::string& n : leftovers) {
    if (::unlinkat(folder.fd(), n.c_str(), 0) == 0)
      trace("KeyValueStore:", storeName, "removed the leftover temporary file", folder.path() + "/" + n);
  }
}

// Renames an unreadable store file to NAME.json.unreadable-TIME (a link is renamed, not what it points to).
bool setAside(const LockedFolder& folder, const std::string& storeName, const std::string& problem) {
  const std::string file = storeName + ".json";
  const std::string shown = folder.path() + "/" + file;
  const std::string stem = file + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stem;
  struct stat st {};
  for (int i = 1; ::fstatat(folder.fd(), aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++i)
    aside = stem + "-" + std::to_string(i);
  if (::renameat(folder.fd(), file.c_str(), folder.fd(), aside.c_str()) != 0) {
    trace("KeyValueStore:", storeName, "store file", shown, problem, "and could not be set aside:", errorText(errno),
          "- using defaults");
    return false;
  }
  const std::string kept = folder.path() + "/" + aside;
  trace("KeyValueStore:", storeName, "store file", shown, problem, "- set aside as", kept, "- using defaults");
  // The player, too, learns where the old file went, so that it can be looked at or put back.
  tell("corvilane: the settings file " + shown + " " + problem +
       ", so the game starts from the defaults; the file is kept as " + kept);
  return true;
}

std::string kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

// What the store file holds now. Read only when it is a regular file of sane size, opened without waiting, so
// that a FIFO or a device in its place never blocks. A file that is not a store (not a regular file, too large,
// not a JSON object) is set aside; a file that cannot be opened or read is left alone (`untouchable`).
DiskState readStore(const LockedFolder& folder, const std::string& storeName) {
  if (folder.writable()) tidyLeftovers(folder, storeName);
  DiskState d;
  const std::string file = storeName + ".json";
  const std::string shown = folder.path() + "/" + file;
  auto untouchable = [&](const char* what, int err) {
    DiskState u;
    u.untouchable = "the settings file " + shown + " " + what + ": " + errorText(err);
    return u;
  };
  std::string problem;
  struct stat st {};
  if (::fstatat(folder.fd(), file.c_str(), &st, 0) != 0) {
    if (errno == ENOENT) return d;  // no file (or a link to nothing, which the next write replaces)
    // A link into a folder this user may not look into: what it points to may well be a store.
    if (errno == EACCES || errno == EPERM) return untouchable("cannot be read", errno);
    problem = "cannot be read: " + errorText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = kindOf(st.st_mode);
  } else if (st.st_size > KeyValueStore::kMaxFileBytes) {
    problem = "is larger than " + std::to_string(KeyValueStore::kMaxFileBytes) + " bytes";
  } else {
    const int fd = ::openat(folder.fd(), file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return d;  // removed in the meantime
      return untouchable("cannot be opened", errno);
    } else {
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
      } else {
        std::string text;
        char buf[16384];
        for (;;) {
          const ssize_t n = ::read(fd, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            const int err = errno;
            ::close(fd);
            return untouchable("cannot be read", err);
          }
          if (n == 0) break;
          text.append(buf, static_cast<size_t>(n));
          if (static_cast<std::int64_t>(text.size()) > KeyValueStore::kMaxFileBytes) {
            problem = "is larger than " + std::to_string(KeyValueStore::kMaxFileBytes) + " bytes";
            break;
          }
        }
        if (problem.empty()) {
          d.stamp = stampOf(st);
          d.text = std::move(text);
        }
      }
      ::close(fd);
    }
  }
  if (problem.empty()) {
    json doc = json::parse(d.text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      problem = "is not valid JSON";
    } else if (!doc.is_object()) {
      problem = "does not hold an object";
    } else {
      for (const auto& [key, j] : doc.items()) {
        Value v;
        if (!fromJson(j, v)) {
          trace("KeyValueStore:", storeName, "store file", folder.path() + "/" + file, "holds a value of unknown kind under",
                "\"" + key + "\"", "- that key is dropped");
          continue;
        }
        d.values.emplace(key, std::move(v));
      }
      d.regular = true;
      return d;
    }
  }
  DiskState none;
  if (!folder.writable()) {
    trace("KeyValueStore:", storeName, "store file", shown, problem,
          "- left in place in a folder the game may not write to - using defaults");
    // The warning said only that nothing will be saved; the player also learns why the progress is not shown.
    tellFileLeftAlone("the settings file " + shown + " " + problem);
    return none;
  }
  // Left in place: remember which file it was, so that it is not read (and traced) again until it changes.
  if (!setAside(folder, storeName, problem) && ::fstatat(folder.fd(), file.c_str(), &st, 0) == 0) none.stamp = stampOf(st);
  return none;
}

// A name for a temporary file that no one else picks.
std::string temporaryName(const std::string& storeName) {
  static std::uint64_t counter = 0;
  static std::mt19937_64 rng{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  char buf[64];
  std::snprintf(buf, sizeof buf, ".tmp-%ld-%llu-%016llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(++counter), static_cast<unsigned long long>(rng()));
  return storeName + ".json" + buf;
}

// Writes the text as the store's file: into a fresh temporary file of a unique name (created exclusively, never
// through a link), which is synced and closed, then renamed over the old file; then the folder is synced. False,
// with the reason, when a step fails (a full disk, a quota, a file size limit, an I/O error): the temporary file
// is removed and the old file is left as it was.
bool replaceFile(const LockedFolder& folder, const std::string& storeName, const std::string& text,
                 KeyValueStore::FileStamp& stamp, std::string& why) {
  const std::string finalName = storeName + ".json";
  const std::string shown = folder.path() + "/" + finalName;
  std::string tmpName;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmpName = temporaryName(storeName);
    fd = ::openat(folder.fd(), tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot make a temporary file in " + folder.path() + ": " + errorText(errno);
    return false;
  }
  auto abandon = [&](const char* step, bool stillOpen) {
    const int err = errno;
    if (stillOpen) ::close(fd);
    ::unlinkat(folder.fd(), tmpName.c_str(), 0);
    why = std::string("cannot ") + step + " " + shown + ": " + errorText(err);
    return false;
  };
  if (!writeAll(fd, text)) return abandon("write", true);
  if (::fsync(fd) != 0) return abandon("sync", true);
  struct stat st {};
  stamp = ::fstat(fd, &st) == 0 ? stampOf(st) : KeyValueStore::FileStamp{};
  // Closed before the rename, so that a failure here too leaves the old file in place.
  if (::close(fd) != 0) return abandon("close", false);
  if (::renameat(folder.fd(), tmpName.c_str(), folder.fd(), finalName.c_str()) != 0)
    return abandon("put the new file in place of", false);
  // The new name is durable only once the folder is synced too.
  ::fsync(folder.fd());
  return true;
}

}  // namespace

KeyValueStore& KeyValueStore::getLocal(const std::string& name) {
  auto& stores = openStores();
  auto it = stores.find(name);
  if (it == stores.end()) it = stores.emplace(name, std::make_unique<KeyValueStore>(name, std::string())).first;
  return *it->second;
}

void KeyValueStore::setFolder(const std::string& path) {
  folderOverride() = path;
  tidiedFolders().clear();
  memoryWarned = false;
  for (auto& [n, store] : openStores()) store->reset();
}

std::string KeyValueStore::folder() {
  FolderAccess access = resolveFolder(folderOverride());
  return access.writable ? access.path : std::string();
}

KeyValueStore::KeyValueStore(std::string name, std::string folder)
    : name_(std::move(name)), requestedFolder_(std::move(folder)) {}

void KeyValueStore::reset() {
  failedSave_.clear();
  folder_.reset();
  readOnlyFolder_.clear();
  disk_.reset();
  stamp_ = {};
  values_.clear();
  pending_.clear();
  cleared_ = false;
}

const std::string& KeyValueStore::where() const {
  if (!folder_) {
    FolderAccess access = resolveFolder(requestedFolder_.empty() ? folderOverride() : requestedFolder_);
    folder_ = access.writable ? access.path : std::string();
    readOnlyFolder_ = access.writable ? std::string() : access.path;
  }
  return *folder_;
}

std::string KeyValueStore::path() const {
  const std::string& f = where();
  return f.empty() ? std::string() : f + "/" + name_ + ".json";
}

void KeyValueStore::overlayPending() const {
  values_ = cleared_ || !disk_ ? std::map<std::string, Value>{} : *disk_;
  for (const auto& [key, v] : pending_) {
    if (v) values_[key] = *v;
    else values_.erase(key);
  }
}

void KeyValueStore::refresh() const {
  const std::string& f = where();
  if (f.empty()) {
    if (disk_) return;
    // Kept in memory: a folder the store may not write to still gives the progress it holds.
    disk_.emplace();
    if (!readOnlyFolder_.empty()) {
      LockedFolder folder(readOnlyFolder_, LockedFolder::Use::ReadOnly);
      if (folder.fd() >= 0) {
        DiskState d = readStore(folder, name_);
        if (d.untouchable.empty()) {
          disk_ = std::move(d.values);
        } else {
          trace("KeyValueStore:", name_, d.untouchable, "- using defaults");
          tellFileLeftAlone(d.untouchable);
        }
      }
    }
    overlayPending();
    return;
  }
  // The file as it is now; read again only when it is another file or has changed.
  if (disk_) {
    struct stat st {};
    if (::stat(path().c_str(), &st) == 0) {
      if (stampOf(st) == stamp_) return;
    } else if (errno == ENOENT && stamp_ == FileStamp{}) {
      return;  // still no file
    }
  }

  LockedFolder folder(f);
  if (folder.fd() < 0 && folder.error() != ENOENT) {
    return keepInMemory(cannotOpenFolder(f, folder.error()));
  } else if (folder.fd() < 0) {
    disk_.emplace();  // no folder (yet): nothing stored
    stamp_ = {};
  } else {
    DiskState d = readStore(folder, name_);
    if (!d.untouchable.empty()) return keepInMemory(d.untouchable + " (the file is left untouched)");
    disk_ = std::move(d.values);
    stamp_ = d.stamp;
  }
  overlayPending();
}

void KeyValueStore::keepInMemory(const std::string& why) const {
  warnMemoryOnly(why);
  folder_ = std::string();
  readOnlyFolder_.clear();
  failedSave_.clear();  // the warning above is the last word on saving
  // What was read stays, with the changes since on top.
  if (!disk_) disk_.emplace();
  stamp_ = {};
  overlayPending();
}

Value KeyValueStore::get(const std::string& key) const {
  refresh();
  auto it = values_.find(key);
  return it == values_.end() ? Value{} : it->second;
}

bool KeyValueStore::has(const std::string& key) const {
  refresh();
  return values_.count(key) != 0;
}

void KeyValueStore::set(const std::string& key, Value value) {
  refresh();
  values_[key] = value;
  pending_[key] = std::move(value);
}

void KeyValueStore::remove(const std::string& key) {
  refresh();
  values_.erase(key);
  pending_[key] = std::nullopt;
}

void KeyValueStore::clear() {
  refresh();
  values_.clear();
  pending_.clear();
  cleared_ = true;
}

std::vector<std::string> KeyValueStore::keys() const {
  refresh();
  std::vector<std::string> k;
  k.reserve(values_.size());
  for (const auto& [key, v] : values_) k.push_back(key);
  return k;
}

bool KeyValueStore::flush() {
  const std::string& f = where();
  if (f.empty()) {
    // Kept in memory only (the warning said so): the changes become what the store holds.
    refresh();
    disk_ = values_;
    pending_.clear();
    cleared_ = false;
    return false;
  }

  // A folder that can no longer be written to or listed (a file system turned read-only, rights taken away)
  // keeps the rest of the run in memory, as one found so at the start would.
  std::string why;
  if (!makeFolder(f, why).writable) {
    keepInMemory(why);
    return flush();
  }
  LockedFolder folder(f);
  if (folder.fd() < 0) {
    keepInMemory(cannotOpenFolder(f, folder.error()));
    return flush();
  }

  // The file as it is now, with this store's changes on top.
  DiskState d = readStore(folder, name_);
  if (!d.untouchable.empty()) {
    // Written over, that file's progress would be lost for good: from now on the values stay in memory.
    keepInMemory(d.untouchable + " (the file is left untouched)");
    return flush();
  }
  disk_ = d.values;
  stamp_ = d.stamp;
  overlayPending();
  const std::string text = textOf(values_);
  // Already stored as it stands: nothing to write, nothing to sync.
  FileStamp stamp = d.stamp;
  if (!(d.regular && d.text == text) && !replaceFile(folder, name_, text, stamp, why)) {
    saveFailed(why);
    return false;
  }
  disk_ = values_;
  stamp_ = stamp;
  pending_.clear();
  cleared_ = false;
  if (!failedSave_.empty()) {
    failedSave_.clear();
    tell("corvilane: progress is saved again in " + path());
  }
  return true;
}

void KeyValueStore::saveFailed(const std::string& why) {
  trace("KeyValueStore:", name_, "flush failed:", why);
  // One line for a whole run of failures; the last try at the end of the game says what it lost itself.
  if (failedSave_.empty() && !ending_)
    tell("corvilane: progress could not be saved: " + why + "; it will be tried again");
  failedSave_ = why;
}

void KeyValueStore::flushAtEnd() {
  if (pending_.empty() && !cleared_) return;  // nothing unsaved: nothing is written
  if (where().empty()) return;                // kept in memory: the warning said so when it began
  ending_ = true;
  const bool saved = flush();
  ending_ = false;
  // A store that turned memory-only just now has said so in its own warning.
  if (saved || where().empty()) return;
  tell("corvilane: the progress made since the last save that worked is lost: " + failedSave_);
}

void KeyValueStore::flushAllAtEnd() {
  for (auto& [n, store] : openStores()) store->flushAtEnd();
}

}  // namespace host
