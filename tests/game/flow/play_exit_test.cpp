// corvilane-play as a command-line tool: it stops on SIGINT and SIGTERM, and fails when its picture cannot be
// written completely.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Both tests start the real binary with startPlay, which gives back a pid, and hand that pid to
// waitFor, which reaps the child and fills in the wait status they assert on. The child's streams
// go to files that readFile loads once it has ended. A FreshFolder owns each scratch folder and
// must outlive the child that uses it. The child's TMPDIR and its logs lie in separate folders, so
// that files it leaves behind can be told from its output.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct FreshFolder {
    fs::path path;
    FreshFolder() {
        // mkdtemp overwrites the X's in place, so it needs a writable string; when it fails, path
        // stays empty.
        std::string pattern = (fs::temp_directory_path() / "corvilane-play-exit-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~FreshFolder() {
        // The error_code overload reports a failure without throwing, as an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Starts corvilane-play with the arguments, its temporary files in tmp, its output and errors in files there.
pid_t startPlay(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& logs) {
    std::vector<std::string> all = {CORVILANE_PLAY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of all, which must not change or go away before
    // posix_spawn has returned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // rfind with position 0 tests for the prefix alone. An inherited TMPDIR is dropped so that the
    // child finds one entry, not two.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) envText.emplace_back(*e);
    envText.push_back("TMPDIR=" + tmp.string());
    std::vector<char*> env;
    // Collected in a second pass, because a push_back on envText may move its strings and leave
    // earlier pointers dangling.
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (logs / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (logs / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns an error number and does not search PATH, so argv[0] must be a usable
    // path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to the given time; false when the process is still running then (it is killed).
bool waitFor(pid_t pid, std::chrono::milliseconds limit, int& status) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG the call gives 0 while the child runs. Once it gives the pid, the child is
        // reaped and must not be waited for again.
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The child has been killed and reaped by now, so a timeout leaves no process behind.
    return false;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(PlayHarnessExit, StopsOnSigintAndSigtermAndRemovesItsTemporaryFolder) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        FreshFolder tmp, logs;
        // Far more frames than it can play in the time: only the signal ends it.
        const pid_t pid = startPlay({"--level", "1", "--frames", "2000000000"}, tmp.path, logs.path);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(::kill(pid, sig), 0);
        int status = 0;
        ASSERT_TRUE(waitFor(pid, std::chrono::seconds(10), status)) << "still running 10 s after the signal";
        // A plain exit fails here, even with a code such as 130: the process has to die of the
        // signal itself, after clearing its folder.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(readFile(logs.path / "out.txt"), "") << "no result for a run cut short";
        EXPECT_TRUE(fs::is_empty(tmp.path)) << "its settings folder was left behind";
    }
}

TEST(PlayHarnessExit, FailsWithAMessageWhenThePictureCannotBeWrittenCompletely) {
    FreshFolder dir, logs;
    struct Case {
        const char* what;
        fs::path png;
        int exitCode;
        const char* says;  // in the error output
    };
    const Case cases[] = {
        {"a missing folder", dir.path / "missing" / "frame.png", 1, "No such file or directory"},
        {"a folder in the file's place", dir.path, 1, "Is a directory"},
        {"a full disk", "/dev/full", 1, "No space left on device"},
        {"a file that can be written", dir.path / "frame.png", 0, ""},
    };
    for (const Case& c : cases) {
        // The empty string stands for a run without --png-at, which writes the picture at the end.
        for (const char* at : {"", "3"}) {
            SCOPED_TRACE(std::string(c.what) + (*at ? " at a frame" : " at the end"));
            std::vector<std::string> args = {"--level", "1", "--frames", "5", "--png", c.png.string()};
            if (*at) args.insert(args.end(), {"--png-at", at});
            const pid_t pid = startPlay(args, dir.path, logs.path);
            ASSERT_GT(pid, 0);
            int status = 0;
            ASSERT_TRUE(waitFor(pid, std::chrono::seconds(30), status));
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
            const std::string err = readFile(logs.path / "err.txt");
            if (c.exitCode != 0) {
                EXPECT_NE(err.find("cannot write " + c.png.string()), std::string::npos) << err;
                EXPECT_NE(err.find(c.says), std::string::npos) << err;
            } else {
                // The hex escape ends at P, which is no hex digit, so this is the byte 0x89 and
                // three letters.
                EXPECT_EQ(readFile(c.png).substr(0, 4), "\x89PNG");
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

}  // namespace
