#pragma once
#include "maps/Map.h"

// Level 8's document holder.
class Map8 : public Map {
public:
    Map8();
};
