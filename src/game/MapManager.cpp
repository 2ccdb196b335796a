/*
 * Turns a level's XML document into live actors and joints. The document comes from a compiled-in
 * Map object kept per level number, from a text passed in, or from a file under an asset root;
 * each route stores its root element in mapXML and hands over to load(). load() flips the
 * document's upward y axis into the screen's downward one, then places the finish line, takes the
 * score limits, builds the bodies and last the joints, which find their bodies by the ids just
 * assigned. Defs::mapLoaded becomes true only at the end of load(). documentProblem() is a
 * separate check of body sizes that builds nothing.
 */
#include "game/MapManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/UtilsMath.h"
#include "engine/physics/PhysVals.h"
#include "game/Game.h"
#include "game/Numbers.h"
#include "game/actors/ActorCircle.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorGround.h"
#include "game/actors/ActorRectangle.h"
#include "game/actors/ActorTriangle.h"
#include "game/actors/ActorWood.h"
#include "host/assets.h"
#include "host/trace.h"
#include "maps/Map.h"
#include "maps/Map1.h"
#include "maps/Map10.h"
#include "maps/Map11.h"
#include "maps/Map12.h"
#include "maps/Map13.h"
#include "maps/Map14.h"
#include "maps/Map15.h"
#include "maps/Map16.h"
#include "maps/Map17.h"
#include "maps/Map18.h"
#include "maps/Map19.h"
#include "maps/Map2.h"
#include "maps/Map20.h"
#include "maps/Map21.h"
#include "maps/Map22.h"
#include "maps/Map23.h"
#include "maps/Map24.h"
#include "maps/Map25.h"
#include "maps/Map26.h"
#include "maps/Map27.h"
#include "maps/Map28.h"
#include "maps/Map29.h"
#include "maps/Map3.h"
#include "maps/Map30.h"
#include "maps/Map31.h"
#include "maps/Map4.h"
#include "maps/Map5.h"
#include "maps/Map6.h"
#include "maps/Map7.h"
#include "maps/Map8.h"
#include "maps/Map9.h"

namespace {

using Points = std::vector<host::Point>;
using Pieces = std::vector<Points>;

// The level field's baseline lies 20 screen pixels above the bottom of the design screen.
constexpr double kBaseline = 20;

// Element text of the named child, as a number; a missing element reads as 0.
double real(const pugi::xml_node& node, const char* name) {
    pugi::xml_node child = node.child(name);
    if (!child) return 0;
    return numbers::realFromText(child.text().get());
}

int32_t whole(const pugi::xml_node& node, const char* name) { return numbers::wholeFrom(real(node, name)); }

// Alternating x and y elements: the i-th x paired with the i-th y, each truncated to a whole design
// unit, scaled to screen pixels, y flipped.
Points readPoints(const pugi::xml_node& node, const char* xName, const char* yName, double s) {
    // The two coordinates are gathered apart, so the order in which x and y elements alternate
    // does not matter; a surplus x or y without a partner is dropped. Truncation comes before
    // scaling: with s = 2, x "10.7" gives 10 and then 20, not 21.4. No baseline is added, because
    // the points are relative to the body's origin.
    std::vector<double> xs;
    std::vector<double> ys;
    for (pugi::xml_node child : node.children()) {
        if (std::strcmp(child.name(), xName) == 0) {
            xs.push_back(numbers::wholeFrom(numbers::realFromText(child.text().get())) * s);
        } else if (std::strcmp(child.name(), yName) == 0) {
            // Converted to double before the sign change, so that negating cannot overflow an
            // integer.
            ys.push_back(-static_cast<double>(numbers::wholeFrom(numbers::realFromText(child.text().get()))) * s);
        }
    }
    Points points;
    const std::size_t n = std::min(xs.size(), ys.size());
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) points.push_back({xs[i], ys[i]});
    return points;
}

template <class T>
Actor* makeActiveObject(uint32_t figure, host::Point location, host::Point size, double angle) {
    return Actor::create<T>(Defs::OBJECTS, figure, location, size, angle);
}

// Unlike the active objects, terrain also takes an outline and pieces; both pointers are null
// unless the figure is a polygon.
template <class T>
Actor* makeTerrain(uint32_t figure, host::Point location, host::Point size, const std::shared_ptr<Points>& outline,
                   const std::shared_ptr<Pieces>& pieces, double angle) {
    return Actor::create<T>(Defs::GROUND, figure, location, size, outline, pieces, angle);
}

// A body kind the reader builds an actor of.
bool builtKind(double kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 101 || kind == 104 || kind == 105; }

// The element's text as a finite number greater than 0, the whole text (blanks aside) being that number.
bool finitePositive(std::string_view text, double& value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars rejects a leading plus, so one is removed here. "+5" passes, while "++5" and
    // "+-5" still fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The whole text must be consumed, so "12px" fails, and "1e999" fails as out of range.
    // from_chars does accept "inf" and "nan", hence the isfinite test. Empty text is an error as
    // well.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value) && value > 0;
}

// An id without a body means the fixed ground, which is how a joint pins a body to the world. The
// result is still null when no world is set.
b2Body* bodyOrGround(int32_t id) {
    b2Body* body = Defs::actorManager ? Defs::actorManager->getBodyAtID(id) : nullptr;
    return body ? body : PhysVals::groundBody();
}

}  // namespace

// Constructor and destructor are defined here, where Map is a complete type, as destroying the
// kept maps requires.
MapManager::MapManager() = default;
MapManager::~MapManager() = default;

// Covers levels 1 to 31; any other number, such as 0 or 32, gives the first level's map. A new
// level needs both its include and a case here.
std::unique_ptr<Map> MapManager::createMap(uint32_t n) {
    switch (n) {
        case 1: return std::make_unique<Map1>();
        case 2: return std::make_unique<Map2>();
        case 3: return std::make_unique<Map3>();
        case 4: return std::make_unique<Map4>();
        case 5: return std::make_unique<Map5>();
        case 6: return std::make_unique<Map6>();
        case 7: return std::make_unique<Map7>();
        case 8: return std::make_unique<Map8>();
        case 9: return std::make_unique<Map9>();
        case 10: return std::make_unique<Map10>();
        case 11: return std::make_unique<Map11>();
        case 12: return std::make_unique<Map12>();
        case 13: return std::make_unique<Map13>();
        case 14: return std::make_unique<Map14>();
        case 15: return std::make_unique<Map15>();
        case 16: return std::make_unique<Map16>();
        case 17: return std::make_unique<Map17>();
        case 18: return std::make_unique<Map18>();
        case 19: return std::make_unique<Map19>();
        case 20: return std::make_unique<Map20>();
        case 21: return std::make_unique<Map21>();
        case 22: return std::make_unique<Map22>();
        case 23: return std::make_unique<Map23>();
        case 24: return std::make_unique<Map24>();
        case 25: return std::make_unique<Map25>();
        case 26: return std::make_unique<Map26>();
        case 27: return std::make_unique<Map27>();
        case 28: return std::make_unique<Map28>();
        case 29: return std::make_unique<Map29>();
        case 30: return std::make_unique<Map30>();
        case 31: return std::make_unique<Map31>();
        default: return std::make_unique<Map1>();
    }
}

void MapManager::loadLevelInGame(uint32_t n) {
    Defs::mapLoaded = false;
    // A map is created on the first request for its number and reused afterwards, so restarting a
    // level does not create its document again.
    auto& entry = maps[n];
    if (!entry) {
        host::trace("create level", n);
        entry = createMap(n);
    }
    // mapXML is only a handle into the entry's document, so the entry must stay alive as long as
    // mapXML is used.
    mapXML = entry->file.document_element();
    load();
}

// Returns false only when the text does not parse, and then the previous document and mapXML stay
// untouched. True means that load() ran, not that every element produced something. mapLoaded is
// not cleared here; the two level loaders do that before they start.
bool MapManager::loadFromText(const std::string& xml) {
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(xml.data(), xml.size())) return false;
    // This frees the previous external document, so mapXML must be pointed at the new one before
    // anything reads it.
    externalDoc_ = std::move(doc);
    mapXML = externalDoc_->document_element();
    load();
    return true;
}

std::string MapManager::documentProblem(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return "is not well-formed XML";
    return documentProblem(doc.document_element());
}

// Returns an empty string when nothing is wrong, otherwise a message about the first bad size
// only. load() does not run this check itself. builtKind() must list the same kinds as load()
// builds, or the two will disagree on which bodies matter.
std::string MapManager::documentProblem(const pugi::xml_node& root) {
    int place = 0;
    for (pugi::xml_node body : root.children("body")) {
        // Counts every body, including those of kinds that are passed over, so the number is the
        // body's place in the document, starting at 1.
        ++place;
        if (!builtKind(real(body, "type"))) continue;
        for (const char* field : {"sizeX", "sizeY"}) {
            const pugi::xml_node size = body.child(field);
            double value = 0;
            if (size && finitePositive(size.text().get(), value)) continue;
            const pugi::xml_node id = body.child("id");
            // For a third body with id 7 and sizeX "0" the message reads: body 3 (id 7): sizeX "0"
            // is not a finite positive number.
            std::string which = "body " + std::to_string(place) + " (" +
                                (id ? "id " + std::string(id.text().get()) : std::string("no id")) + "): " + field;
            if (!size) return which + " is missing";
            return which + " \"" + size.text().get() + "\" is not a finite positive number";
        }
    }
    return {};
}

void MapManager::loadLevelInXML(uint32_t n) {
    Defs::mapLoaded = false;
    // The file name is built from the number alone, so it always stays inside the "maps" folder.
    const std::string relative = "maps/" + std::to_string(n) + ".xml";
    for (const std::string& root : host::assets().roots()) {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        // The first root holding a readable file decides: later roots are not tried even if its
        // text fails to parse, and in that case mapLoaded stays false.
        loadFromText(text.str());
        return;
    }
    // No such file: the level is never made ready, as with a failed fetch.
}

void MapManager::load() {
    CActorManager* manager = Defs::actorManager;
    // Runs before any body is built, so it sees only actors that already exist, not the ids this
    // document is about to assign.
    if (manager) manager->normalizeIds();
    const double s = Defs::scrRatio;
    // Screen y of the document's y = 0. With a screen height of 600 and s = 1, a locationY of 100
    // lands at 600 - 20 - 100 = 480.
    const double bottom = Defs::scrHeight - kBaseline;

    // The root is the document's `map` element.
    pugi::xml_node root = mapXML;

    for (pugi::xml_node finish : root.children("FinishPos")) {
        // Only the height is read from the document; the finish line is always centred
        // horizontally. If the element occurs more than once, the last one wins.
        const double y = bottom - real(finish, "location1Y") * s;
        if (Defs::game && Defs::game->actorFinish)
            Defs::game->actorFinish->setPosition(numbers::wholeFrom(Defs::scrHalfWidth), numbers::wholeFrom(y));
    }

    // Without this element the limits already held by Game stay in force; a missing child inside
    // it sets its limit to 0.
    for (pugi::xml_node score : root.children("gameScore")) {
        if (!Defs::game) continue;
        Defs::game->scoreLevelGold = whole(score, "scoreLevelGold");
        Defs::game->scoreLevelSilver = whole(score, "scoreLevelSilver");
    }

    for (pugi::xml_node body : root.children("body")) {
        // Kept as a real number and compared exactly, so a type of 2.5 matches no kind and the
        // body is skipped. A missing type reads as 0.
        const double kind = real(body, "type");
        if (kind == 0) continue;
        const host::Point location{real(body, "locationX") * s, bottom - real(body, "locationY") * s};
        const host::Point size{real(body, "sizeX") * s, real(body, "sizeY") * s};
        // Mirroring the y axis reverses the sense of rotation, so the angle changes sign along
        // with y.
        const double angle = -real(body, "angle");
        const uint32_t figure = numbers::unsignedFrom(real(body, "bodyFigureType"));

        Actor* actor = nullptr;
        if (kind == 2) {
            actor = makeActiveObject<ActorRectangle>(figure, location, size, angle);
        } else if (kind == 3) {
            actor = makeActiveObject<ActorTriangle>(figure, location, size, angle);
        } else if (kind == 4) {
            actor = makeActiveObject<ActorCircle>(figure, location, size, angle);
        } else if (kind == 101 || kind == 104 || kind == 105) {
            std::shared_ptr<Points> outline;
            std::shared_ptr<Pieces> pieces;
            if (figure == PhysVals::FT_POLYGON) {
                outline = std::make_shared<Points>(readPoints(body, "vertSprCoordX", "vertSprCoordY", s));
                pieces = std::make_shared<Pieces>();
                for (pugi::xml_node shape : body.children("shapes")) {
                    Points piece = readPoints(shape, "vertShapesCoordX", "vertShapesCoordY", s);
                    // Gives each piece a positive doubled area, clockwise on screen. (0,0),
                    // (0,10), (10,0) sums to -100 and is reversed to (10,0), (0,10), (0,0), which
                    // sums to +100. The outline keeps its document order.
                    if (UtilsMath::calcSofPolygon(piece) <= 0) std::reverse(piece.begin(), piece.end());
                    pieces->push_back(std::move(piece));
                }
            }
            if (kind == 101) {
                actor = makeTerrain<ActorGround>(figure, location, size, outline, pieces, angle);
            } else if (kind == 104) {
                actor = makeTerrain<ActorEraser>(figure, location, size, outline, pieces, angle);
            } else {
                actor = makeTerrain<ActorWood>(figure, location, size, outline, pieces, angle);
            }
        }
        if (!actor) continue;
        // The static flag is set before createStuff() and the id after it, so createStuff() must
        // not rely on the document's id. The id has to be in place before the joints below look
        // bodies up.
        actor->isStatic = real(body, "isStatic") != 0;
        actor->createStuff();
        actor->id = whole(body, "id");
    }

    b2World* world = PhysVals::world();
    for (pugi::xml_node joint : root.children("joint")) {
        if (!world) break;
        b2Body* bodyA = bodyOrGround(whole(joint, "body1"));
        b2Body* bodyB = bodyOrGround(whole(joint, "body2"));
        const double type = real(joint, "type");
        // Both revolute kinds are built alike; whether the limit applies depends on enableLimit,
        // not on the kind.
        if (type != PhysVals::JOINT_REVOLUTE && type != PhysVals::JOINT_REVOLUTE_LIMITED) continue;
        // The physics engine cannot join a body to itself (two ends on the ground body included):
        // such a joint is skipped silently, like one of an unknown kind.
        if (!bodyA || !bodyB || bodyA == bodyB) continue;
        const double ax = real(joint, "anchor1X") * s;
        // Anchors are in metres while body locations are in pixels, so screen height and baseline
        // are divided by 30 first. With height 600, s = 1 and anchor1Y = 5 this gives 20 - 0.667 -
        // 5 = 14.33 m, the same height as pixel 430.
        const double ay = (Defs::scrHeight / PhysVals::ratioValue) - (kBaseline / PhysVals::ratioValue) -
                          real(joint, "anchor1Y") * s;
        b2RevoluteJointDef def;
        // Initialize() derives the local anchors and the reference angle from where the bodies
        // stand now, so they must already be in their starting pose.
        def.Initialize(bodyA, bodyB, b2Vec2(static_cast<float>(ax), static_cast<float>(ay)));
        def.enableLimit = whole(joint, "enableLimit") != 0;
        // Both limits are 0 relative to that starting pose, so an enabled limit holds the two
        // bodies at their initial relative angle instead of giving them a range to swing in.
        def.lowerAngle = 0;
        def.upperAngle = 0;
        def.enableMotor = whole(joint, "enableMotor") != 0;
        if (def.enableMotor) {
            // Torque and speed are truncated to whole numbers, so a motorSpeed of 2.7 acts as 2.
            def.maxMotorTorque = static_cast<float>(whole(joint, "motorTorque"));
            def.motorSpeed = static_cast<float>(whole(joint, "motorSpeed"));
        }
        def.collideConnected = whole(joint, "collideConnected") != 0;
        // The world copies the definition and owns the joint, which disappears when either of its
        // bodies is destroyed; no pointer is kept here.
        world->CreateJoint(&def);
    }

    // Set last, so that true means the bodies and joints have all been processed. It is also set
    // when elements were skipped or no world exists.
    Defs::mapLoaded = true;
}
