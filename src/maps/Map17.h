#pragma once
#include "maps/Map.h"

// Level 17's document holder.
class Map17 : public Map {
public:
    Map17();
};
