#pragma once
#include "maps/Map.h"

// Level 16's document holder.
class Map16 : public Map {
public:
    Map16();
};
