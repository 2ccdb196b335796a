#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

#include "host/store.h"
#include "host/trace.h"
#include "../support/AccessOverride.h"

namespace fs = std::filesystem;
using host::KeyValueStore;
using host::Value;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/corvilane-store-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::setFolder(dir.path.string()); }
  // Forgets the loaded values and reads the file again, as a new run would.
  KeyValueStore& reopen() {
    KeyValueStore::setFolder(dir.path.string());
    return KeyValueStore::getLocal("config");
  }
  TempDir dir;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct ChildRun {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;
  std::string err;    // its standard error, with its trace lines
};

// Runs fn in a child process, so that environment changes and the once-a-run warning stay there, with its
// standard error (and trace lines) captured. The child is stopped after 10 s: a call that blocks shows as a
// failure, not as a hung test.
ChildRun inChild(const std::function<int()>& fn) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 2);
    ::close(fds[1]);
    ::alarm(10);
    host::setTraceSink([](const std::string& line) {
      std::fputs((line + "\n").c_str(), stderr);
      std::fflush(stderr);
    });
    const int rc = fn();
    std::fflush(stderr);
    _exit(rc);
  }
  ::close(fds[1]);
  ChildRun run;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.err.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

using testsupport::withoutAccessOverride;

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A fresh folder "store" in the given one, holding a config.json with the content.
fs::path freshStoreWith(const fs::path& dir, const std::string& content) {
  const fs::path store = dir / "store";
  fs::remove_all(store);
  fs::create_directory(store);
  std::ofstream(store / "config.json", std::ios::binary) << content;
  return store;
}

// What a run that kept its progress in memory leaves: one warning, saying why (STORE stands for the folder), and
// the folder with its one file as it was.
void expectWarnedOnceAndUntouched(const ChildRun& run, const fs::path& store, std::string why,
                                  const std::string& content) {
  why.replace(why.find("STORE"), 5, store.string());
  EXPECT_EQ(countOf(run.err, "corvilane: progress will not be saved: " + why), 1) << run.err;
  EXPECT_EQ(countOf(run.err, "will not be saved"), 1) << run.err;
  EXPECT_EQ(namesIn(store), std::vector<std::string>{"config.json"});
  EXPECT_EQ(readFile(store / "config.json"), content);
}

}  // namespace

TEST_F(StoreTest, EveryKindOfValueReadsBackWithItsTypeAfterAReload) {
  const std::vector<std::pair<std::string, Value>> cases = {
      {"null", std::monostate{}},
      {"flagTrue", true},
      {"flagFalse", false},
      {"zero", std::int64_t{0}},
      {"whole", std::int64_t{1}},
      {"negative", std::int64_t{-42}},
      {"int64Max", std::numeric_limits<std::int64_t>::max()},
      {"int64Min", std::numeric_limits<std::int64_t>::min()},
      {"realOne", 1.0},  // must not come back as the whole number 1
      {"realTenth", 0.1},
      {"realSum", 2.500000000000001},
      {"realTimer", 0.9999999999999999},
      {"realNegZero", -0.0},
      {"realHuge", 1.7976931348623157e308},
      {"realTiny", 4.9406564584124654e-324},
      {"realInf", std::numeric_limits<double>::infinity()},
      {"realNegInf", -std::numeric_limits<double>::infinity()},
      {"text", std::string("1")},
      {"textEmpty", std::string()},
      {"textUnicode", std::string("n\xC3\xA4in \"quoted\" \\ and\nnewline")},
  };
  auto& s = KeyValueStore::getLocal("config");
  for (const auto& [k, v] : cases) s.set(k, v);
  s.set("realNaN", std::nan(""));
  ASSERT_TRUE(s.flush());

  auto& r = reopen();
  for (const auto& [k, v] : cases) {
    SCOPED_TRACE(k);
    Value got = r.get(k);
    ASSERT_EQ(got.index(), v.index());
    if (auto* d = std::get_if<double>(&v)) {
      EXPECT_TRUE(sameBits(*d, std::get<double>(got))) << std::get<double>(got);
    } else {
      EXPECT_EQ(got, v);
    }
  }
  ASSERT_TRUE(std::holds_alternative<double>(r.get("realNaN")));
  EXPECT_TRUE(std::isnan(std::get<double>(r.get("realNaN"))));
  EXPECT_TRUE(r.has("null"));
  EXPECT_FALSE(r.has("absent"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(r.get("absent")));
}

TEST_F(StoreTest, RemoveClearAndOverwriteArePersistedByFlush) {
  auto& s = KeyValueStore::getLocal("config");
  s.set("a", std::int64_t{1});
  s.set("b", std::int64_t{2});
  s.set("a", std::string("again"));
  s.remove("b");
  ASSERT_TRUE(s.flush());
  auto& r = reopen();
  EXPECT_EQ(r.get("a"), Value(std::string("again")));
  EXPECT_FALSE(r.has("b"));
  r.clear();
  ASSERT_TRUE(r.flush());
  EXPECT_TRUE(reopen().keys().empty());
}

TEST_F(StoreTest, UnflushedWritesAreNotOnDisk) {
  auto& s = KeyValueStore::getLocal("config");
  s.set("LevelActive", std::int64_t{5});
  EXPECT_FALSE(fs::exists(s.path()));
  EXPECT_FALSE(reopen().has("LevelActive"));
}

TEST_F(StoreTest, AnUnreadableFileIsSetAsideTracedAndDefaultsAreUsed) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"truncated", "{\"LevelActive\": 7, \"soundVol"},
      {"not an object", "[1, 2, 3]"},
      {"binary junk", std::string("\x00\xff\xfe garbage", 12)},
      {"empty", ""},
      {"too large to be a store", std::string(2 << 20, ' ') + "{}"},
  };
  for (const auto& [label, content] : files) {
    SCOPED_TRACE(label);
    const fs::path file = dir.path / "config.json";
    { std::ofstream(file, std::ios::binary) << content; }
    host::TraceCapture capture;
    auto& s = reopen();
    EXPECT_TRUE(s.keys().empty());
    EXPECT_TRUE(capture.contains("set aside")) << (capture.lines().empty() ? "" : capture.lines().front());
    // The bad file is kept under another name with its content intact.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      if (e.path().filename().string().rfind("config.json.unreadable", 0) == 0) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, content);
        fs::remove(e.path());
        ++aside;
      }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(fs::exists(file));
    // And the store works again from the defaults.
    s.set("LevelActive", std::int64_t{2});
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reopen().get("LevelActive"), Value(std::int64_t{2}));
    fs::remove(file);
  }
}

// A store file the game may not open is a player's progress all the same: it is neither set aside nor written
// over, the run keeps its progress in memory, and the player is told once why nothing will be saved.
TEST_F(StoreTest, AFileThatCannotBeOpenedStaysAsItIsAndTheRunKeepsItsProgressInMemory) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path& file)> lockOut;  // false: not possible for this user
  };
  const Case cases[] = {
      {"mode 000", [](const fs::path& f) { return ::chmod(f.c_str(), 0) == 0; }},
      {"another user's file", [](const fs::path& f) { return ::chown(f.c_str(), 65534, 65534) == 0; }},
  };
  const std::string content = "{\n \"LevelActive\": 12,\n \"levelStars11\": 3\n}\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path store = dir.path / "store";
    fs::remove_all(store);
    fs::create_directory(store);
    const fs::path file = store / "config.json";
    { std::ofstream(file, std::ios::binary) << content; }
    ::chmod(file.c_str(), 0600);
    if (!c.lockOut(file)) continue;  // only root can give a file away
    const ChildRun run = inChild([&] {
      if (!withoutAccessOverride()) return 1;
      KeyValueStore::setFolder(store.string());
      auto& s = KeyValueStore::getLocal("config");
      if (s.has("LevelActive")) return 2;
      s.set("LevelActive", std::int64_t{2});
      if (s.flush()) return 3;  // claims to have saved
      s.set("levelStars1", std::int64_t{3});
      if (s.flush()) return 4;
      // The run goes on with what it played.
      return s.get("LevelActive") == Value(std::int64_t{2}) && s.get("levelStars1") == Value(std::int64_t{3}) ? 0 : 5;
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(countOf(run.err, "corvilane: progress will not be saved: the settings file " + file.string() +
                                   " cannot be opened: Permission denied"),
              1)
        << run.err;
    EXPECT_EQ(namesIn(store), std::vector<std::string>{"config.json"});
    ::chown(file.c_str(), ::getuid(), ::getgid());
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(readFile(file), content);
    // With its access mended the next run finds the progress where it was.
    KeyValueStore::setFolder(store.string());
    EXPECT_EQ(KeyValueStore::getLocal("config").get("LevelActive"), Value(std::int64_t{12}));
  }
}

// A data folder the game may not write to (as a file system turned read-only after a disk error leaves it) or
// may not list still gives the player's progress: its file is read by name, the run's changes stay in memory on
// top of it, nothing in the folder changes, and the player is told once why nothing will be saved. A file there
// that cannot be used cannot be set aside either: the player is told which file it is and what is wrong with it.
TEST_F(StoreTest, AFolderThatCannotBeWrittenToOrListedIsStillReadAndLeftAsItIs) {
  const std::string progress = "{\n \"LevelActive\": 12,\n \"levelStars1\": 3,\n \"levelStars2\": 2\n}\n";
  const auto fifo = [](const fs::path& file) {
    fs::remove(file);
    ::mkfifo(file.c_str(), 0600);
  };
  const auto huge = [](const fs::path& file) { fs::resize_file(file, KeyValueStore::kMaxFileBytes + 1); };
  const auto unreadable = [](const fs::path& file) { ::chmod(file.c_str(), 0); };
  struct Case {
    const char* what;
    mode_t mode;
    std::string content;
    std::string why;       // in the warning, after the folder's path
    std::string fileSays;  // what the player is told of the file, after its path; empty: nothing
    std::function<void(const fs::path&)> spoil = {};  // makes the file unusable
  };
  const Case cases[] = {
      {"no write permission", 0500, progress, "cannot write to STORE: Permission denied", ""},
      {"entered and written, not listed", 0300, progress, "cannot open the folder STORE: Permission denied", ""},
      {"entered only", 0100, progress, "cannot write to STORE: Permission denied", ""},
      {"a file that is not JSON", 0500, "{\"LevelActive\": 12, \"lev", "cannot write to STORE: Permission denied",
       " is not valid JSON"},
      {"a file that holds no object", 0500, "[12, 3, 2]", "cannot write to STORE: Permission denied",
       " does not hold an object"},
      {"a FIFO", 0500, progress, "cannot write to STORE: Permission denied", " is a FIFO", fifo},
      {"a file too large", 0500, progress, "cannot write to STORE: Permission denied",
       " is larger than " + std::to_string(KeyValueStore::kMaxFileBytes) + " bytes", huge},
      {"an unreadable file, not listed", 0300, progress, "cannot open the folder STORE: Permission denied",
       " cannot be opened: Permission denied", unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path store = freshStoreWith(dir.path, c.content);
    const fs::path file = store / "config.json";
    if (c.spoil) c.spoil(file);
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) && before.st_mode & S_IRUSR ? readFile(file) : "";
    ASSERT_EQ(::chmod(store.c_str(), c.mode), 0);
    const ChildRun run = inChild([&] {
      if (!withoutAccessOverride()) return 1;
      KeyValueStore::setFolder(store.string());
      auto& s = KeyValueStore::getLocal("config");
      const bool readBack = s.get("LevelActive") == Value(std::int64_t{12}) &&
                            s.get("levelStars1") == Value(std::int64_t{3}) &&
                            s.get("levelStars2") == Value(std::int64_t{2});
      const bool readsBack = c.fileSays.empty();
      if (readsBack ? !readBack : !s.keys().empty()) return 2;
      s.set("LevelActive", std::int64_t{13});
      if (s.flush()) return 3;  // claims to have saved
      s.set("levelStars12", std::int64_t{1});
      if (s.flush()) return 4;
      if (s.get("LevelActive") != Value(std::int64_t{13}) || s.get("levelStars12") != Value(std::int64_t{1})) return 5;
      if (readsBack && s.get("levelStars2") != Value(std::int64_t{2})) return 6;
      return s.path().empty() ? 0 : 7;
    });
    ::chmod(store.c_str(), 0700);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string why = c.why;
    why.replace(why.find("STORE"), 5, store.string());
    EXPECT_EQ(countOf(run.err, "corvilane: progress will not be saved: " + why), 1) << run.err;
    EXPECT_EQ(countOf(run.err, "will not be saved"), 1) << run.err;
    if (c.fileSays.empty()) {
      EXPECT_EQ(countOf(run.err, "corvilane: the settings file"), 0) << run.err;
    } else {
      EXPECT_EQ(countOf(run.err, "corvilane: the settings file " + file.string() + c.fileSays +
                                     ", so the game starts from the defaults; the file is left as it is\n"),
                1)
          << run.err;
    }
    // The folder and the file as they were.
    EXPECT_EQ(namesIn(store), std::vector<std::string>{"config.json"});
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    if (!bytes.empty()) {
      EXPECT_EQ(readFile(file), bytes);
    }
  }
}

// A store whose file or folder stops being usable while the game runs keeps what it had read, with the run's
// changes on top, and says once that nothing more will be saved.
TEST_F(StoreTest, AStoreThatTurnsMemoryOnlyDuringTheRunKeepsWhatItHadRead) {
  const std::string content = "{\n \"LevelActive\": 12,\n \"levelStars1\": 3\n}\n";
  struct Case {
    const char* what;
    bool file;  // the file's mode is taken away, else the folder's
    mode_t mode;
    std::string why;  // in the warning, after the folder's path
  };
  const Case cases[] = {
      {"the file made unreadable", true, 0, "the settings file STORE/config.json cannot be opened: Permission denied"},
      {"the folder made read-only", false, 0500, "cannot write to STORE: Permission denied"},
      {"the folder made unlistable", false, 0300, "cannot open the folder STORE: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path store = freshStoreWith(dir.path, content);
    const fs::path file = store / "config.json";
    const fs::path lockedOut = c.file ? file : store;
    const ChildRun run = inChild([&] {
      if (!withoutAccessOverride()) return 1;
      KeyValueStore::setFolder(store.string());
      auto& s = KeyValueStore::getLocal("config");
      if (s.get("LevelActive") != Value(std::int64_t{12})) return 2;
      if (::chmod(lockedOut.c_str(), c.mode) != 0) return 3;
      for (std::int64_t stars = 1; stars <= 2; ++stars) {
        s.set("levelStars2", stars);
        if (s.flush()) return 4;  // claims to have saved
        if (s.get("LevelActive") != Value(std::int64_t{12}) || s.get("levelStars1") != Value(std::int64_t{3}) ||
            s.get("levelStars2") != Value(stars))
          return 5;
      }
      return 0;
    });
    ::chmod(store.c_str(), 0700);
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expectWarnedOnceAndUntouched(run, store, c.why, content);
  }
}

// Writes past this many bytes fail with EFBIG in this process, as they would on a full disk; SIGXFSZ is ignored
// so that the write returns its error. Run it in a child process.
bool limitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = bytes;
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
bool liftFileSizeLimit() { return limitFileSize(RLIM_INFINITY); }

// A save that cannot be written (here: a file size limit, as a full disk or a quota would do) leaves the file
// and the folder as they were, keeps its changes, and says so once for a whole run of failures; the next save
// that can write writes everything pending, and says that progress is saved again.
TEST_F(StoreTest, AFailedSaveIsSaidOnceLeavesTheFileAndIsWrittenByTheNextSaveThatWorks) {
  const std::string content = "{\n \"LevelActive\": 12,\n \"levelStars1\": 3\n}\n";
  const fs::path store = freshStoreWith(dir.path, content);
  const fs::path file = store / "config.json";
  const ChildRun run = inChild([&] {
    KeyValueStore::setFolder(store.string());
    auto& s = KeyValueStore::getLocal("config");
    if (s.get("LevelActive") != Value(std::int64_t{12})) return 1;
    if (!limitFileSize(8)) return 2;
    for (std::int64_t level = 2; level <= 4; ++level) {
      s.set("levelStars" + std::to_string(level), std::int64_t{3});
      if (s.flush()) return 3;  // claims to have saved
    }
    if (readFile(file) != content || namesIn(store) != std::vector<std::string>{"config.json"}) return 4;
    for (std::int64_t level = 1; level <= 4; ++level)
      if (s.get("levelStars" + std::to_string(level)) != Value(std::int64_t{3})) return 5;
    if (!liftFileSizeLimit()) return 6;
    s.set("LevelActive", std::int64_t{13});
    return s.flush() ? 0 : 7;
  });
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(countOf(run.err, "corvilane: progress could not be saved: cannot write " + file.string() +
                                 ": File too large; it will be tried again\n"),
            1)
      << run.err;
  EXPECT_EQ(countOf(run.err, "could not be saved"), 1) << run.err;
  EXPECT_EQ(countOf(run.err, "corvilane: progress is saved again in " + file.string() + "\n"), 1) << run.err;
  EXPECT_EQ(namesIn(store), std::vector<std::string>{"config.json"});
  KeyValueStore::setFolder(store.string());
  auto& s = KeyValueStore::getLocal("config");
  EXPECT_EQ(s.get("LevelActive"), Value(std::int64_t{13}));
  for (std::int64_t level = 1; level <= 4; ++level)
    EXPECT_EQ(s.get("levelStars" + std::to_string(level)), Value(std::int64_t{3}));
}

// The lines of a standard error meant for the player (not the trace lines), after the marker line when given.
std::string playerLines(const std::string& err, const std::string& after = "") {
  std::string lines;
  const size_t marker = after.empty() ? std::string::npos : err.find(after + "\n");
  std::istringstream in(marker == std::string::npos ? err : err.substr(marker + after.size() + 1));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("corvilane: ", 0) == 0) lines += line + "\n";
  return lines;
}

// When the run ends, what failed saves left unsaved is written if it can be, and said to be lost if not; a run
// with nothing unsaved writes and says nothing, and a store kept in memory has already said all there is.
TEST_F(StoreTest, TheEndOfTheRunWritesWhatFailedSavesLeftOrSaysItIsLost) {
  const std::string content = "{\n \"LevelActive\": 12\n}\n";
  enum class Run { FailsThenRoom, FailsToTheEnd, NothingPending, InMemory };
  struct Case {
    const char* what;
    Run run;
    bool written;         // the file holds the run's change afterwards
    std::string atTheEnd;  // what the player is told as the run ends (STORE stands for the folder)
  };
  const Case cases[] = {
      {"a failed save, then room again", Run::FailsThenRoom, true,
       "corvilane: progress is saved again in STORE/config.json\n"},
      {"every save failing", Run::FailsToTheEnd, false,
       "corvilane: the progress made since the last save that worked is lost: cannot write STORE/config.json: File "
       "too large\n"},
      {"nothing pending", Run::NothingPending, true, ""},
      {"a folder it may not write to", Run::InMemory, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path store = freshStoreWith(dir.path, content);
    const fs::path file = store / "config.json";
    if (c.run == Run::InMemory) ::chmod(store.c_str(), 0500);
    const ChildRun run = inChild([&] {
      if (!withoutAccessOverride()) return 1;
      KeyValueStore::setFolder(store.string());
      auto& s = KeyValueStore::getLocal("config");
      const bool failing = c.run == Run::FailsThenRoom || c.run == Run::FailsToTheEnd;
      if (failing && !limitFileSize(8)) return 2;
      s.set("LevelActive", std::int64_t{13});
      if (s.flush() != (c.run == Run::NothingPending)) return 3;
      if (c.run == Run::FailsThenRoom && !liftFileSizeLimit()) return 4;
      // Where nothing should be written, a write would fail and say so.
      if (!failing && !limitFileSize(8)) return 5;
      std::fputs("-- the end\n", stderr);
      KeyValueStore::flushAllAtEnd();
      return 0;
    });
    ::chmod(store.c_str(), 0700);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string atTheEnd = c.atTheEnd;
    if (const size_t at = atTheEnd.find("STORE"); at != std::string::npos) atTheEnd.replace(at, 5, store.string());
    EXPECT_EQ(playerLines(run.err, "-- the end"), atTheEnd) << run.err;
    EXPECT_EQ(countOf(run.err, "could not be saved"), c.atTheEnd.empty() ? 0 : 1) << run.err;
    EXPECT_EQ(countOf(run.err, "will not be saved"), c.run == Run::InMemory ? 1 : 0) << run.err;
    EXPECT_EQ(namesIn(store), std::vector<std::string>{"config.json"});
    KeyValueStore::setFolder(store.string());
    EXPECT_EQ(KeyValueStore::getLocal("config").get("LevelActive"), Value(std::int64_t{c.written ? 13 : 12}));
    if (!c.written) {
      EXPECT_EQ(readFile(file), content);
    }
  }
}

// Whenever a file is set aside, the standard error names the copy that was kept.
TEST_F(StoreTest, ASetAsideFileIsNamedOnTheStandardErrorWithItsKeptCopy) {
  const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
      {"not JSON", [](const fs::path& f) { std::ofstream(f) << "{\"LevelActive\": 7, \"sound"; }},
      {"not an object", [](const fs::path& f) { std::ofstream(f) << "[1, 2]"; }},
      {"too large", [](const fs::path& f) { std::ofstream(f) << std::string(2 << 20, ' ') << "{}"; }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    const fs::path store = dir.path / "store";
    fs::remove_all(store);
    fs::create_directory(store);
    make(store / "config.json");
    const ChildRun run = inChild([&] {
      KeyValueStore::setFolder(store.string());
      return KeyValueStore::getLocal("config").keys().empty() ? 0 : 1;
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> names = namesIn(store);
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(names.front().rfind("config.json.unreadable-", 0), 0u) << names.front();
    EXPECT_EQ(countOf(run.err, "corvilane: the settings file " + (store / "config.json").string()), 1) << run.err;
    EXPECT_EQ(countOf(run.err, "the file is kept as " + (store / names.front()).string() + "\n"), 1) << run.err;
  }
}

TEST_F(StoreTest, FlushLeavesNoTemporaryFileAndReplacesTheOldOne) {
  auto& s = KeyValueStore::getLocal("config");
  for (int i = 0; i < 3; ++i) {
    s.set("n", std::int64_t{i});
    ASSERT_TRUE(s.flush());
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"config.json"});
  EXPECT_EQ(reopen().get("n"), Value(std::int64_t{2}));
}

// A flush that would write the committed text again leaves the file alone; any change, or a file gone from
// under the store, is written (and synced) as before.
TEST_F(StoreTest, FlushRewritesTheFileOnlyWhenItsContentChanges) {
  auto& s = KeyValueStore::getLocal("config");
  const fs::path file = dir.path / "config.json";
  // A rewrite renames a new file over the old one, so the file's inode tells whether it was written.
  auto inode = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  s.set("GameScore", std::int64_t{0});
  ASSERT_TRUE(s.flush());
  const long long first = inode();
  ASSERT_NE(first, -1);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool rewritten;
  };
  const Step steps[] = {
      {"same value again", [&] { s.set("GameScore", std::int64_t{0}); }, false},
      {"after a reload, same values", [&] { reopen().set("GameScore", std::int64_t{0}); }, false},
      {"a changed value", [&] { s.set("GameScore", std::int64_t{5}); }, true},
      {"the same number as a real", [&] { s.set("GameScore", 5.5); }, true},
      {"a new key", [&] { s.set("LevelActive", std::int64_t{1}); }, true},
      {"a removed key", [&] { s.remove("LevelActive"); }, true},
      {"the file deleted from under the store, then the same value",
       [&] {
         fs::remove(file);
         s.set("GameScore", 5.5);
       },
       true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const long long before = inode();
    ASSERT_TRUE(s.flush());
    const long long after = inode();
    ASSERT_NE(after, -1);
    EXPECT_EQ(after != before, step.rewritten);
  }
  EXPECT_EQ(reopen().get("GameScore"), Value(5.5));
  EXPECT_FALSE(reopen().has("LevelActive"));
}

TEST_F(StoreTest, FlushIntoAFolderThatCannotBeMadeFailsAndKeepsTheValuesInMemory) {
  { std::ofstream(dir.path / "file") << "x"; }
  KeyValueStore::setFolder((dir.path / "file" / "store").string());
  auto& s = KeyValueStore::getLocal("config");
  s.set("x", true);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(s.path(), "");
  EXPECT_EQ(s.get("x"), Value(true));
}

// A folder removed while the game runs is made again by the next write.
TEST_F(StoreTest, FlushIntoAFolderRemovedMeanwhileMakesItAgain) {
  KeyValueStore::setFolder((dir.path / "store").string());
  auto& s = KeyValueStore::getLocal("config");
  s.set("a", std::int64_t{1});
  ASSERT_TRUE(s.flush());
  fs::remove_all(dir.path / "store");
  s.set("b", std::int64_t{2});
  ASSERT_TRUE(s.flush());
  KeyValueStore::setFolder((dir.path / "store").string());
  EXPECT_FALSE(s.has("a"));
  EXPECT_EQ(s.get("b"), Value(std::int64_t{2}));
}

TEST(StoreDefaultFolder, FollowsXdgDataHome) {
  TempDir xdg;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A child process, so the environment change stays here.
    setenv("XDG_DATA_HOME", xdg.path.c_str(), 1);
    KeyValueStore::setFolder("");  // the stores this process opened before follow the default again
    auto& s = KeyValueStore::getLocal("config");
    s.set("k", std::int64_t{1});
    const bool ok = s.flush() && fs::path(s.path()).parent_path().parent_path() == xdg.path;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(xdg.path / "corvilane" / "config.json"));
}

// The default folder follows the XDG rule and is made private.
TEST(StoreDefaultFolder, IsTheXdgDataFolderMadeWithModeSevenHundred) {
  struct Case {
    const char* what;
    const char* xdg;   // nullptr: unset; "ABS": the test's own absolute folder
    const char* home;  // likewise
    const char* expected;  // below the test's folder
  };
  const Case cases[] = {
      {"an absolute XDG_DATA_HOME", "ABS/xdg", "ABS/home", "xdg/corvilane"},
      {"XDG_DATA_HOME unset: HOME's .local/share", nullptr, "ABS/home", "home/.local/share/corvilane"},
      {"XDG_DATA_HOME empty", "", "ABS/home", "home/.local/share/corvilane"},
      {"XDG_DATA_HOME relative", "xdg", "ABS/home", "home/.local/share/corvilane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    auto absolute = [&](const char* v) { return std::string(v).replace(0, 3, root.path.string()); };
    const ChildRun run = inChild([&] {
      if (c.xdg == nullptr) {
        ::unsetenv("XDG_DATA_HOME");
      } else {
        ::setenv("XDG_DATA_HOME", std::string(c.xdg).rfind("ABS", 0) == 0 ? absolute(c.xdg).c_str() : c.xdg, 1);
      }
      ::setenv("HOME", absolute(c.home).c_str(), 1);
      KeyValueStore::setFolder("");
      auto& s = KeyValueStore::getLocal("config");
      s.set("k", std::int64_t{1});
      return s.flush() ? 0 : 1;
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path folder = root.path / c.expected;
    EXPECT_TRUE(fs::is_regular_file(folder / "config.json"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

// With no usable data folder the store keeps its values for the run, says once why they are not saved, and
// touches nothing else: not a config.json in the working directory, not a file XDG_DATA_HOME names.
TEST(StoreDefaultFolder, WithoutAUsableFolderKeepsValuesInMemoryWarnsOnceAndTouchesNothing) {
  struct Case {
    const char* what;
    const char* xdg;  // "FILE": a regular file of the test's; nullptr: unset
    const char* home;
    const char* why;  // in the warning
  };
  const Case cases[] = {
      {"relative XDG_DATA_HOME, no HOME", "data", nullptr, "HOME is not set"},
      {"empty XDG_DATA_HOME, empty HOME", "", "", "HOME is empty"},
      {"no XDG_DATA_HOME, relative HOME", nullptr, "home", "HOME is \"home\", not an absolute path"},
      {"XDG_DATA_HOME naming a file", "FILE", nullptr, "cannot make the folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir cwd;
    const std::string sentinel = "{\"LevelActive\": 9}";
    { std::ofstream(cwd.path / "config.json") << sentinel; }
    { std::ofstream(cwd.path / "FILE") << "a file"; }
    const ChildRun run = inChild([&] {
      if (::chdir(cwd.path.c_str()) != 0) return 10;
      if (c.xdg == nullptr) {
        ::unsetenv("XDG_DATA_HOME");
      } else {
        ::setenv("XDG_DATA_HOME", std::string(c.xdg) == "FILE" ? (cwd.path / "FILE").c_str() : c.xdg, 1);
      }
      if (c.home == nullptr) ::unsetenv("HOME");
      else ::setenv("HOME", c.home, 1);
      KeyValueStore::setFolder("");
      auto& s = KeyValueStore::getLocal("config");
      if (s.has("LevelActive")) return 11;  // the working directory's file was read
      for (std::int64_t level = 2; level <= 4; ++level) {
        s.set("LevelActive", level);
        if (s.flush()) return 12;  // claims to have saved
      }
      // Another store of the same run warns no more.
      return KeyValueStore::getLocal("other").path().empty() ? 0 : 13;
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(countOf(run.err, "progress will not be saved"), 1) << run.err;
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    EXPECT_EQ(namesIn(cwd.path), (std::vector<std::string>{"FILE", "config.json"}));
    EXPECT_EQ(readFile(cwd.path / "config.json"), sentinel);
    EXPECT_EQ(readFile(cwd.path / "FILE"), "a file");
  }
}

TEST_F(StoreTest, AValueOfUnknownKindDropsOnlyThatKey) {
  { std::ofstream(dir.path / "config.json") << R"({"LevelActive": 5, "list": [1, 2], "levelStars3": 2,
      "object": {"a": 1}, "real": {"real": "bogus"}, "soundVolume": 0})"; }
  host::TraceCapture capture;
  auto& s = reopen();
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"LevelActive", "levelStars3", "soundVolume"}));
  EXPECT_EQ(s.get("LevelActive"), Value(std::int64_t{5}));
  for (const char* key : {"\"list\"", "\"object\"", "\"real\""}) EXPECT_TRUE(capture.contains(key)) << key;
  EXPECT_FALSE(capture.contains("set aside"));
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"config.json"});
  // The next write keeps the good keys.
  s.set("musicVolume", std::int64_t{1});
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(reopen().keys(), (std::vector<std::string>{"LevelActive", "levelStars3", "musicVolume", "soundVolume"}));
}

// A FIFO, a device or a link to one in place of the store file is set aside without being opened for reading,
// so start-up never blocks on it; a link is moved away itself, and what it points to is left as it is.
TEST_F(StoreTest, AFileThatIsNotARegularFileIsSetAsideWithoutBlocking) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> make;
  };
  const fs::path fifo = dir.path / "fifo";
  const Case cases[] = {
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
      {"a link to a FIFO",
       [&](const fs::path& f) {
         ::mkfifo(fifo.c_str(), 0600);
         fs::create_symlink(fifo, f);
       }},
      {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a sparse file of 4 GiB", [](const fs::path& f) {
         std::ofstream(f).close();
         fs::resize_file(f, std::uintmax_t{4} << 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path store = dir.path / "store";
    fs::remove_all(store);
    fs::remove(fifo);
    fs::create_directory(store);
    c.make(store / "config.json");
    const ChildRun run = inChild([&] {
      KeyValueStore::setFolder(store.string());
      auto& s = KeyValueStore::getLocal("config");
      if (!s.keys().empty()) return 1;
      s.set("LevelActive", std::int64_t{3});
      return s.flush() ? 0 : 2;
    });
    EXPECT_EQ(run.signal, 0) << "blocked or crashed";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(countOf(run.err, "set aside"), 1) << run.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store / "config.json")));
    EXPECT_EQ(readFile(store / "config.json"), "{\n \"LevelActive\": 3\n}\n");
    EXPECT_EQ(namesIn(store).size(), 2u);
    // What a link pointed to is still there as it was.
    EXPECT_EQ(fs::exists(fs::symlink_status(fifo)), fs::is_fifo(fifo));
  }
}

// Links planted in the folder, at the store file or at the names of temporary files, never lead a write to the
// file they point to.
TEST_F(StoreTest, WritesNeverGoThroughALink) {
  const fs::path store = dir.path / "store";
  const fs::path victim = dir.path / "victim";
  const std::string victimText = "the player's own file\n";
  struct Case {
    const char* what;
    const char* linkName;
    bool plantedAfterStart;
  };
  const Case cases[] = {
      {"the store file", "config.json", false},
      {"the old temporary name, left from an earlier run", "config.json.tmp", false},
      {"the old temporary name, planted while running", "config.json.tmp", true},
      {"a temporary name of this process, planted while running", "config.json.tmp-PID-1-0000000000000000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(store);
    fs::create_directory(store);
    { std::ofstream(victim, std::ios::trunc) << victimText; }
    std::string linkName = c.linkName;
    if (auto at = linkName.find("PID"); at != std::string::npos) linkName.replace(at, 3, std::to_string(::getpid()));
    if (!c.plantedAfterStart) fs::create_symlink(victim, store / linkName);
    KeyValueStore::setFolder(store.string());
    auto& s = KeyValueStore::getLocal("config");
    s.set("LevelActive", std::int64_t{2});
    if (c.plantedAfterStart) fs::create_symlink(victim, store / linkName);
    for (std::int64_t n = 1; n <= 3; ++n) {
      s.set("GameScore", n);
      ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(readFile(victim), victimText);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store / "config.json")));
    KeyValueStore::setFolder(store.string());
    EXPECT_EQ(KeyValueStore::getLocal("config").get("GameScore"), Value(std::int64_t{3}));
  }
}

TEST_F(StoreTest, LeftoverTemporaryFilesAreRemovedAtStart) {
  const fs::path store = dir.path / "store";
  fs::create_directory(store);
  for (const char* name : {"config.json.tmp", "config.json.tmp-4242-7-00ff00ff00ff00ff", "config.json",
                           "config.json.unreadable-1700000000", "other.json.tmp-1-1-1"})
    std::ofstream(store / name) << "{}";
  KeyValueStore::setFolder(store.string());
  EXPECT_TRUE(KeyValueStore::getLocal("config").keys().empty());
  EXPECT_EQ(namesIn(store),
            (std::vector<std::string>{"config.json", "config.json.unreadable-1700000000", "other.json.tmp-1-1-1"}));
}

// Each store writes its own changes onto what the file holds at that moment, and reads what the other wrote.
TEST_F(StoreTest, TwoStoresOnOneFolderKeepBothWritersKeys) {
  { std::ofstream(dir.path / "config.json") << R"({"LevelActive": 4, "levelStars1": 3, "musicVolume": 1})"; }
  KeyValueStore first("config", dir.path.string());
  KeyValueStore second("config", dir.path.string());
  ASSERT_EQ(first.get("LevelActive"), Value(std::int64_t{4}));
  ASSERT_EQ(second.get("LevelActive"), Value(std::int64_t{4}));

  first.set("LevelActive", std::int64_t{5});
  first.set("levelStars4", std::int64_t{2});
  second.set("musicVolume", std::int64_t{0});
  second.remove("levelStars1");
  ASSERT_TRUE(first.flush());
  EXPECT_EQ(second.get("LevelActive"), Value(std::int64_t{5}));  // seen before the second one writes
  ASSERT_TRUE(second.flush());
  EXPECT_FALSE(first.has("levelStars1"));

  const std::map<std::string, Value> expected = {{"LevelActive", std::int64_t{5}},
                                                 {"levelStars4", std::int64_t{2}},
                                                 {"musicVolume", std::int64_t{0}}};
  auto& r = reopen();
  EXPECT_EQ(r.keys().size(), expected.size());
  for (const auto& [key, value] : expected) EXPECT_EQ(r.get(key), value) << key;
}

// Two processes writing at the same time: the lock keeps each write from landing on a file the other is about
// to replace.
TEST_F(StoreTest, TwoProcessesWritingAtOnceLoseNoKey) {
  constexpr int kWrites = 150;
  const std::string folder = dir.path.string();
  auto writer = [&](const std::string& prefix) {
    return [folder, prefix] {
      KeyValueStore s("config", folder);
      for (int i = 0; i < kWrites; ++i) {
        s.set(prefix + std::to_string(i), std::int64_t{i});
        if (!s.flush()) return 1;
      }
      return 0;
    };
  };
  pid_t pids[2];
  const std::string prefixes[2] = {"a", "b"};
  for (int w = 0; w < 2; ++w) {
    pids[w] = ::fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) _exit(writer(prefixes[w])());
  }
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto& s = reopen();
  for (const std::string& prefix : prefixes)
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(s.get(prefix + std::to_string(i)), Value(std::int64_t{i})) << prefix << i;
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"config.json"});
}
