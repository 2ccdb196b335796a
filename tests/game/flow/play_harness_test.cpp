// corvilane-play as a tool: level 1 won by growing the ball, the actors and joints reports, the argument checks.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the command-line tool through a shell, collects its standard output and checks the JSON it
// prints, one value to a line. runPlay fills a PlayRun, lines() splits its text into parsed
// values, and the tests compare those with numbers worked out from the level. runPlayOnDocument
// first puts a document of the test's own into a temporary file and then goes the same way. An
// exitCode of -1 means that the tool could not be started or did not exit normally.
struct PlayRun {
    int exitCode = -1;
    std::string out;
};

PlayRun runPlay(const std::string& args) {
    PlayRun run;
    // The shell parses this string, so an argument with a semicolon, such as a list of taps, needs
    // its own quotes. Errors are discarded to keep the output pure JSON.
    const std::string command = std::string(CORVILANE_PLAY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    // The output has been read to its end before this wait; closing earlier could cut off a child
    // that is still writing.
    int status = pclose(pipe);
    // WEXITSTATUS means something for a normal exit alone. A real exit code lies in 0 to 255, so
    // -1 cannot be mistaken for one.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> result;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line without a newline still counts: its end is the end of the text, and start
        // then passes the size and stops the loop.
        if (end == std::string::npos) end = out.size();
        // Empty lines are skipped. Text that is not JSON makes parse throw, which fails the test.
        if (end > start) result.push_back(nlohmann::json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    return result;
}

TEST(PlayHarnessTest, GrowingTheBallWinsLevelOne) {
    // Two taps, written as frame:x,y and parted by a semicolon, both on the ball, whose centre is
    // reported at (326.667, 229).
    PlayRun run = runPlay("--level 1 --taps \"30:327,245;45:327,240\" --actors");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto json = lines(run.out);
    // The actors after the load, the actors at the end, and the result.
    ASSERT_EQ(json.size(), 3u) << run.out;
    // After the load: the finish line, the hill and the ball, in registration order.
    const auto& loaded = json[0];
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[1]["class"], "ActorGround");
    EXPECT_EQ(loaded[1]["body"], "static");
    EXPECT_EQ(loaded[2]["id"], 5);
    EXPECT_EQ(loaded[2]["class"], "ActorCircle");
    EXPECT_EQ(loaded[2]["figure"], 2);
    // The comparison is almost exact, so the report has to hold 326.667 itself, rounded to three
    // decimals, and not 326.6666.
    EXPECT_DOUBLE_EQ(loaded[2]["x"].get<double>(), 326.667);
    EXPECT_DOUBLE_EQ(loaded[2]["y"].get<double>(), 229);
    EXPECT_DOUBLE_EQ(loaded[2]["w"].get<double>(), 53.333);
    EXPECT_EQ(loaded[2]["asleep"], true);
    // The win clears the level down to the finish line.
    EXPECT_EQ(json[1].size(), 1u);
    const auto& result = json[2];
    EXPECT_EQ(result["level"], 1);
    EXPECT_EQ(result["won"], true);
    // The second tap comes at frame 45, so a win at frame 119 or before fails.
    EXPECT_GT(result["frame"].get<int>(), 45 + 74);
    // The cast drops the fraction: a time of 12.9 s gives 999 - 12 = 987.
    EXPECT_EQ(result["score"], 999 - static_cast<int>(result["time"].get<double>()));
    EXPECT_EQ(result["stars"], 3);
    EXPECT_EQ(result["deaths"], 0);
}

TEST(PlayHarnessTest, WithoutTapsLevelOneIsNotWon) {
    PlayRun run = runPlay("--level 1 --frames 120");
    ASSERT_EQ(run.exitCode, 0);
    auto json = lines(run.out);
    // Without --actors or --joints the result is the single line printed.
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["won"], false);
    // A run that is not won gives null for frame and score, not zero.
    EXPECT_TRUE(json[0]["frame"].is_null());
    EXPECT_TRUE(json[0]["score"].is_null());
}

TEST(PlayHarnessTest, JointsOfLevelOneAreNone) {
    PlayRun run = runPlay("--level 1 --joints --frames 1");
    ASSERT_EQ(run.exitCode, 0);
    auto json = lines(run.out);
    // The joints after the load, the joints at the end, and the result. A level without joints
    // still prints its two lines, as empty arrays.
    ASSERT_EQ(json.size(), 3u) << run.out;
    EXPECT_EQ(json[0], nlohmann::json::array());
    EXPECT_EQ(json[1], nlohmann::json::array());
}

// A plank driven about the world at its middle, and an eraser locked onto the plank's right end.
constexpr char kHingedDocument[] = R"(<map>
<FinishPos><location1X>0</location1X><location1Y>240</location1Y><type>0</type></FinishPos>
<gameScore><scoreLevelGold>10</scoreLevelGold><scoreLevelSilver>20</scoreLevelSilver></gameScore>
<body><type>105</type><id>7</id><locationX>240</locationX><locationY>150</locationY><sizeX>30</sizeX><sizeY>30</sizeY>
<angle>0</angle><bodyFigureType>8</bodyFigureType><isStatic>0</isStatic>
<vertSprCoordX>-60</vertSprCoordX><vertSprCoordY>-5</vertSprCoordY><vertSprCoordX>60</vertSprCoordX><vertSprCoordY>-5</vertSprCoordY>
<vertSprCoordX>60</vertSprCoordX><vertSprCoordY>5</vertSprCoordY><vertSprCoordX>-60</vertSprCoordX><vertSprCoordY>5</vertSprCoordY>
<shapes><vertShapesCoordX>-60</vertShapesCoordX><vertShapesCoordY>-5</vertShapesCoordY><vertShapesCoordX>60</vertShapesCoordX>
<vertShapesCoordY>-5</vertShapesCoordY><vertShapesCoordX>60</vertShapesCoordX><vertShapesCoordY>5</vertShapesCoordY>
<vertShapesCoordX>-60</vertShapesCoordX><vertShapesCoordY>5</vertShapesCoordY></shapes></body>
<body><type>104</type><id>9</id><locationX>295</locationX><locationY>150</locationY><sizeX>20</sizeX><sizeY>20</sizeY>
<angle>0</angle><bodyFigureType>4</bodyFigureType><isStatic>0</isStatic></body>
<joint><type>1</type><body1>-1</body1><body2>7</body2><anchor1X>8</anchor1X><anchor1Y>5</anchor1Y><enableMotor>1</enableMotor>
<motorTorque>100000</motorTorque><motorSpeed>-4</motorSpeed><collideConnected>0</collideConnected><enableLimit>0</enableLimit>
<lowerAngle>0</lowerAngle><upperAngle>0</upperAngle></joint>
<joint><type>2</type><body1>9</body1><body2>7</body2><anchor1X>9.8333333333</anchor1X><anchor1Y>5</anchor1Y>
<enableMotor>0</enableMotor><collideConnected>0</collideConnected><enableLimit>1</enableLimit></joint>
</map>)";

// corvilane-play with these arguments on a level read from the given document text.
PlayRun runPlayOnDocument(const char* document, const std::string& args) {
    char dir[] = "/tmp/corvilane-document-XXXXXX";
    // The empty PlayRun carries exitCode -1, so the caller's check of the exit code fails.
    if (!mkdtemp(dir)) return {};
    const std::string path = std::string(dir) + "/level.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(path) << document;
    PlayRun run = runPlay(args + " --document " + path);
    std::remove(path.c_str());
    // rmdir takes empty folders alone, so the file has to be removed first.
    rmdir(dir);
    return run;
}

TEST(PlayHarnessTest, JointsReadBackWhatTheReaderBuilt) {
    PlayRun run = runPlayOnDocument(kHingedDocument, "--level 3 --joints --frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto json = lines(run.out);
    ASSERT_EQ(json.size(), 3u) << run.out;
    const auto& joints = json[0];
    ASSERT_EQ(joints.size(), 2u) << joints;
    // Box2D keeps its joint list newest first.
    auto motor = joints[0]["kind"] == "motor" ? joints[0] : joints[1];
    // Chosen by kind, so the order of the list does not matter. When the first joint is not
    // locked, the second is taken unseen, and its kind is asserted below.
    auto locked = joints[0]["kind"] == "locked" ? joints[0] : joints[1];
    EXPECT_EQ(motor["a"], -1);
    EXPECT_EQ(motor["b"], 7);
    EXPECT_EQ(motor["speed"], -4);
    EXPECT_EQ(motor["torque"], 100000);
    // Design (240, 150) is screen (320, 425 - 200).
    EXPECT_NEAR(motor["anchor"][0].get<double>(), 320, 1e-3);
    EXPECT_NEAR(motor["anchor"][1].get<double>(), 225, 1e-3);
    EXPECT_EQ(locked["kind"], "locked");
    EXPECT_EQ(locked["a"], 9);
    EXPECT_EQ(locked["b"], 7);
    // The document gives anchors in units of 30: 9.8333333333 * 30 = 295, the eraser's own centre,
    // and 295 * 4 / 3 = 393.333 on the screen.
    EXPECT_NEAR(locked["anchor"][0].get<double>(), 393.333, 1e-3);
    EXPECT_NEAR(locked["anchor"][1].get<double>(), 225, 1e-3);
}

// A ball dropped onto an eraser lying on the ground.
constexpr char kEraserDocument[] = R"(<map>
<FinishPos><location1X>0</location1X><location1Y>300</location1Y><type>0</type></FinishPos>
<gameScore><scoreLevelGold>10</scoreLevelGold><scoreLevelSilver>20</scoreLevelSilver></gameScore>
<body><type>101</type><id>1</id><locationX>240</locationX><locationY>0</locationY><sizeX>480</sizeX><sizeY>20</sizeY>
<angle>0</angle><bodyFigureType>1</bodyFigureType><isStatic>0</isStatic></body>
<body><type>104</type><id>2</id><locationX>240</locationX><locationY>25</locationY><sizeX>60</sizeX><sizeY>20</sizeY>
<angle>0</angle><bodyFigureType>1</bodyFigureType><isStatic>0</isStatic></body>
<body><type>4</type><id>3</id><locationX>240</locationX><locationY>120</locationY><sizeX>40</sizeX><sizeY>40</sizeY>
<angle>0</angle><bodyFigureType>2</bodyFigureType><isStatic>0</isStatic></body>
</map>)";

// An object that has lost its body is reported where its picture is, not where the document put it.
TEST(PlayHarnessTest, ActorsReportABodilessObjectWhereItIsNow) {
    PlayRun run = runPlayOnDocument(kEraserDocument, "--level 3 --actors --frames 150");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto json = lines(run.out);
    ASSERT_EQ(json.size(), 3u) << run.out;
    // Gives a copy of the first ball in a report, or a JSON null when there is none, which the
    // is_object assertions catch before any field is read.
    auto ball = [](const nlohmann::json& report) {
        for (const auto& a : report)
            if (a["class"] == "ActorCircle") return a;
        return nlohmann::json();
    };
    const auto loaded = ball(json[0]);
    ASSERT_TRUE(loaded.is_object()) << json[0];
    // The document's height of 120 is 425 - 120 * 4 / 3 = 265 on the screen.
    EXPECT_DOUBLE_EQ(loaded["y"].get<double>(), 265);
    EXPECT_EQ(json[2]["deaths"], 1);
    // Killed on the eraser, the ball's picture flew up and then fell off the bottom of the screen.
    const auto dead = ball(json[1]);
    ASSERT_TRUE(dead.is_object()) << json[1];
    EXPECT_EQ(dead["body"], "none");
    // Screen y grows downwards. Reporting the document's place would give 265 again and fail here.
    EXPECT_GT(dead["y"].get<double>(), 445) << dead;
}

TEST(PlayHarnessTest, BadArgumentsExitWithTwo) {
    // These cover missing values, numbers out of range, malformed taps, an unknown option and
    // --png-at without --png. "1x" shows that a number followed by other text is refused, not read
    // as 1.
    for (const char* args : {"", "--level", "--level 0", "--level 32", "--level 1x", "--level 1 --frames 0",
                             "--level 1 --taps \"0:1,2\"", "--level 1 --taps \"3:1\"", "--level 1 --taps \"3:a,2\"",
                             "--level 1 --png-at 3", "--level 1 --seed -1", "--level 1 --bogus",
                             "--level 1 --document"}) {
        SCOPED_TRACE(args);
        // The exact code matters: a crash would give another value, as would a shell that cannot
        // find the program, which exits with 127.
        EXPECT_EQ(runPlay(args).exitCode, 2);
    }
}

}  // namespace
