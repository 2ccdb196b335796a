#pragma once
#include "maps/Map.h"

// Level 11's document holder.
class Map11 : public Map {
public:
    Map11();
};
