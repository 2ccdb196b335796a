#pragma once
#include "maps/Map.h"

// Level 2's document holder.
class Map2 : public Map {
public:
    Map2();
};
