#pragma once
// KeyValueStore: a named persistent map of typed values, kept as a JSON file (NAME.json) in the game's own data
// folder: $XDG_DATA_HOME/corvilane, else $HOME/.local/share/corvilane, made with mode 0700 when missing. When no
// such folder can be had, the store keeps its values in memory for the run and says so once on the standard error.
// A folder that is there but may not be written to or listed (a read-only file system, its rights taken away) is
// still read: its file, looked up by name, gives the values, and the changes stay in memory on top of them; nothing
// in that folder is created, renamed or written. A folder that turns so during the run does the same from then on.
//
// The file is the store: a read sees what the file holds now (it is read again whenever it has changed), and
// flush() writes only the keys changed since the last flush onto what the file holds at that moment, under an
// exclusive lock on the folder, so two programs sharing the folder keep each other's keys. Several changes
// flushed together land in one write. A write goes to a fresh temporary file of a unique name (created
// exclusively, never through a link), which is synced and renamed over the old file, and then the folder is
// synced: a crash at any moment leaves the old or the new store, and a flushed write survives a power cut.
// Temporary files left by a killed run are removed when the folder is first used.
//
// The file is read only when it is a regular file of at most kMaxFileBytes; anything else (a FIFO, a device, a
// link to one, a huge file) and a file that is not a JSON object is set aside under another name, traced, named on
// the standard error with the name it is kept under, and the store starts empty (the readers' defaults apply). A
// file that is there but cannot be opened or read (no access to it, an I/O error) is never set aside nor written
// over: the store keeps its values in memory for the rest of the run, as without a folder. In a folder the store
// may not write to, no file is set aside: a file it cannot use is named on the standard error with its problem,
// and left as it is. A key whose value is not a plain value is dropped, traced, and the other keys are kept.
//
// A write that fails (a full disk, a quota, a file size limit, an I/O error) leaves the file as it was and no
// temporary file behind; its changes stay pending for the next flush. The standard error says so once for a run
// of failures ("progress could not be saved: ...; it will be tried again") and once more when a flush works again.
// When the game ends, flushAllAtEnd() tries the pending changes once more, and says what is lost when that fails.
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
  static constexpr std::int64_t kMaxFileBytes = 1 << 20;

  // The store of that name ("config" is the game's one store); its file is read on first use.
  static KeyValueStore& getLocal(const std::string& name);
  // Where the store files live. An empty path restores the default folder. Every open store forgets its
  // values and unflushed changes and reads its file again on next use (references stay valid); nothing on disk
  // is touched until then.
  static void setFolder(const std::string& path);
  // The folder in use, made when missing; empty when the values are kept in memory only.
  static std::string folder();

  const std::string& name() const { return name_; }
  // The store's file; empty when the values are kept in memory only.
  std::string path() const;

  // The stored value, or null (std::monostate) when the key is absent.
  Value get(const std::string& key) const;
  bool has(const std::string& key) const;
  // Changes in memory, committed by the next flush().
  void set(const std::string& key, Value value);
  void remove(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;

  // Commits the changes made since the last flush in one durable write; false (and a trace line) when it could
  // not, and false when the values are kept in memory only. Changes that could not be written stay pending; a
  // folder found no longer writable or listable turns the store memory-only instead.
  bool flush();
  // The last try of a run that is ending: changes still pending (a flush failed) are flushed once more, and when
  // that fails as well the standard error says that they are lost, and why. Nothing is written, and nothing
  // said, when nothing is pending or the values are kept in memory only.
  void flushAtEnd();
  // flushAtEnd() for every store of getLocal.
  static void flushAllAtEnd();

  // A store of its own on the given folder, apart from the shared ones of getLocal (an empty folder: the one
  // setFolder set when this store is first used, else the default one).
  KeyValueStore(std::string name, std::string folder);
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Which file was read: device, inode, size and modification time (all -1: no file).
  struct FileStamp {
    std::int64_t dev = -1, ino = -1, size = -1, mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
  };

 private:
  // Forgets everything read and every pending change.
  void reset();
  // The folder this store uses, resolved on first use (empty: memory only).
  const std::string& where() const;
  // Reads the file again when it changed since it was last read.
  void refresh() const;
  // values_ = the file's values with the pending changes on top.
  void overlayPending() const;
  // From now on the values stay in memory (the warning says why), those read so far with the changes on top; the
  // file is not touched again in this run.
  void keepInMemory(const std::string& why) const;
  // Traces a failed write, and tells the player at the first of a run of failures.
  void saveFailed(const std::string& why);

  std::string name_;
  // The folder given at construction; empty: the shared setting (setFolder, else the default).
  std::string requestedFolder_;
  mutable std::optional<std::string> folder_;
  // A folder that is there but may not be written to or listed: its file is read once, and the values stay in
  // memory (folder_ is then empty).
  mutable std::string readOnlyFolder_;
  // What the file held when last read or written (in memory only: what was flushed), and which file that was.
  mutable std::optional<std::map<std::string, Value>> disk_;
  mutable FileStamp stamp_;
  mutable std::map<std::string, Value> values_;
  // Changes since the last flush: a value, or none for a removed key; cleared_ when clear() came first.
  std::map<std::string, std::optional<Value>> pending_;
  bool cleared_ = false;
  // Why the latest flush could not write (empty: it could, or none failed); the next one that can says so.
  mutable std::string failedSave_;
  // Set during flushAtEnd: a failure is not promised another try.
  bool ending_ = false;
};

}  // namespace host
