// Stored progress of the real game: played without any usable data folder, and written by a game that is killed
// in the middle of its finishes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/AccessOverride.h"
#include "GameRun.h"
#include "RecordedPlay.h"
#include "engine/Config.h"
#include "engine/SoundEngine.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/screens/LevelFinishInfo.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using e2e::GameRun;
namespace at = e2e::at;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// How often the text holds what.
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The names of the folder's entries.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

// The whole check, run in a process of its own (the environment and the standard error are changed): returns 0
// when the game played on without a data folder, kept its progress for the run, warned once on the standard
// error, and left the working directory's config.json alone; otherwise says what went wrong and returns 1.
int playWithoutADataFolder() {
    const int realErr = ::dup(2);
    auto failure = [&](const std::string& what) {
        const std::string line = "FAILED: " + what + "\n";
        if (::write(realErr, line.data(), line.size()) < 0) return 1;
        return 1;
    };
    e2e::SettingsFolder cwd, logs;
    const std::string sentinel = "{\"LevelActive\": 30, \"musicVolume\": 1}";
    { std::ofstream(cwd.path() + "/config.json") << sentinel; }
    const std::string errFile = logs.path() + "/stderr.txt";
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errFd < 0 || ::dup2(errFd, 2) < 0 || ::chdir(cwd.path().c_str()) != 0) return failure("setting up");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::unsetenv("HOME");
    host::KeyValueStore::setFolder("");

    {
        GameRun run("", 3);
        if (Defs::gameLevelActive != 1) return failure("the working directory's store was read");
        run.tap(at::playX, at::playY);
        run.tap(at::iconX(1), at::iconY(1));
        run.tick(2);
        if (Defs::gameState != Defs::GS_GAME) return failure("level 1 did not start");
        Defs::game->levelFinish();
        run.tick();
        Defs::soundEngine->musicVolumeReverse();
        if (Config::getInt("LevelActive", int64_t{0}) != 2) return failure("the win was not kept");
        if (Config::getInt("musicVolume", int64_t{1}) != 0) return failure("the music switch was not kept");
    }
    {
        GameRun again("", 4);  // the same run: the progress kept in memory is read again
        if (Defs::gameLevelActive != 2) return failure("the second start lost the run's progress");
        if (Defs::musicVolume != 0) return failure("the second start lost the music switch");
    }
    std::fflush(stderr);
    const std::string err = readFile(errFile);
    const int warnings = countOf(err, "will not be saved");
    if (warnings != 1) return failure("warned " + std::to_string(warnings) + " times: " + err);
    if (namesIn(cwd.path()) != std::vector<std::string>{"config.json"}) return failure("the working directory changed");
    if (readFile(cwd.path() + "/config.json") != sentinel) return failure("the working directory's config.json changed");
    return 0;
}

TEST(ProgressWithoutAFolder, TheGamePlaysOnKeepsProgressInMemoryWarnsOnceAndLeavesTheWorkingDirectoryAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(playWithoutADataFolder()), ::testing::ExitedWithCode(0), "");
}

// The whole check for one mode of the data folder, run in a process of its own (its rights are taken away):
// returns 0 when the game's level selection shows the stored progress (levels 1 to 12 open, three stars on
// level 1, two on level 2) and the folder is left as it was; otherwise says what went wrong and returns 1.
int showProgressOnAFolderOfMode(mode_t mode) {
    auto failure = [](const std::string& what) {
        std::fputs(("FAILED: " + what + "\n").c_str(), stderr);
        return 1;
    };
    if (!testsupport::withoutAccessOverride()) return failure("taking away the access override");
    e2e::SettingsFolder folder;
    // Its rights back before it is removed, whatever happens.
    struct Restore {
        std::string path;
        ~Restore() { ::chmod(path.c_str(), 0700); }
    } restore{folder.path()};
    const std::string file = folder.path() + "/config.json";
    const std::string progress =
        "{\"LevelActive\": 12, \"levelScore1\": 995, \"levelTime1\": 4, \"levelStars1\": 3, "
        "\"levelScore2\": 980, \"levelTime2\": 19, \"levelStars2\": 2}";
    { std::ofstream(file) << progress; }
    if (::chmod(folder.path().c_str(), mode) != 0) return failure("setting the folder's mode");
    {
        GameRun run(folder.path(), 5);
        run.tick();
        run.tap(at::playX, at::playY);
        if (Defs::gameState != Defs::GS_SELECTLEVEL) return failure("the level selection did not open");
        for (uint32_t level = 1; level <= 12; ++level)
            if (e2e::lockShown(level)) return failure("level " + std::to_string(level) + " shows locked");
        if (!e2e::lockShown(13)) return failure("level 13 shows open");
        if (e2e::starsShown(1) != 3 || e2e::starsShown(2) != 2 || e2e::starsShown(3) != 0)
            return failure("stars shown " + std::to_string(e2e::starsShown(1)) + ", " +
                           std::to_string(e2e::starsShown(2)) + ", " + std::to_string(e2e::starsShown(3)));
    }
    ::chmod(folder.path().c_str(), 0700);
    if (namesIn(folder.path()) != std::vector<std::string>{"config.json"})
        return failure("the folder's entries changed");
    if (readFile(file) != progress) return failure("config.json changed");
    return 0;
}

// A data folder the game may not write to (a file system turned read-only) or may not list shows the player's
// progress as a writable one does.
TEST(ProgressOnAFolderItCannotWrite, TheLevelSelectionShowsTheStoredProgress) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const mode_t mode : {0700, 0500, 0300}) {
        SCOPED_TRACE("mode " + std::to_string(mode >> 6) + std::to_string((mode >> 3) & 7) + std::to_string(mode & 7));
        EXPECT_EXIT(std::exit(showProgressOnAFolderOfMode(mode)), ::testing::ExitedWithCode(0), "");
    }
}

// A tmpfs of its own, mounted over a fresh folder in a mount namespace of this process's own, so that nothing
// outside the process sees it; unmounted with the object. Needs root.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) {
        if (::unshare(CLONE_NEWNS) != 0) {
            why_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("making the mounts private: ") + std::strerror(errno);
        } else if (const std::string options = std::string("size=") + size;
                   ::mount("tmpfs", mountPoint_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~SmallDisk() {
        if (!mounted_) return;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(mountPoint_.path(), ec)) fs::remove_all(e.path(), ec);
        ::umount2(mountPoint_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Empty when the disk is mounted; else why not.
    const std::string& why() const { return why_; }
    const std::string& path() const { return mountPoint_.path(); }

    // Fills what room is left with one file.
    bool fill() {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void giveRoomBack() { ::unlink(filler().c_str()); }

private:
    std::string filler() const { return mountPoint_.path() + "/filler"; }
    e2e::SettingsFolder mountPoint_;
    std::string why_;
    bool mounted_ = false;
};

// Whether this process may mount a disk of its own (in a child, which leaves no trace); empty if so, else why not.
std::string cannotMountADisk() {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        bool told = false;
        {
            const SmallDisk disk("64k");
            told = ::write(fds[1], disk.why().data(), disk.why().size()) >= 0;
        }
        _exit(told ? 0 : 1);
    }
    ::close(fds[1]);
    std::string why;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) why.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return why;
}

// The whole check for one end of the game on a full disk, run in a process of its own (it mounts a disk of its
// own and redirects its standard error): level 1 is won with three stars while the data folder's disk is full,
// then, with room given back or not, the game ends. Returns 0 when the win's failed save was said once, the file
// was left as it was while the disk was full, and the end wrote the win (room again) or said it is lost (still
// full); otherwise says what went wrong and returns 1.
int winOnAFullDisk(bool roomAtTheEnd) {
    const int realErr = ::dup(2);
    auto failure = [&](const std::string& what) {
        const std::string line = "FAILED: " + what + "\n";
        if (::write(realErr, line.data(), line.size()) < 0) return 1;
        return 1;
    };
    e2e::SettingsFolder logs;
    SmallDisk disk("256k");
    if (!disk.why().empty()) return failure(disk.why());
    const std::string folder = disk.path() + "/corvilane";
    const std::string file = folder + "/config.json";
    const std::string progress =
        "{\"LevelActive\": 2, \"levelScore1\": 900, \"levelTime1\": 99, \"levelStars1\": 1}";
    if (::mkdir(folder.c_str(), 0700) != 0) return failure("making the data folder");
    { std::ofstream(file) << progress; }
    const std::string errFile = logs.path() + "/stderr.txt";
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errFd < 0 || ::dup2(errFd, 2) < 0) return failure("redirecting the standard error");
    {
        GameRun run(folder, 9);
        run.tick();
        run.tap(at::playX, at::playY);
        run.tap(at::iconX(1), at::iconY(1));
        run.tick();
        if (Defs::gameState != Defs::GS_GAME) return failure("level 1 did not start");
        if (!disk.fill()) return failure("filling the disk");
        if (e2e::playTaps(run, e2e::winningTaps(1)) == 0) return failure("level 1 was not won");
        if (Defs::game->levelFinishInfo->getStarCount() != 3) return failure("the win has no three stars");
        if (readFile(file) != progress) return failure("the file changed on the full disk: " + readFile(file));
        if (roomAtTheEnd) disk.giveRoomBack();
        run.app->endRun();
    }
    std::fflush(stderr);
    const std::string err = readFile(errFile);
    auto count = [&](const std::string& what) { return countOf(err, what); };
    const std::string reason = "cannot write " + file + ": No space left on device";
    if (count("corvilane: progress could not be saved: " + reason + "; it will be tried again\n") != 1 ||
        count("could not be saved") != 1)
        return failure("the failed save was not said once: " + err);
    if (namesIn(folder) != std::vector<std::string>{"config.json"}) return failure("a temporary file was left behind");
    if (roomAtTheEnd) {
        if (count("corvilane: progress is saved again in " + file + "\n") != 1 || count("lost") != 0)
            return failure("the end's save was not said: " + err);
        const nlohmann::json doc = nlohmann::json::parse(readFile(file), nullptr, false);
        if (!doc.is_object() || doc.value("levelStars1", 0) != 3 || doc.value("LevelActive", 0) != 2 ||
            doc.value("levelScore1", 0) <= 900)
            return failure("the win is not on disk: " + readFile(file));
    } else {
        if (count("corvilane: the progress made since the last save that worked is lost: " + reason + "\n") != 1 ||
            count("saved again") != 0)
            return failure("the loss was not said: " + err);
        if (readFile(file) != progress) return failure("the file changed: " + readFile(file));
    }
    return 0;
}

// A win on a full disk is said not to be saved, is written when the game ends once there is room again, and is
// said to be lost when there is not.
TEST(ProgressOnAFullDisk, AWinThatCouldNotBeSavedIsWrittenAtTheEndOrSaidToBeLost) {
    if (const std::string why = cannotMountADisk(); !why.empty())
        GTEST_SKIP() << "a disk of the test's own cannot be mounted here: " << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "room given back before the end" : "the disk full to the end");
        EXPECT_EXIT(std::exit(winOnAFullDisk(room)), ::testing::ExitedWithCode(0), "");
    }
}

// What a kill may leave: every level below the unlocked one with its score, time and stars, and no result for
// the unlocked level or above. A finish cut in two would leave a result without its unlock (or the reverse).
std::string checkWholeFinishes(const fs::path& file, int& unlocked) {
    unlocked = 1;
    if (!fs::exists(file)) return {};
    const nlohmann::json doc = nlohmann::json::parse(readFile(file), nullptr, false);
    if (!doc.is_object()) return "the store file is not a JSON object";
    if (doc.contains("LevelActive")) unlocked = doc["LevelActive"].get<int>();
    for (int level = 1; level <= 30; ++level) {
        int results = 0;
        for (const char* key : {"levelScore", "levelTime", "levelStars"})
            results += doc.contains(key + std::to_string(level)) ? 1 : 0;
        const int expected = level < unlocked ? 3 : 0;
        if (results != expected)
            return "LevelActive " + std::to_string(unlocked) + " with " + std::to_string(results) +
                   " of the results of level " + std::to_string(level);
    }
    return {};
}

// The real game's finish, killed with SIGKILL at random moments while it wins level after level.
TEST(ProgressCrash, AGameKilledInTheMiddleOfItsFinishesLeavesEachFinishWholeOrNone) {
    e2e::SettingsFolder folder;
    const fs::path file = fs::path(folder.path()) / "config.json";
    std::mt19937 rng(777);
    // A writer wins all 30 levels in about a tenth of a second: the kills land all over that time.
    std::uniform_int_distribution<int> delayUs(0, 150000);
    int killed = 0, progressed = 0, lastUnlocked = 1;
    for (int round = 0; round < 60; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string writer = CORVILANE_FINISH_WRITER;
        std::string dir = folder.path();
        char* argv[] = {writer.data(), dir.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // Started once it says so.
        pollfd p{out[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 30000), 1) << "round " << round << ": the writer did not start";
        char buf[16];
        ASSERT_GT(::read(out[0], buf, sizeof buf), 0);
        ::close(out[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killed;
        else ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;

        int unlocked = 1;
        const std::string fault = checkWholeFinishes(file, unlocked);
        ASSERT_EQ(fault, "") << "round " << round;
        ASSERT_GE(unlocked, lastUnlocked) << "round " << round << ": progress went back";
        if (unlocked > lastUnlocked && WIFSIGNALED(status)) ++progressed;
        lastUnlocked = unlocked;
        if (unlocked > static_cast<int>(Defs::gameLevelCount)) {
            fs::remove(file);  // all won: start over
            lastUnlocked = 1;
        }
        for (const auto& e : fs::directory_iterator(folder.path()))
            ASSERT_EQ(e.path().filename().string().find("unreadable"), std::string::npos);
    }
    // Most rounds were cut short after some finishes had landed.
    EXPECT_GT(killed, 30);
    EXPECT_GT(progressed, 20);
}

}  // namespace
