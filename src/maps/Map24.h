#pragma once
#include "maps/Map.h"

// Level 24's document holder.
class Map24 : public Map {
public:
    Map24();
};
