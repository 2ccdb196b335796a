#pragma once
#include "maps/Map.h"

// Level 30's document holder.
class Map30 : public Map {
public:
    Map30();
};
