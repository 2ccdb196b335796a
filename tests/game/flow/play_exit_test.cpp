// corvilane-play as a command-line tool: it stops on SIGINT and SIGTERM, and fails when its picture cannot be
// written completely.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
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

// Runs corvilane-play to its end; the exit status (-1 when it did not exit) and what it wrote.
struct Finished {
    int exitCode = -1;
    std::string out, err;
};
Finished playToTheEnd(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& logs) {
    Finished f;
    const pid_t pid = startPlay(args, tmp, logs);
    int status = 0;
    if (pid <= 0 || !waitFor(pid, std::chrono::seconds(30), status)) return f;
    if (WIFEXITED(status)) f.exitCode = WEXITSTATUS(status);
    f.out = readFile(logs / "out.txt");
    f.err = readFile(logs / "err.txt");
    return f;
}

// A level document the harness cannot play as it stands is refused before anything is played: no built-in
// level in its place, and no level that wins with no tap because a body has no real size.
TEST(PlayHarnessExit, RefusesADocumentItCannotPlayWithAMessage) {
    FreshFolder dir, logs;
    // A ball at rest on a box, far below the finish line; its width is put in by each case.
    const std::string document = R"(<map>
  <FinishPos><location1X>0</location1X><location1Y>270</location1Y><type>0</type></FinishPos>
  <gameScore><scoreLevelGold>10</scoreLevelGold><scoreLevelSilver>20</scoreLevelSilver></gameScore>
  <body><type>101</type><id>1</id><locationX>245</locationX><locationY>110</locationY><sizeX>200</sizeX>
    <sizeY>20</sizeY><angle>0</angle><bodyFigureType>1</bodyFigureType><isStatic>1</isStatic></body>
  <body><type>4</type><id>2</id><locationX>245</locationX><locationY>140</locationY>WIDTH
    <sizeY>40</sizeY><angle>0</angle><bodyFigureType>2</bodyFigureType><isStatic>0</isStatic></body>
</map>)";
    int documents = 0;
    auto withWidth = [&](const std::string& width) {
        const fs::path file = dir.path / ("level-" + std::to_string(++documents) + ".xml");
        std::string text = document;
        text.replace(text.find("WIDTH"), 5, width);
        std::ofstream(file) << text;
        return file;
    };
    const fs::path empty = dir.path / "empty.xml";
    std::ofstream(empty).close();
    struct Case {
        const char* what;
        fs::path document;
        std::string says;  // in the error output
    };
    const Case cases[] = {
        {"an empty file", empty, empty.string() + " is empty"},
        {"a missing file", dir.path / "none.xml", "No such file or directory"},
        {"text that is not XML", withWidth("<sizeX>"), "is not well-formed XML"},
        {"a size of NaN", withWidth("<sizeX>NaN</sizeX>"), "body 2 (id 2): sizeX \"NaN\" is not a finite positive number"},
        {"an infinite size", withWidth("<sizeX>inf</sizeX>"), "body 2 (id 2): sizeX \"inf\" is not"},
        {"a size of 0", withWidth("<sizeX>0</sizeX>"), "body 2 (id 2): sizeX \"0\" is not"},
        {"a size in words", withWidth("<sizeX>forty</sizeX>"), "body 2 (id 2): sizeX \"forty\" is not"},
        {"no size", withWidth(""), "body 2 (id 2): sizeX is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished f = playToTheEnd({"--level", "1", "--frames", "60", "--document", c.document.string()}, dir.path,
                                        logs.path);
        EXPECT_EQ(f.exitCode, 1);
        EXPECT_EQ(f.out, "") << "played something";
        EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    }
    // The same document with a real size plays.
    const Finished ok = playToTheEnd({"--level", "1", "--frames", "60", "--document", withWidth("<sizeX>40</sizeX>").string()},
                                     dir.path, logs.path);
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("\"won\":false"), std::string::npos) << ok.out;
}

// corvilane-play on the document ends within 5 s with exit status 1, having played nothing, and its error output
// says "corvilane-play: DOCUMENT SAYS".
void expectRefusedAtOnce(const fs::path& document, const std::string& says, const fs::path& tmp, const fs::path& logs) {
    const pid_t pid = startPlay({"--level", "1", "--frames", "5", "--document", document.string()}, tmp, logs);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(waitFor(pid, std::chrono::seconds(5), status)) << "still running after 5 s";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(logs / "out.txt"), "") << "played something";
    const std::string err = readFile(logs / "err.txt");
    EXPECT_NE(err.find("corvilane-play: " + document.string() + " " + says), std::string::npos) << err;
}

// A document that is not a regular file is refused at once: the harness neither waits on a FIFO with no writer
// nor reads a device that never ends.
TEST(PlayHarnessExit, RefusesADocumentThatIsNotARegularFileAtOnce) {
    FreshFolder dir, logs;
    const fs::path fifo = dir.path / "level.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir.path / "level.socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::pair<fs::path, const char*> cases[] = {
        {fifo, "a FIFO"},
        {"/dev/zero", "a device"},
        {"/dev/null", "a device"},
        {socketPath, "a socket"},
        {dir.path, "a folder"},
    };
    for (const auto& [document, kind] : cases) {
        SCOPED_TRACE(document.string());
        expectRefusedAtOnce(document, std::string("is ") + kind + ", not a regular file", dir.path, logs.path);
    }
    ::close(sock);
}

// A document larger than the harness's cap (1 MiB) is refused before it is read, whatever its size; one that
// just fits is read whole.
TEST(PlayHarnessExit, RefusesADocumentLargerThanItsCapBeforeReadingIt) {
    FreshFolder dir, logs;
    constexpr std::uintmax_t kCap = 1 << 20;
    // Sparse files: their size costs no disk.
    auto sparse = [&](const char* name, std::uintmax_t size) {
        const fs::path file = dir.path / name;
        std::ofstream(file).close();
        fs::resize_file(file, size);
        return file;
    };
    const fs::path fits = dir.path / "fits.xml";
    std::ofstream(fits) << std::string(kCap, ' ');
    struct Case {
        fs::path document;
        std::string says;
    };
    const Case cases[] = {
        {sparse("huge.xml", std::uintmax_t{8} << 30), "is larger than 1048576 bytes"},
        {sparse("one-over.xml", kCap + 1), "is larger than 1048576 bytes"},
        {fits, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.string());
        expectRefusedAtOnce(c.document, c.says, dir.path, logs.path);
    }
}

// A TMPDIR that names no usable folder is said to be so, with exit status 1.
TEST(PlayHarnessExit, RefusesATemporaryFolderItCannotUse) {
    FreshFolder dir, logs;
    const fs::path file = dir.path / "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        fs::path tmpdir;
        std::string says;
    };
    const Case cases[] = {
        {dir.path / "missing", "TMPDIR is \"" + (dir.path / "missing").string() + "\": No such file or directory"},
        {"relative/tmp", "TMPDIR is \"relative/tmp\", not an absolute path"},
        {"", "TMPDIR is empty"},
        {file, "TMPDIR is \"" + file.string() + "\", which is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.string());
        const Finished f = playToTheEnd({"--level", "1", "--frames", "5"}, c.tmpdir, logs.path);
        EXPECT_EQ(f.exitCode, 1);
        EXPECT_EQ(f.out, "");
        EXPECT_NE(f.err.find("corvilane-play: " + c.says), std::string::npos) << f.err;
    }
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

}  // namespace
