// A writer flushing the store in a loop is killed with SIGKILL at random moments; every time, the
// store on disk must be complete and readable: the old or the new version, never a mix or a wreck.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "host/store.h"
#include "host/trace.h"

namespace fs = std::filesystem;
using host::KeyValueStore;
using host::Value;

namespace {
constexpr int kKeys = 40;

[[noreturn]] void writerLoop(const std::string& folder) {
  KeyValueStore::setFolder(folder);
  auto& s = KeyValueStore::getLocal("config");
  std::int64_t n = 0;
  const Value stored = s.get("generation");
  if (auto* v = std::get_if<std::int64_t>(&stored)) n = *v;
  for (;;) {
    ++n;
    for (int k = 0; k < kKeys; ++k) s.set("key" + std::to_string(k), n);
    s.set("padding", std::string(4000 + static_cast<size_t>(n % 97), 'x'));
    s.set("real", static_cast<double>(n) / 3.0);
    s.set("generation", n);
    s.flush();
  }
}
}  // namespace

TEST(StoreCrash, KilledWriterAlwaysLeavesACompleteStore) {
  char tmpl[] = "/tmp/corvilane-crash-XXXXXX";
  const std::string folder = mkdtemp(tmpl);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(2000, 60000);

  std::int64_t last = 0;
  int sawData = 0;
  for (int round = 0; round < 50; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writerLoop(folder);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    host::TraceCapture capture;
    KeyValueStore::setFolder(folder);  // read it again from disk
    auto& s = KeyValueStore::getLocal("config");
    ASSERT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines().front();
    if (!s.has("generation")) {
      ASSERT_TRUE(s.keys().empty()) << "round " << round << ": a partial store";
      continue;  // killed before the first flush finished
    }
    ++sawData;
    const std::int64_t n = std::get<std::int64_t>(s.get("generation"));
    ASSERT_GE(n, last) << "round " << round << ": the store went back in time";
    last = n;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(s.get("key" + std::to_string(k)), Value(n)) << "round " << round << " key " << k;
    ASSERT_EQ(s.get("padding"), Value(std::string(4000 + static_cast<size_t>(n % 97), 'x')));
    ASSERT_EQ(s.get("real"), Value(static_cast<double>(n) / 3.0));
  }
  EXPECT_GT(sawData, 25);
  EXPECT_GT(last, 50);
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos);
  fs::remove_all(folder);
}
