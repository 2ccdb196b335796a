#pragma once
// The level catalogue and level-document reader. Asked for level n, it creates that level's
// document object on first use, keeps it, and reads the document into actors, joints, the
// finish line's position and the star times of the level in play.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

class Map;

class MapManager {
public:
    MapManager();
    ~MapManager();

    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Makes sure level n's document object exists ("create level" n on first use), then reads it.
    // Numbers outside 1..31 get a level 1 document of their own.
    void loadLevelInGame(uint32_t n);
    // Reads mapXML: finish line, star times, bodies, joints; raises Defs::mapLoaded at the end.
    void load();
    // External loader: reads "maps/" n ".xml" below the asset folder and, when it parses, loads it.
    // Defs::mapLoaded stays false when the file cannot be read.
    void loadLevelInXML(uint32_t n);

    // Reads an XML text as the current document and loads it (tools, tests, fuzzing).
    // Returns false, loading nothing, when the text is not well-formed XML.
    bool loadFromText(const std::string& xml);

    // Why a level document from outside the game cannot be played as it stands: it is not well-formed XML, or a
    // body the reader builds has a size that is not a finite positive number (missing, not a number, infinite,
    // 0 or less), which makes a level that plays itself. Empty when there is nothing against it.
    static std::string documentProblem(const std::string& xml);
    // The same for a parsed document's root (the `map` element).
    static std::string documentProblem(const pugi::xml_node& root);

    // Creates the document holder of level n (Map1..Map31, Map1 for any other n).
    static std::unique_ptr<Map> createMap(uint32_t n);

    // Number of cached document objects (tests).
    std::size_t cachedCount() const { return maps.size(); }

private:
    pugi::xml_node mapXML;
    std::map<uint32_t, std::unique_ptr<Map>> maps;
    std::unique_ptr<pugi::xml_document> externalDoc_;
};
