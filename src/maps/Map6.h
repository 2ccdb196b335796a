#pragma once
#include "maps/Map.h"

// Level 6's document holder.
class Map6 : public Map {
public:
    Map6();
};
