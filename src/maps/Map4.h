#pragma once
#include "maps/Map.h"

// Level 4's document holder.
class Map4 : public Map {
public:
    Map4();
};
