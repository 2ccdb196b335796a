#pragma once
#include "maps/Map.h"

// Level 20's document holder.
class Map20 : public Map {
public:
    Map20();
};
