#pragma once
// KeyValueStore: a named persistent map of typed values, kept as a JSON file in the user's data
// folder. flush() writes a temporary file, syncs it and renames it over the old one, so a crash at
// any moment leaves either the old or the new store; the folder is synced after the rename, so a
// flushed write survives a power cut too. A flush whose text equals the file's writes nothing.
// An unreadable file is set aside under another name, traced, and the store starts empty (the
// readers' defaults apply).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

// null, flag, whole number, real, text
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class KeyValueStore {
 public:
  // The store of that name, loaded from disk on first use ("config" is the game's one store).
  static KeyValueStore& getLocal(const std::string& name);
  // Where the store files live (NAME.json). Defaults to SDL_GetPrefPath("", "corvilane"), so
  // XDG_DATA_HOME moves it. Setting it reloads every open store from the new folder (references
  // stay valid). An empty path restores the default.
  static void setFolder(const std::string& path);
  static std::string folder();

  const std::string& name() const { return name_; }
  std::string path() const;

  // The stored value, or null (std::monostate) when the key is absent.
  Value get(const std::string& key) const;
  bool has(const std::string& key) const;
  void set(const std::string& key, Value value);
  void remove(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;

  // Writes the store to disk durably; false (and a trace line) when it could not.
  bool flush();

  explicit KeyValueStore(std::string name, std::string folder);

 private:
  void load();

  std::string name_;
  std::string folder_;
  std::map<std::string, Value> values_;
  // The text of the store file as last read or committed (none when there is no file of ours): a flush that
  // would write the same text again leaves the file as it is.
  std::optional<std::string> committed_;
};

}  // namespace host
