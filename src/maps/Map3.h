#pragma once
#include "maps/Map.h"

// Level 3's document holder.
class Map3 : public Map {
public:
    Map3();
};
