#pragma once
#include "maps/Map.h"

// Level 1's document holder.
class Map1 : public Map {
public:
    Map1();
};
