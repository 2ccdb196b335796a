#pragma once
#include "maps/Map.h"

// Level 12's document holder.
class Map12 : public Map {
public:
    Map12();
};
