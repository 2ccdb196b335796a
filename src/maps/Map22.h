#pragma once
#include "maps/Map.h"

// Level 22's document holder.
class Map22 : public Map {
public:
    Map22();
};
