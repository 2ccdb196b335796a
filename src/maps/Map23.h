#pragma once
#include "maps/Map.h"

// Level 23's document holder.
class Map23 : public Map {
public:
    Map23();
};
