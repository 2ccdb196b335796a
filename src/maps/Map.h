#pragma once
// Holder of one level document. Each level class (Map1..Map31) parses the XML text it embeds
// into `file` in its constructor and does nothing else.

#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

class Map {
public:
    Map() = default;
    virtual ~Map() = default;

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The level's document; its root element is `map`.
    pugi::xml_document file;

protected:
    void setDocument(std::string_view xml) { file.load_buffer(xml.data(), xml.size()); }
};
