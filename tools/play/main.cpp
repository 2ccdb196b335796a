// corvilane-play: runs the real game in the headless host, loads one level between two frames as a
// button's release would, replays scripted taps and prints the outcome as one JSON line.
//
//   corvilane-play --level N [--taps "F:X,Y;..."] [--frames MAX] [--seed S]
//                  [--png FILE [--png-at F]] [--actors] [--joints] [--document FILE] [--trace]

#include <box2d/box2d.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "PlayOptions.h"
#include "StopSignals.h"
#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/MapManager.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorCircle.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorGround.h"
#include "game/actors/ActorRectangle.h"
#include "game/actors/ActorTriangle.h"
#include "game/actors/ActorWood.h"
#include "game/screens/LevelFinishInfo.h"
#include "host/headless_app.h"
#include "host/store.h"
#include "host/trace.h"

namespace {

// A level document is a few KiB; anything far larger is not one, and is refused before it is read.
constexpr std::int64_t kMaxDocumentBytes = 1 << 20;

const std::string kUsage =
    "usage: corvilane-play --level N [--taps \"F:X,Y;F:X,Y;...\"] [--frames MAX] [--seed S]\n"
    "                      [--png FILE [--png-at F]] [--actors] [--joints] [--document FILE] [--trace]\n"
    "--document FILE: a level document of at most " + std::to_string(kMaxDocumentBytes) + " bytes\n";

// A number rounded to three decimals, without trailing zeros.
std::string num3(double v) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) return "null";
    double r = std::round(v * 1000) / 1000;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", r);
    // Stripping stops at the decimal point, so "12.500" becomes "12.5" and "100.000" becomes
    // "100", keeping its own zeros.
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

const char* className(const Actor* a) {
    // The first cast that fits decides the name, so a class derived from another one listed here
    // has to be tested before it.
    if (dynamic_cast<const ActorRectangle*>(a)) return "ActorRectangle";
    if (dynamic_cast<const ActorCircle*>(a)) return "ActorCircle";
    if (dynamic_cast<const ActorTriangle*>(a)) return "ActorTriangle";
    if (dynamic_cast<const ActorGround*>(a)) return "ActorGround";
    if (dynamic_cast<const ActorWood*>(a)) return "ActorWood";
    if (dynamic_cast<const ActorEraser*>(a)) return "ActorEraser";
    if (dynamic_cast<const ActorFinish*>(a)) return "ActorFinish";
    return "Actor";
}

std::string actorsJson() {
    std::ostringstream out;
    out << '[';
    bool first = true;
    for (const Actor* a : Defs::actorManager->actorsAll) {
        // Empty slots are skipped before the comma is written, which keeps the list valid JSON.
        if (!a) continue;
        if (!first) out << ',';
        first = false;
        double x = 0, y = 0, w = 0, h = 0, angle = 0;
        if (a->currentParams) {
            w = a->currentParams->size.x;
            h = a->currentParams->size.y;
        }
        const char* bodyKind = "none";
        bool asleep = false;
        // The position comes from the best source there is: the physics body, then the picture,
        // then the loaded parameters. The size is taken from the parameters in all three cases.
        if (a->body) {
            const b2Vec2 p = a->body->GetPosition();
            x = p.x * PhysVals::ratioValue;
            y = p.y * PhysVals::ratioValue;
            angle = a->body->GetAngle();
            // Anything that isn't static is reported as "dynamic".
            bodyKind = a->body->GetType() == b2_staticBody ? "static" : "dynamic";
            asleep = !a->body->IsAwake();
        } else if (a->costume) {
            // Without a body (a dying object flying off) the actor is where its picture is now.
            x = a->costume->x;
            y = a->costume->y;
            // The picture's rotation is in degrees, while a body's angle is in radians; the output
            // uses radians for both.
            angle = a->costume->rotation * Defs::deg2rad;
        } else if (a->currentParams) {
            x = a->currentParams->location.x;
            y = a->currentParams->location.y;
            angle = a->currentParams->angle;
        }
        out << "{\"id\":" << a->id << ",\"class\":\"" << className(a) << "\",\"figure\":" << a->typeFigure
            << ",\"x\":" << num3(x) << ",\"y\":" << num3(y) << ",\"w\":" << num3(w) << ",\"h\":" << num3(h)
            << ",\"angle\":" << num3(angle) << ",\"body\":\"" << bodyKind << "\",\"asleep\":" << (asleep ? "true" : "false")
            << '}';
    }
    out << ']';
    return out.str();
}

// Every joint of the world: the actor ids at both ends (-1 for the world's ground body), the anchor in
// screen pixels, and whether it is a free hinge, a driven one or a locked one.
std::string jointsJson() {
    std::ostringstream out;
    out << '[';
    bool first = true;
    b2World* world = PhysVals::world();
    // Finds a body's owner by searching all actors, once for each end of each joint.
    auto idOf = [](const b2Body* body) {
        for (const Actor* a : Defs::actorManager->actorsAll) {
            if (a && a->body == body) return static_cast<long>(a->id);
        }
        return -1L;
    };
    // Without a world the loop doesn't run and the result is an empty list.
    for (b2Joint* j = world ? world->GetJointList() : nullptr; j; j = j->GetNext()) {
        if (!first) out << ',';
        first = false;
        const char* kind = "free";
        double speed = 0, torque = 0;
        if (j->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            // The motor is tested first, so a hinge with both motor and limit counts as "motor". A
            // joint of another type stays "free" with zero speed and torque.
            if (r->IsMotorEnabled()) {
                kind = "motor";
                speed = r->GetMotorSpeed();
                torque = r->GetMaxMotorTorque();
            } else if (r->IsLimitEnabled()) {
                kind = "locked";
            }
        }
        const b2Vec2 anchor = j->GetAnchorA();
        out << "{\"a\":" << idOf(j->GetBodyA()) << ",\"b\":" << idOf(j->GetBodyB()) << ",\"anchor\":["
            << num3(anchor.x * PhysVals::ratioValue) << ',' << num3(anchor.y * PhysVals::ratioValue)
            << "],\"kind\":\"" << kind << "\",\"speed\":" << num3(speed) << ",\"torque\":" << num3(torque) << '}';
    }
    out << ']';
    return out.str();
}

// The folder temporary files go into: TMPDIR, else /tmp; empty, with the reason, when TMPDIR names no folder
// that can be used.
std::string temporaryBase(std::string& why) {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir == nullptr) return "/tmp";
    const std::string base = tmpdir;
    if (base.empty()) {
        why = "TMPDIR is empty";
    } else if (base.front() != '/') {
        why = "TMPDIR is \"" + base + "\", not an absolute path";
    } else {
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0) why = "TMPDIR is \"" + base + "\": " + std::strerror(errno);
        else if (!S_ISDIR(st.st_mode)) why = "TMPDIR is \"" + base + "\", which is not a folder";
        else return base;
    }
    return {};
}

// A fresh temporary folder for the settings store, removed at exit; `path` is empty and `why` says why when
// none could be made.
struct TempFolder {
    std::string path;
    std::string why;
    TempFolder() {
        const std::string base = temporaryBase(why);
        if (base.empty()) return;
        std::string pattern = base + "/corvilane-play-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
        else why = "cannot make a temporary folder in " + base + ": " + std::strerror(errno);
    }
    ~TempFolder() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Clears the trace even when it isn't shown, so it doesn't pile up over a long run and each call
// prints only the lines since the last. They go to stderr to leave stdout to the JSON.
void flushTrace(host::HeadlessApp& app, bool echo) {
    if (!echo) {
        app.clearTrace();
        return;
    }
    for (const std::string& line : app.traceLines()) std::cerr << line << '\n';
    app.clearTrace();
}

// What a file that is not a regular file is, for a message.
std::string kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a file of another kind";
}

// The whole text of a level document; false, with the reason, when it cannot be read or holds nothing. Only a
// regular file of at most kMaxDocumentBytes is read: a FIFO or a device would keep the harness waiting or
// reading for ever, a huge file would take all its memory.
bool readDocument(const std::string& path, std::string& text, std::string& why) {
    auto cannotRead = [&](int err) {
        why = "cannot read " + path + ": " + std::strerror(err);
        return false;
    };
    auto notARegularFile = [&](mode_t mode) {
        why = path + " is " + kindOfFile(mode) + ", not a regular file";
        return false;
    };
    auto tooLarge = [&] {
        why = path + " is larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return cannotRead(errno);
    if (!S_ISREG(st.st_mode)) return notARegularFile(st.st_mode);
    if (st.st_size > kMaxDocumentBytes) return tooLarge();
    // Opened without waiting, in case it was swapped for a FIFO since; what was opened is checked again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannotRead(errno);
    auto closeAnd = [fd](bool result) {
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &st) != 0) return closeAnd(cannotRead(errno));
    if (!S_ISREG(st.st_mode)) return closeAnd(notARegularFile(st.st_mode));
    if (st.st_size > kMaxDocumentBytes) return closeAnd(tooLarge());
    char buf[65536];
    for (;;) {
        // Never more than one byte beyond the cap.
        const std::size_t want = std::min(sizeof buf, static_cast<std::size_t>(kMaxDocumentBytes) + 1 - text.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return closeAnd(cannotRead(errno));
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read stops at the cap all the same.
        if (static_cast<std::int64_t>(text.size()) > kMaxDocumentBytes) return closeAnd(tooLarge());
    }
    ::close(fd);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        why = path + " is empty";
        return false;
    }
    return true;
}

// Says that the picture could not be written (completely) and gives the exit status for it.
int cannotWritePng(const std::string& path) {
    std::cerr << "corvilane-play: cannot write " << path << ": " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace

int runPlay(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = parsePlayOptions(args, error);
    if (!parsed) {
        std::cerr << "corvilane-play: " << error << '\n' << kUsage;
        return 2;
    }
    const PlayOptions& options = *parsed;

    // The level document comes first: a document that cannot be played stops the run before the game starts.
    std::string documentText;
    if (!options.document.empty()) {
        std::string why;
        if (!readDocument(options.document, documentText, why)) {
            std::cerr << "corvilane-play: " << why << '\n';
            return 1;
        }
        if (const std::string problem = MapManager::documentProblem(documentText); !problem.empty()) {
            std::cerr << "corvilane-play: " << options.document << ": " << problem << '\n';
            return 1;
        }
    }

    TempFolder settings;
    if (settings.path.empty()) {
        std::cerr << "corvilane-play: " << settings.why << '\n';
        return 1;
    }

    int exitCode = 0;
    {
        host::HeadlessOptions headless;
        headless.settingsDir = settings.path;
        headless.seed = options.seed;
        host::HeadlessApp app(headless);

        // Start-up as the game does: the engine under the root object; the main menu shows.
        app.root().addChild(std::make_shared<CEngine>(app.stage()));
        app.tick();
        flushTrace(app, options.trace);

        // The level, loaded between ticks as a button's release would.
        Defs::main->loadMap(options.level);
        if (!documentText.empty()) {
            // The same level, read from the given document instead of its own.
            Defs::main->levelClear();
            if (!Defs::main->mapManager->loadFromText(documentText)) {
                std::cerr << "corvilane-play: " << options.document << " is not well-formed XML\n";
                app.root().removeChildren();
                return 1;
            }
        }
        flushTrace(app, options.trace);
        if (options.actors) std::cout << actorsJson() << '\n';
        if (options.joints) std::cout << jointsJson() << '\n';

        // The frame in which the level is made ready and its play starts.
        app.tick();
        flushTrace(app, options.trace);

        Game* game = Defs::game;
        bool won = false;
        int wonFrame = 0;
        double wonTime = 0;
        int wonScore = 0;
        int wonStars = 0;
        std::set<const Actor*> dead;
        bool pngSaved = false;
        std::size_t nextTap = 0;
        std::vector<PlayTap> taps = options.taps;
        std::stable_sort(taps.begin(), taps.end(), [](const PlayTap& a, const PlayTap& b) { return a.frame < b.frame; });

        int frame = 0;
        for (frame = 1; frame <= options.frames && !stopRequested(); ++frame) {
            while (nextTap < taps.size() && taps[nextTap].frame == frame) {
                app.pointerMove(taps[nextTap].x, taps[nextTap].y);
                app.pointerDown();
                app.pointerUp();
                ++nextTap;
            }
            app.tick();
            flushTrace(app, options.trace);
            for (const Actor* a : Defs::actorManager->actorsAll) {
                if (auto* active = dynamic_cast<const ActorActiveObject*>(a); active && active->isDying) dead.insert(a);
            }
            if (!won && Defs::gameState == Defs::GS_LEVELFINISH) {
                won = true;
                wonFrame = frame;
                wonTime = game->levelFinishInfo->levelTime;
                wonScore = game->levelFinishInfo->valueTotalScore;
                wonStars = game->levelFinishInfo->getStarCount();
            }
            if (!options.png.empty() && options.pngAt && *options.pngAt == frame) {
                pngSaved = app.saveStagePng(options.png);
                if (!pngSaved) exitCode = cannotWritePng(options.png);
            }
            if (won) break;
        }
        const int lastFrame = std::min(frame, options.frames);
        if (stopRequested()) {
            app.root().removeChildren();
            return 1;
        }
        if (!options.png.empty() && !pngSaved && (!options.pngAt || *options.pngAt > lastFrame)) {
            if (!app.saveStagePng(options.png)) exitCode = cannotWritePng(options.png);
        }
        if (options.actors) std::cout << actorsJson() << '\n';
        if (options.joints) std::cout << jointsJson() << '\n';

        std::cout << "{\"level\":" << options.level << ",\"won\":" << (won ? "true" : "false");
        if (won) {
            std::cout << ",\"frame\":" << wonFrame << ",\"time\":" << host::traceText(wonTime) << ",\"score\":" << wonScore
                      << ",\"stars\":" << wonStars;
        } else {
            std::cout << ",\"frame\":null,\"time\":null,\"score\":null,\"stars\":null";
        }
        std::cout << ",\"deaths\":" << dead.size() << "}" << std::endl;

        // The engine goes with the display tree before the host shuts down.
        app.root().removeChildren();
    }
    return exitCode;
}

int main(int argc, char** argv) {
    installStopSignals();
    int exitCode = 1;
    // Whatever a run throws (running out of memory included) ends it with a message and exit status 1.
    try {
        exitCode = runPlay(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "corvilane-play: stopped by an error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "corvilane-play: stopped by an error of unknown kind\n";
    }
    if (stopRequested()) endByStopSignal();
    return exitCode;
}
