#pragma once
#include "maps/Map.h"

// Level 31's document holder.
class Map31 : public Map {
public:
    Map31();
};
