#pragma once
#include "maps/Map.h"

// Level 27's document holder.
class Map27 : public Map {
public:
    Map27();
};
