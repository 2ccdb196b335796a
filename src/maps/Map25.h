#pragma once
#include "maps/Map.h"

// Level 25's document holder.
class Map25 : public Map {
public:
    Map25();
};
