#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "host/store.h"
#include "host/trace.h"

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
      {"unknown value kind", "{\"LevelActive\": [1, 2]}"},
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
      {"the file deleted from under the store", [&] { fs::remove(file); }, true},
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

TEST_F(StoreTest, FlushIntoAnUnwritableFolderFailsAndSaysSo) {
  KeyValueStore::setFolder("/proc/corvilane-no-such-folder");
  auto& s = KeyValueStore::getLocal("config");
  s.set("x", true);
  host::TraceCapture capture;
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(capture.contains("flush failed"));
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
